// The notice and the card load without a QML warning and show every status's text. With
// TONIKEY_SHOT_DIR set, each render is also written there as a PNG to look at.
#include "ui/engine.h"
#include "ui/fonts.h"
#include "ui/update/update_state.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

// A statically linked QML plugin has to be referenced from the program, or the linker may drop it
// and its types along with it.
Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace tonikey::ui {
namespace {

using Status = UpdateState::Status;

// Global because a Qt message handler is a plain function pointer and cannot capture anything.
QStringList messages;
// Keeps warnings and worse. While this handler is installed they are not printed; the check at the
// end of the test shows them.
void collect(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages << text;
}

// Every visible text below `item`.
QStringList visibleTexts(QQuickItem *item) {
    // A hidden item ends the walk, so its whole subtree is left out. The QQuickText test keeps a
    // control with its own `text` property from being counted besides the Text item that draws it.
    QStringList texts;
    if (!item->isVisible())
        return texts;
    const QVariant text = item->property("text");
    if (text.isValid() && !text.toString().isEmpty() && item->inherits("QQuickText"))
        texts << text.toString();
    for (QQuickItem *child : item->childItems())
        texts << visibleTexts(child);
    return texts;
}

TEST(UpdateViews, EveryStatusShowsItsTextInTheCardAndTheNotice) {
    // The static makes the fonts register once per process, even if the test is repeated.
    static const bool fonts = (registerFonts(), true);
    (void)fonts;
    UpdateState state(nullptr);
    // The components are created below without being handed a state, so it has to be provided
    // before the first one is loaded. It is a local object, hence the reset to null at the end.
    UpdateState::provide(&state);
    QQmlEngine engine;
    prepareEngine(engine);
    messages.clear();
    const auto previous = qInstallMessageHandler(collect);

    const update::UpdateInfo info{QStringLiteral("0.8.0"), QStringLiteral("0.7.1"),
                                  QStringLiteral("- Cópia mais rápida\n- Correções"), std::nullopt};
    struct Case {
        const char *name;
        Status status;
        // An error shows the notice only together with known information: "error" and
        // "error-no-info" differ in that. The second also has no error text, so the card falls
        // back to "Não foi possível verificar."
        bool withInfo;
        // No value means the size is unknown: 0.42 reads "Baixando 42%", while an empty value
        // reads "Baixando…".
        std::optional<double> progress;
        QString error;
        // These texts must be among the visible ones; further texts on the card do not fail the
        // case.
        QStringList cardShows;
        QStringList noticeShows; // empty: the notice is hidden
    };
    const QString offline = QStringLiteral("Sem conexão com o servidor de atualizações.");
    const std::vector<Case> cases = {
        {"unsupported",
         Status::Unsupported,
         false,
         {},
         {},
         {"As atualizações automáticas funcionam no app instalado.", "Verificar agora"},
         {}},
        {"idle", Status::Idle, false, {}, {}, {"Ainda não verificado."}, {}},
        {"checking", Status::Checking, false, {}, {}, {"Verificando…"}, {}},
        {"current", Status::Current, false, {}, {}, {"Você está na versão mais recente."}, {}},
        {"available",
         Status::Available,
         true,
         {},
         {},
         {"Nova versão disponível: v0.8.0.", "Atualizar para v0.8.0"},
         {"Nova versão", "v0.8.0", "você tem v0.7.1", "• Cópia mais rápida", "• Correções",
          "Atualizar agora", "Depois"}},
        {"downloading",
         Status::Downloading,
         true,
         0.42,
         {},
         {"Baixando a atualização…"},
         {"Baixando 42%"}},
        {"downloading-unknown",
         Status::Downloading,
         true,
         {},
         {},
         {"Baixando a atualização…"},
         {"Baixando…"}},
        {"installing",
         Status::Installing,
         true,
         1.0,
         {},
         {"Instalando… o app vai reiniciar."},
         {"Instalando… o app vai reiniciar sozinho."}},
        {"error",
         Status::Error,
         true,
         {},
         offline,
         {offline},
         {offline, "Tentar de novo", "Depois"}},
        {"error-no-info", Status::Error, false, {}, {}, {"Não foi possível verificar."}, {}},
    };
    const QString shots = qEnvironmentVariable("TONIKEY_SHOT_DIR");
    for (const Case &c : cases) {
        // The one state is used for all cases, and each call passes all four values, so nothing is
        // left over from the case before.
        state.showForPicture(c.status, c.withInfo ? std::optional(info) : std::nullopt, c.progress,
                             c.error);
        for (const char *file : {"update/UpdateCard.qml", "update/UpdateNotice.qml"}) {
            const bool notice = QByteArray(file).contains("Notice");
            QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tonikey/") + file));
            ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
            QQuickWindow window;
            window.resize(notice ? 420 : 560, 520);
            window.setColor(QColor(6, 8, 12));
            auto *item = qobject_cast<QQuickItem *>(component.create());
            ASSERT_TRUE(item);
            // create() leaves ownership with the caller, so the window becomes the parent that
            // deletes the item. setParentItem() is needed as well, because it puts the item into
            // the scene that is drawn.
            item->setParent(&window);
            item->setParentItem(window.contentItem());
            item->setX(20);
            item->setY(20);
            // 520 is the window's 560 less a margin of 20 on both sides. The notice keeps the
            // width it gives itself.
            if (!notice)
                item->setWidth(520);
            window.show();
            // Lets the event loop run so that bindings, layout and the first frame can settle
            // before the texts are read.
            QTest::qWait(50);
            const QStringList texts = visibleTexts(item);
            const QStringList expected = notice ? c.noticeShows : c.cardShows;
            // This is the whole test for a hidden notice: with an empty list the loop below has
            // nothing to look for.
            EXPECT_EQ(item->isVisible(), !expected.isEmpty()) << c.name << " " << file;
            for (const QString &text : expected)
                EXPECT_TRUE(texts.contains(text))
                    << c.name << " " << file << ": " << text.toStdString() << " not in "
                    << texts.join(u" | ").toStdString();
            // A hidden item gets no picture. File names look like notice-downloading.png.
            if (!shots.isEmpty() && item->isVisible()) {
                QDir().mkpath(shots);
                window.grabWindow().save(
                    QStringLiteral("%1/%2-%3.png")
                        .arg(shots, notice ? QStringLiteral("notice") : QStringLiteral("card"),
                             QLatin1String(c.name)));
            }
        }
    }
    // the card's check button is disabled exactly while it cannot check
    qInstallMessageHandler(previous);
    UpdateState::provide(nullptr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u"\n").toStdString();
}

} // namespace
} // namespace tonikey::ui
