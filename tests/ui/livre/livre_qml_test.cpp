// The keying views load without a single QML warning, and render. With TONIKEY_SHOT_DIR set, the
// renders are also written there as PNG files to look at.
#include "support/keying_rig.h"
#include "ui/engine.h"
#include "ui/fonts.h"
#include "ui/screens/livre/livre_model.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace tonikey::ui {
namespace {

QStringList messages;

void collect(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages << text;
}

class Views : public testing::Test {
protected:
    void SetUp() override {
        static const bool fonts = (registerFonts(), true);
        (void)fonts;
        KeyingServices::provide(rig.services.get());
        prepareEngine(engine);
        messages.clear();
        previous = qInstallMessageHandler(collect);
    }
    void TearDown() override {
        qInstallMessageHandler(previous);
        KeyingServices::provide(nullptr);
    }

    // Loads the component into a window of the given size; fails on any error or warning.
    QQuickItem *show(const QString &file, QSize size, const QVariantMap &properties = {}) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tonikey/") + file));
        window.resize(size);
        window.setColor(QColor(6, 8, 12));
        // This Qt crashes creating from a component that failed to load.
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (!component.isReady())
            return nullptr;
        QObject *object = component.createWithInitialProperties(properties);
        EXPECT_TRUE(object) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item)
            return nullptr;
        item->setParent(&window);
        item->setParentItem(window.contentItem());
        item->setWidth(size.width() - 80);
        item->setX(40);
        item->setY(30);
        window.show();
        return item;
    }

    // Tones and letters of the last seconds on the shared timeline, as keying C and Q at 15 PPM
    // leaves them, with a dash still sounding.
    void keyHistory() {
        const double now = audio::ToneTimeline::nowMs();
        double t = now - 4000;
        const auto tone = [&](bool on) {
            audio::OutMessage m;
            m.type = audio::OutMessage::Type::Tone;
            m.on = on;
            rig.timeline.handle(m, now, t);
        };
        const auto letter = [&](const QString &pattern) {
            for (const QChar c : pattern) {
                tone(true);
                t += c == u'-' ? 240 : 80;
                tone(false);
                t += 80;
                audio::OutMessage m;
                m.type = audio::OutMessage::Type::Keyer;
                m.event = test::element(static_cast<char>(c.unicode()));
                rig.timeline.handle(m, now, t);
            }
            t += 160;
            audio::OutMessage m;
            m.type = audio::OutMessage::Type::Keyer;
            m.event = test::charEnd();
            rig.timeline.handle(m, now, t);
        };
        letter(QStringLiteral("-.-."));
        letter(QStringLiteral("--.-"));
        t += 400;
        letter(QStringLiteral("-.."));
        t = now - 200;
        tone(true);
    }

    QImage render(const QString &name) {
        QTest::qWait(600); // let entrances settle
        QImage image = window.grabWindow();
        if (const QString dir = qEnvironmentVariable("TONIKEY_SHOT_DIR"); !dir.isEmpty())
            image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
        return image;
    }

    test::Rig rig{false};
    QQmlEngine engine;
    QQuickWindow window;
    QtMessageHandler previous = nullptr;
};

TEST_F(Views, LivreScreenWithTextAndInShortWindows) {
    for (const QSize size : {QSize(1440, 1000), QSize(1100, 760), QSize(1024, 680)}) {
        QQuickItem *item = show(QStringLiteral("screens/livre/LivreScreen.qml"), size);
        ASSERT_TRUE(item);
        auto *vm = item->property("model").value<LivreModel *>();
        ASSERT_TRUE(vm);
        LiveDecoder &decoder = *vm->decoder();
        for (const char *pattern :
             {"-.-.", "--.-", "", "-.-.", "--.-", "", "-..", ".", "", "......"}) {
            if (*pattern == 0) {
                decoder.push(test::wordEnd());
                continue;
            }
            test::key(decoder, QString::fromLatin1(pattern));
        }
        vm->typeText(QStringLiteral(" py2"));
        keyHistory();
        decoder.push(test::element('-'));
        const QImage image =
            render(QStringLiteral("livre-%1x%2").arg(size.width()).arg(size.height()));
        EXPECT_FALSE(image.isNull());
        delete item;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(Views, EmptyLivreScreen) {
    ASSERT_TRUE(show(QStringLiteral("screens/livre/LivreScreen.qml"), QSize(1440, 1000)));
    EXPECT_FALSE(render(QStringLiteral("livre-empty")).isNull());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(Views, KeyedTextExerciseInBothSizes) {
    for (const char *size : {"lg", "xl"}) {
        QQuickItem *item = show(QStringLiteral("keyed/KeyedTextExercise.qml"), QSize(1000, 420),
                                {{QStringLiteral("text"), QStringLiteral("CQ DE <SK>")},
                                 {QStringLiteral("showGuide"), true},
                                 {QStringLiteral("size"), QString::fromLatin1(size)}});
        ASSERT_TRUE(item);
        auto *exercise = item->property("exercise").value<QObject *>();
        ASSERT_TRUE(exercise);
        LiveDecoder *decoder = exercise->findChild<LiveDecoder *>();
        ASSERT_TRUE(decoder);
        test::key(*decoder, QStringLiteral("-.-."));
        test::key(*decoder, QStringLiteral("-.."));
        decoder->push(test::element('.'));
        EXPECT_FALSE(render(QStringLiteral("exercise-%1").arg(QString::fromLatin1(size))).isNull());
        delete item;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

} // namespace
} // namespace tonikey::ui
