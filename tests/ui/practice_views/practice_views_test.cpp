// The four practice screens load and render without a single QML warning, for every learner
// profile and in a wide and a small window, and Koch copy through all of its phases. With
// TONIKEY_SHOT_DIR set, the renders are also written there as PNG files to look at.
#include "fixtures/profiles.h"
#include "state/learner_state.h"
#include "support/keying_rig.h"
#include "ui/engine.h"
#include "ui/fonts.h"
#include "ui/screens/koch/koch_model.h"
#include "ui/shell/app_session.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

// Refers to the statically linked QML plugin, so that the linker keeps it and the engine finds its
// types. It stands outside the namespaces because the symbol it names is a global one.
Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace tonikey::ui {
namespace {

// At namespace scope because Qt takes a plain function as message handler, which cannot carry a
// state of its own.
QStringList messages;

// Keeps warnings and anything graver; the tests print them when they expected none.
void collect(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages << text;
}

// One learner profile in memory, provided to the views as the application provides its own.
struct Learner {
    // The storage is seeded before the learner state is built on it, and both services are
    // provided only once complete. The check is an EXPECT because an ASSERT returns, which a
    // constructor does not allow.
    explicit Learner(const QString &profile) {
        EXPECT_TRUE(fixtures::seedProfile(profile, storage));
        learner = std::make_unique<state::LearnerState>(storage);
        session = std::make_unique<AppSession>(*learner, nullptr, nullptr);
        services = std::make_unique<KeyingServices>(nullptr, nullptr, &learner->settings());
        AppSession::provide(session.get());
        KeyingServices::provide(services.get());
    }
    // Runs before the members are destroyed, so the views are never provided with a dead session
    // or service.
    ~Learner() {
        AppSession::provide(nullptr);
        KeyingServices::provide(nullptr);
    }
    state::MemoryStorage storage;
    std::unique_ptr<state::LearnerState> learner;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<KeyingServices> services;
};

class PracticeViews : public testing::Test {
protected:
    void SetUp() override {
        // A static initialiser runs once per process, so the fonts are registered for the first
        // test only.
        static const bool fonts = (registerFonts(), true);
        (void)fonts;
        messages.clear();
        // The former handler is kept for TearDown to put back.
        previous = qInstallMessageHandler(collect);
    }
    void TearDown() override { qInstallMessageHandler(previous); }

    // Loads a screen into the shared window and hands it to the caller, or null after reporting
    // why. An ASSERT cannot be used in a function that returns a value, so callers assert on the
    // result.
    std::unique_ptr<QQuickItem> show(const QString &file, QSize size) {
        // The QML singletons keep the session of the engine's first use: one engine per learner.
        if (!engine) {
            engine = std::make_unique<QQmlEngine>();
            prepareEngine(*engine);
        }
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Tonikey/") + file));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (!component.isReady())
            return nullptr;
        window.resize(size);
        window.setColor(QColor(6, 8, 12));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        // Sets the visual parent only: the caller still owns the item, and it leaves the window
        // when destroyed.
        item->setParentItem(window.contentItem());
        // Leaves 40 px on either side: 1280 of 1360, or 632 of 712.
        item->setWidth(size.width() - 80);
        item->setX(40);
        item->setY(30);
        window.show();
        return item;
    }
    void render(const QString &name) {
        // Runs the event loop for half a second, so that the screen settles and late warnings
        // arrive before the grab.
        QTest::qWait(500);
        const QImage image = window.grabWindow();
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        if (const QString dir = qEnvironmentVariable("TONIKEY_SHOT_DIR"); !dir.isEmpty())
            image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<QQmlEngine> engine;
    QQuickWindow window;
    QtMessageHandler previous = nullptr;
};

TEST_F(PracticeViews, EveryScreenForEveryProfileAndSize) {
    const QStringList screens{"koch/KochScreen.qml", "transmissao/TransmissaoScreen.qml",
                              "referencia/ReferenciaScreen.qml", "progresso/ProgressoScreen.qml"};
    for (const QString &profile : fixtures::profileNames()) {
        Learner learner(profile);
        // Makes show() build a new engine for this profile, which its eight renders then share.
        engine.reset();
        for (const QString &file : screens) {
            for (const QSize size : {QSize(1360, 1000), QSize(712, 600)}) {
                auto item = show(QStringLiteral("screens/") + file, size);
                ASSERT_TRUE(item);
                // Named by screen folder, profile and width, as in "koch-mid-1360".
                render(QStringLiteral("%1-%2-%3")
                           .arg(file.section(u'/', 0, 0), profile)
                           .arg(size.width()));
            }
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(PracticeViews, KochThroughItsPhases) {
    Learner learner(QStringLiteral("mid"));
    auto item = show(QStringLiteral("screens/koch/KochScreen.qml"), QSize(1360, 1000));
    ASSERT_TRUE(item);
    // Null if the property is missing or holds another type, hence the check before use.
    auto *vm = item->property("model").value<KochModel *>();
    ASSERT_TRUE(vm);
    vm->start();
    EXPECT_EQ(vm->phase(), KochModel::Tocando);
    render(QStringLiteral("koch-tocando"));
    // Thirty characters as sent and then a wrong group: a copy that is neither perfect nor empty.
    vm->setTyped(vm->sent().left(30) + QStringLiteral(" XX"));
    vm->grade();
    EXPECT_EQ(vm->phase(), KochModel::Resultado);
    render(QStringLiteral("koch-resultado"));
    // Starting again from the result begins another round, so the text sent is read afresh. Copied
    // in full, it must open the next step.
    vm->start();
    vm->setTyped(vm->sent());
    vm->grade();
    EXPECT_TRUE(vm->canTakeNext());
    render(QStringLiteral("koch-vencida"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

} // namespace
} // namespace tonikey::ui
