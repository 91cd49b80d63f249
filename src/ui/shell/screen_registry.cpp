#include "ui/shell/screen_registry.h"

#include <array>

namespace tonikey::ui {

namespace {

using L = QLatin1StringView;

constexpr std::array screens{
    ScreenInfo{L("trilha"), L("screens/trilha/TrilhaScreen.qml"), "Mapa da trilha", L("map"),
               NavGroup::None},
    ScreenInfo{L("etapa"), L("screens/etapa/EtapaScreen.qml"), "", L(), NavGroup::None},
    ScreenInfo{L("ranking"), L("screens/ranking/RankingScreen.qml"), "Ranking", L("trophy"),
               NavGroup::None},
    ScreenInfo{L("livre"), L("screens/livre/LivreScreen.qml"), "Prática livre", L("pulse"),
               NavGroup::Practice},
    ScreenInfo{L("koch"), L("screens/koch/KochScreen.qml"), "Cópia (Koch)", L("ear"),
               NavGroup::Practice},
    ScreenInfo{L("transmissao"), L("screens/transmissao/TransmissaoScreen.qml"), "Transmissão",
               L("telegraph"), NavGroup::Practice},
    ScreenInfo{L("referencia"), L("screens/referencia/ReferenciaScreen.qml"), "Referência",
               L("book"), NavGroup::Tools},
    ScreenInfo{L("progresso"), L("screens/progresso/ProgressoScreen.qml"), "Progresso", L("chart"),
               NavGroup::Tools},
    ScreenInfo{L("ajustes"), L("screens/ajustes/AjustesScreen.qml"), "Ajustes", L("gear"),
               NavGroup::Tools},
    ScreenInfo{L("admin"), L("screens/admin/AdminScreen.qml"), "Admin", L("gauge"),
               NavGroup::Tools},
    ScreenInfo{L("sobre"), L("screens/sobre/SobreScreen.qml"), "Sobre", L("info"), NavGroup::Tools},
    ScreenInfo{L("prova"), L("screens/prova/ProvaScreen.qml"), "Prova final", L("rosette"),
               NavGroup::None},
    ScreenInfo{L("certificado"), L("screens/certificado/CertificadoScreen.qml"),
               "Prova e certificado", L("rosette"), NavGroup::None},
};

} // namespace

std::span<const ScreenInfo> screenTable() {
    return screens;
}

const ScreenInfo *screenInfo(QStringView id) {
    for (const ScreenInfo &info : screens) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

QUrl screenComponent(QStringView id) {
    const ScreenInfo *info = screenInfo(id);
    if (!info || info->component.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:/qt/qml/Tonikey/") + QString(info->component));
}

bool isScreenBuilt(QStringView id) {
    return !screenComponent(id).isEmpty();
}

} // namespace tonikey::ui
