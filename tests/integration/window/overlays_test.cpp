// The overlays over every page (the monthly survey, the notice that changes are not being kept) in
// the real window: absent until they show, there and visible once they do.
#include "app/runtime.h"
#include "services/online_services.h"
#include "support/wait_until.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

using tonikey::test::waitUntil;

class Overlays : public testing::Test {
protected:
    void open() {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", dir.filePath("out.raw").toLocal8Bit());
        audio = std::make_unique<tonikey::audio::AudioClient>(
            tonikey::audio::AudioDevice::Options{}, nullptr);
        runtime = std::make_unique<tonikey::app::Runtime>(dir.path(), audio.get());
        QString error;
        window = runtime->load(&error);
        ASSERT_NE(window, nullptr) << qPrintable(error);
        runtime->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Past the first frames, when whatever the start builds behind them is there.
        QTest::qWait(500);
    }
    QQuickItem *item(const char *name) const {
        return window->findChild<QQuickItem *>(QLatin1StringView(name));
    }
    bool shows(const char *name) const {
        return waitUntil(
            [&] {
                QQuickItem *found = item(name);
                return found && found->isVisible() && found->width() > 0 && found->height() > 0;
            },
            5000);
    }

    QTemporaryDir dir;
    std::unique_ptr<tonikey::audio::AudioClient> audio;
    std::unique_ptr<tonikey::app::Runtime> runtime;
    QQuickWindow *window = nullptr;
};

TEST_F(Overlays, TheSurveyIsBuiltWhenItOpens) {
    ASSERT_TRUE(dir.isValid());
    open();
    EXPECT_EQ(item("surveyDialog"), nullptr);
    EXPECT_EQ(item("storageRetry"), nullptr);
    runtime->online().survey().openNow();
    EXPECT_TRUE(shows("surveyDialog"));
}

TEST_F(Overlays, TheStorageNoticeShowsWhenTheRecordsCannotBeKept) {
    ASSERT_TRUE(dir.isValid());
    // A folder where the storage file belongs: nothing can be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("storage.sqlite3")));
    open();
    EXPECT_TRUE(shows("storageRetry"));
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
