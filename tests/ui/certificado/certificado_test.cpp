// The certificate screen over a real session: the theme remembered as plain text, the name
// edited in place, saving on the worker into a temporary home, and the screen itself rendered
// without a QML warning (written to TONIKEY_SHOT_DIR when set).
#include "state/learner_state.h"
#include "ui/engine.h"
#include "ui/fonts.h"
#include "ui/screens/certificado/certificado_model.h"
#include "ui/shell/app_session.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

// Runs the certificate model, then its QML screen, against a real session kept in memory. Each
// test builds its own Rig, which points HOME at a fresh temporary directory, and issues a
// certificate straight into the session's exam store when it needs one. The model tests then read
// back what the model reports, stores and writes to disk, polling for worker results with long
// timeouts. The screen test shares its session through AppSession::provide, collects Qt's messages
// while it renders, and fails on any warning.
Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace tonikey::ui {
namespace {

// Members are built in declaration order, since the learner state holds on to the storage and the
// session to the learner and paddles; they go in reverse. HOME is set in the constructor body, so
// after the session exists but before any test saves.
struct Rig {
    Rig() {
        // A function-local static, so the fonts are registered once per process however many rigs
        // are made.
        static const bool fonts = (registerFonts(), true);
        (void)fonts;
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
    }
    void issue(const QString &name, const QString &call) {
        state::Certificate c;
        c.id = QStringLiteral("TKY-2025-4YRD-626V");
        c.name = name;
        c.call = call;
        c.date = QStringLiteral("2025-01-02T13:04:05.678Z");
        c.tx = 0.86;
        c.rx = 0.934;
        c.version = QStringLiteral("0.7.1");
        state::issueCertificate(session.examStore(), c);
    }
    QTemporaryDir home;
    state::MemoryStorage storage;
    state::LearnerState learner{storage};
    keying::Paddles paddles{[](char, bool) {}};
    AppSession session{learner, &paddles, nullptr};
};

TEST(CertificadoModel, ThemeIsRememberedAndTheNameEditedInPlace) {
    Rig rig;
    // A theme the model doesn't know: it must fall back to "noite" and write that back over the
    // stored value.
    rig.storage.set(QString::fromLatin1(certificateThemeKey), QByteArrayLiteral("sepia"));
    {
        CertificadoModel model(rig.session);
        EXPECT_FALSE(model.hasCertificate());
        EXPECT_EQ(model.theme(), QStringLiteral("noite"));
        EXPECT_EQ(rig.storage.get(QString::fromLatin1(certificateThemeKey)), "noite");
        model.setTheme(QStringLiteral("papel"));
    }
    CertificadoModel model(rig.session);
    EXPECT_EQ(model.theme(), QStringLiteral("papel")) << "remembered for the next visit";

    // Issued after the model was built, so the model has to pick the certificate up from the live
    // session.
    rig.issue(QStringLiteral("Ana Souza"), QStringLiteral("PU2ABC"));
    ASSERT_TRUE(model.hasCertificate());
    EXPECT_EQ(model.firstName(), QStringLiteral("Ana"));
    EXPECT_EQ(model.details(),
              QStringLiteral("Nº TKY-2025-4YRD-626V · emitido em 02/01/2025 · transmissão 86% · "
                             "recepção 93%"));
    // The outer spaces must survive, as the name is stored while it is still being typed; the
    // certificate keeps its id.
    model.setName(QStringLiteral(" Ana Maria "));
    EXPECT_EQ(rig.session.exam().certificate->name, QStringLiteral(" Ana Maria "));
    EXPECT_EQ(rig.session.exam().certificate->id, QStringLiteral("TKY-2025-4YRD-626V"));
    // The preview is drawn on the worker, which a loaded machine may keep waiting for seconds.
    QTRY_VERIFY_WITH_TIMEOUT(model.previewReady(), 30000);
    EXPECT_EQ(model.preview().width(), 1404); // 1123 × 1.25 on a ratio of 1
}

TEST(CertificadoModel, SavesOnTheWorkerOneAtATimeAndReportsFailures) {
    Rig rig;
    rig.issue(QStringLiteral("João"), QString());
    CertificadoModel model(rig.session);
    model.savePdf();
    // Read before the event loop runs again: the save must be marked as under way by the time
    // savePdf() returns.
    EXPECT_EQ(model.saving(), CertificadoModel::Saving::Pdf);
    model.savePng(); // refused while the PDF is being made
    QTRY_COMPARE_WITH_TIMEOUT(model.saving(), CertificadoModel::Saving::None, 30000);
    // The accent is dropped in the file name: "João" gives "Joao".
    const QString pdf =
        rig.home.path() + QStringLiteral("/Downloads/Certificado Tonikey - Joao.pdf");
    EXPECT_EQ(model.savedPath(), pdf);
    EXPECT_EQ(model.savedNotice(), QStringLiteral("PDF salvo em"));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(rig.home.path() +
                               QStringLiteral("/Downloads/Certificado Tonikey - Joao.png")));

    // A failed save keeps the last success and says why.
    qputenv("HOME", QFile::encodeName(pdf));
    model.savePng();
    QTRY_COMPARE_WITH_TIMEOUT(model.saving(), CertificadoModel::Saving::None, 30000);
    EXPECT_EQ(model.errorNotice(), QStringLiteral("Não foi possível salvar: Not a directory"));
    EXPECT_EQ(model.savedPath(), pdf);
}

// At namespace scope because a Qt message handler is a plain function and can't capture a test's
// locals.
QStringList warnings;
void collect(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << text;
}

TEST(CertificadoScreen, RendersWithAndWithoutACertificateInBothThemes) {
    Rig rig;
    // Provided before any screen is created, and withdrawn at the end while the rig is still
    // alive.
    AppSession::provide(&rig.session);
    QQmlEngine engine;
    prepareEngine(engine);
    warnings.clear();
    const auto previous = qInstallMessageHandler(collect);
    const auto shot = [](QQuickWindow &window, const QString &name) {
        QTest::qWait(1200); // the drawing on the worker, then the fade-in
        const QImage image = window.grabWindow();
        if (const QString dir = qEnvironmentVariable("TONIKEY_SHOT_DIR"); !dir.isEmpty())
            image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
        return image;
    };
    // The empty screen comes first, since the same rig serves both passes and keeps its
    // certificate once issued.
    for (const bool issued : {false, true}) {
        if (issued)
            rig.issue(QStringLiteral("Maximilianus Conceição"), QStringLiteral("PY2ABCD/QRP"));
        for (const QSize size : {QSize(1440, 1000), QSize(960, 600)}) {
            QQuickWindow window;
            window.resize(size);
            window.setColor(QColor(6, 8, 12));
            QQmlComponent component(
                &engine, QUrl(QStringLiteral(
                             "qrc:/qt/qml/Tonikey/screens/certificado/CertificadoScreen.qml")));
            ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
            auto *item = qobject_cast<QQuickItem *>(component.create());
            ASSERT_TRUE(item);
            item->setParentItem(window.contentItem());
            item->setX(30);
            item->setY(24);
            item->setWidth(size.width() - 60);
            window.show();
            auto *model = item->property("model").value<CertificadoModel *>();
            ASSERT_TRUE(model);
            const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            EXPECT_FALSE(shot(window, (issued ? QStringLiteral("certificado-noite")
                                              : QStringLiteral("certificado-vazio")) +
                                          suffix)
                             .isNull());
            if (issued) {
                model->setTheme(QStringLiteral("papel"));
                EXPECT_FALSE(shot(window, QStringLiteral("certificado-papel") + suffix).isNull());
                // The theme is remembered in the session's storage, so it is put back for the next
                // window size to start in "noite".
                model->setTheme(QStringLiteral("noite"));
            }
            // The worker must be done before the item is deleted. That deletion is the test's job:
            // setParentItem() sets only the visual parent and passes no ownership to the window.
            model->waitForWork();
            delete item;
        }
    }
    qInstallMessageHandler(previous);
    AppSession::provide(nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace tonikey::ui
