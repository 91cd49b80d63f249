// Every state of the exam screen loads without a QML warning and renders. With TONIKEY_SHOT_DIR
// set, the renders are written there as PNG files to look at.
#include "exam/exam.h"
#include "morse/morse.h"
#include "state/learner_state.h"
#include "support/keying_rig.h"
#include "ui/engine.h"
#include "ui/fonts.h"
#include "ui/screens/prova/prova_model.h"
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

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace tonikey::ui {
namespace {

QStringList messages;

void collect(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages << text;
}

QImage render(QQuickWindow &window, const QString &name) {
    QTest::qWait(300);
    QImage image = window.grabWindow();
    if (const QString dir = qEnvironmentVariable("TONIKEY_SHOT_DIR"); !dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    return image;
}

TEST(ProvaViews, EveryPhaseInBothSizes) {
    static const bool fonts = (registerFonts(), true);
    (void)fonts;
    state::MemoryStorage storage;
    state::LearnerState learner{storage};
    keying::Paddles paddles{[](char, bool) {}};
    AppSession session{learner, &paddles, nullptr};
    session.settingsObject()->update(
        {{QStringLiteral("examOpen"), true}, {QStringLiteral("name"), QStringLiteral("Ana")}});
    state::addExamAttempt(session.examStore(),
                          {QStringLiteral("2025-01-02T13:04:05.678Z"), 0.62, 0.81, false, {}});
    AppSession::provide(&session);
    QQmlEngine engine;
    prepareEngine(engine);
    messages.clear();
    const auto previous = qInstallMessageHandler(collect);

    for (const QSize size : {QSize(1440, 1000), QSize(960, 600)}) {
        QQuickWindow window;
        window.resize(size);
        window.setColor(QColor(6, 8, 12));
        QQmlComponent component(
            &engine, QUrl(QStringLiteral("qrc:/qt/qml/Tonikey/screens/prova/ProvaScreen.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(component.create());
        ASSERT_TRUE(item);
        item->setParentItem(window.contentItem());
        item->setX(30);
        item->setY(24);
        item->setWidth(size.width() - 60);
        window.show();
        auto *model = item->property("model").value<ProvaModel *>();
        ASSERT_TRUE(model);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());

        EXPECT_FALSE(render(window, QStringLiteral("prova-intro") + suffix).isNull());
        model->start();
        const QString letters = exam::examLetters(model->transmitSentence());
        for (const QChar c : letters.left(23)) {
            const QString pattern = morse::patternOf(QString(c == u'O' ? u'E' : c)).value();
            for (const QChar e : pattern)
                model->addElement(e);
            model->closeCharacter();
        }
        model->addElement(u'-');
        EXPECT_FALSE(render(window, QStringLiteral("prova-tx") + suffix).isNull());
        model->endTransmit();
        model->setCopy(model->receiveSentence().left(60));
        EXPECT_FALSE(render(window, QStringLiteral("prova-rx") + suffix).isNull());
        model->endReceive();
        EXPECT_FALSE(render(window, QStringLiteral("prova-result") + suffix).isNull());
        delete item;
    }
    qInstallMessageHandler(previous);
    AppSession::provide(nullptr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

} // namespace
} // namespace tonikey::ui
