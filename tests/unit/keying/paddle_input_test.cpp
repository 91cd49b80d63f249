#include "keying/key_codes.h"
#include "keying/paddle_input.h"
#include "keying/paddles.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tonikey::keying {
namespace {

// Never destroyed: a static application would go down after Qt's own statics at exit.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "keying_paddle_input_test";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
}

// Stands for the screens and fields behind the key handling: records every key that reaches it.
class KeySpy : public QQuickItem {
public:
    std::vector<std::string> seen;

protected:
    void keyPressEvent(QKeyEvent *event) override { seen.push_back("P:" + codeOf(event)); }
    void keyReleaseEvent(QKeyEvent *event) override { seen.push_back("R:" + codeOf(event)); }

private:
    static std::string codeOf(const QKeyEvent *event) { return keyCodeOf(*event).toStdString(); }
};

// The native code this platform's events carry for a key name.
unsigned nativeOf(const QString &code) {
#ifdef Q_OS_MACOS
    const auto table = macKeys();
    const unsigned offset = 0;
#else
    const auto table = linuxKeys();
    const unsigned offset = 8;
#endif
    for (const NativeKey &key : table) {
        if (code == QLatin1String(key.code))
            return key.native + offset;
    }
    return 0;
}

Qt::Key qtKeyOf(const QString &code) {
    if (code.startsWith(QLatin1String("Key")) && code.size() == 4)
        return Qt::Key(Qt::Key_A + (code.at(3).unicode() - 'A'));
    if (code.startsWith(QLatin1String("Control")))
        return Qt::Key_Control;
    if (code.startsWith(QLatin1String("Shift")))
        return Qt::Key_Shift;
    if (code.startsWith(QLatin1String("Alt")))
        return Qt::Key_Alt;
    return Qt::Key_unknown;
}

enum class Act { Press, Release, RepeatPress, RepeatRelease, CaptureOn, CaptureOff };

struct Step {
    Act act;
    const char *code = "";
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

class PaddleInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        window = std::make_unique<QQuickWindow>();
        window->resize(200, 200);
        spy = new KeySpy;
        spy->setParentItem(window->contentItem());
        spy->setSize(QSizeF(200, 200));
        spy->forceActiveFocus();
        paddles = std::make_unique<Paddles>(
            [this](char element, bool down) { sink.push_back(describe(element, down)); });
        input = std::make_unique<PaddleInput>(*paddles, [this] { return settings; });
        input->install(window.get());
        window->show();
        window->requestActivate();
        QCoreApplication::processEvents();
    }

    static std::string describe(char element, bool down) {
        return std::string(element == dotElement ? "dot" : "dash") + (down ? "+" : "-");
    }

    void send(QEvent::Type type, const QString &code, Qt::KeyboardModifiers mods, bool autoRepeat) {
        const unsigned native = nativeOf(code);
        const Qt::Key key = qtKeyOf(code);
        const QString text = key >= Qt::Key_A && key <= Qt::Key_Z && mods == Qt::NoModifier
                                 ? QString(QChar('a' + (key - Qt::Key_A)))
                                 : QString();
        QKeyEvent event(type, key, mods, native, native, 0, text, autoRepeat);
        QCoreApplication::sendEvent(window.get(), &event);
    }

    void run(const std::vector<Step> &steps) {
        for (const Step &step : steps) {
            const QString code = QString::fromLatin1(step.code);
            switch (step.act) {
            case Act::Press:
                send(QEvent::KeyPress, code, step.mods, false);
                break;
            case Act::Release:
                send(QEvent::KeyRelease, code, step.mods, false);
                break;
            case Act::RepeatPress:
                send(QEvent::KeyPress, code, step.mods, true);
                break;
            case Act::RepeatRelease:
                send(QEvent::KeyRelease, code, step.mods, true);
                break;
            case Act::CaptureOn:
                paddles->setCaptureMode(true);
                break;
            case Act::CaptureOff:
                paddles->setCaptureMode(false);
                break;
            }
        }
    }

    // The learner switches to another window, which stays open as long as the result lives.
    static std::unique_ptr<QQuickWindow> activateAnotherWindow() {
        auto other = std::make_unique<QQuickWindow>();
        other->resize(50, 50);
        other->show();
        other->requestActivate();
        QCoreApplication::processEvents();
        return other;
    }

    PaddleSettings settings;
    std::vector<std::string> sink;
    std::unique_ptr<QQuickWindow> window;
    KeySpy *spy = nullptr;
    std::unique_ptr<Paddles> paddles;
    std::unique_ptr<PaddleInput> input;
};

struct Scenario {
    const char *name;
    PaddleSettings settings;
    std::vector<Step> steps;
    std::vector<std::string> sink;   // paddle changes, in order
    std::vector<std::string> passed; // keys that reached the scene
    PaddleState end;
};

const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

PaddleSettings bindings(const char *dot, const char *dash, bool swap = false) {
    return {QString::fromLatin1(dot), QString::fromLatin1(dash), swap};
}

const Scenario scenarios[] = {
    {"shift with the dot key is no paddle press",
     bindings("KeyA", "KeyC"),
     {{Act::Press, "ShiftLeft", shift},
      {Act::Press, "KeyA", shift},
      {Act::Release, "KeyA", shift},
      {Act::Release, "ShiftLeft"}},
     {},
     {"P:ShiftLeft", "P:KeyA", "R:KeyA", "R:ShiftLeft"},
     {}},
    {"a held dot key keys once; its repeats key nothing and release nothing",
     bindings("KeyA", "KeyC"),
     {{Act::Press, "KeyA"},
      {Act::RepeatRelease, "KeyA"},
      {Act::RepeatPress, "KeyA"},
      {Act::RepeatRelease, "KeyA"},
      {Act::RepeatPress, "KeyA"}},
     {"dot+"},
     {"R:KeyA", "R:KeyA"},
     {true, false}},
    {"the real release lets the dot go and travels on",
     bindings("KeyA", "KeyC"),
     {{Act::Press, "KeyA"}, {Act::RepeatPress, "KeyA"}, {Act::Release, "KeyA"}},
     {"dot+", "dot-"},
     {"R:KeyA"},
     {}},
    {"left Control alone keys although Control is reported held",
     bindings("ControlLeft", "KeyC"),
     {{Act::Press, "ControlLeft", ctrl}, {Act::Release, "ControlLeft"}},
     {"dot+", "dot-"},
     {"R:ControlLeft"},
     {}},
    {"right Control does not key a left Control binding",
     bindings("ControlLeft", "KeyC"),
     {{Act::Press, "ControlRight", ctrl}, {Act::Press, "KeyC", ctrl}},
     {},
     {"P:ControlRight", "P:KeyC"},
     {}},
    {"left Control then C squeezes both paddles",
     bindings("ControlLeft", "KeyC"),
     {{Act::Press, "ControlLeft", ctrl},
      {Act::Press, "KeyC", ctrl},
      {Act::Release, "KeyC", ctrl},
      {Act::Release, "ControlLeft"}},
     {"dot+", "dash+", "dash-", "dot-"},
     {"R:KeyC", "R:ControlLeft"},
     {}},
    {"two Control bindings squeeze and end together with Control",
     bindings("Ctrl+KeyC", "Ctrl+KeyV"),
     {{Act::Press, "ControlLeft", ctrl},
      {Act::Press, "KeyC", ctrl},
      {Act::Press, "KeyV", ctrl},
      {Act::Release, "ControlLeft"},
      {Act::Release, "KeyC"},
      {Act::Release, "KeyV"}},
     {"dot+", "dash+", "dot-", "dash-"},
     {"P:ControlLeft", "R:ControlLeft", "R:KeyC", "R:KeyV"},
     {}},
    {"a Control binding needs Control",
     bindings("Ctrl+KeyC", "Ctrl+KeyV"),
     {{Act::Press, "KeyC"}},
     {},
     {"P:KeyC"},
     {}},
    {"swapped paddles: the dot key keys dashes",
     bindings("KeyA", "KeyC", true),
     {{Act::Press, "KeyA"}, {Act::Press, "KeyC"}, {Act::Release, "KeyA"}},
     {"dash+", "dot+", "dash-"},
     {"R:KeyA"},
     {true, false}},
    {"capture mode lets both paddles go and keys nothing",
     bindings("KeyA", "KeyC"),
     {{Act::Press, "KeyA"},
      {Act::Press, "KeyC"},
      {Act::CaptureOn},
      {Act::Press, "KeyA"},
      {Act::CaptureOff},
      // Still held from before: its repeats must not press the paddle again.
      {Act::RepeatPress, "KeyA"},
      {Act::Release, "KeyA"},
      {Act::Press, "KeyC"}},
     {"dot+", "dash+", "dot-", "dash-", "dash+"},
     {"P:KeyA", "R:KeyA"},
     {false, true}},
    {"an empty binding never keys",
     bindings("", "KeyC"),
     {{Act::Press, "KeyA"}, {Act::Press, "Space"}, {Act::Release, "KeyA"}},
     {},
     {"P:KeyA", "P:Space", "R:KeyA"},
     {}},
    {"a key without a known code passes",
     bindings("KeyA", "KeyC"),
     {{Act::Press, "NoSuchKey"}},
     {},
     {"P:"},
     {}},
};

TEST_F(PaddleInputTest, Scenarios) {
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        paddles->releasePaddles();
        sink.clear();
        spy->seen.clear();
        settings = scenario.settings;
        run(scenario.steps);
        EXPECT_EQ(sink, scenario.sink);
        EXPECT_EQ(spy->seen, scenario.passed);
        EXPECT_EQ(paddles->state(), scenario.end);
    }
}

TEST_F(PaddleInputTest, BindingsAreReadAtEveryKey) {
    run({{Act::Press, "KeyS"}});
    EXPECT_TRUE(sink.empty());
    settings.dotKey = QStringLiteral("KeyS");
    run({{Act::Press, "KeyS"}, {Act::Release, "KeyS"}});
    settings.swapPaddles = true;
    run({{Act::Press, "KeyS"}});
    EXPECT_EQ(sink, (std::vector<std::string>{"dot+", "dot-", "dash+"}));
}

TEST_F(PaddleInputTest, LosingTheWindowReleasesHeldPaddles) {
    run({{Act::Press, "KeyA"}, {Act::Press, "KeyC"}});
    ASSERT_EQ(paddles->state(), (PaddleState{true, true}));

    const auto other = activateAnotherWindow();
    ASSERT_FALSE(window->isActive());

    EXPECT_EQ(paddles->state(), PaddleState{});
    EXPECT_EQ(sink, (std::vector<std::string>{"dot+", "dash+", "dot-", "dash-"}));
}

TEST_F(PaddleInputTest, TheFirstPressAfterComingBackKeysAlsoWhenReportedAsARepeat) {
    run({{Act::Press, "KeyA"}, {Act::RepeatRelease, "KeyA"}, {Act::RepeatPress, "KeyA"}});
    ASSERT_FALSE(activateAnotherWindow() && window->isActive());
    window->requestActivate();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isActive());

    // The key's release went to the other window, so X11 reports its next press as a repeat.
    // Once a real release has been seen, repeats key nothing again.
    run({{Act::RepeatPress, "KeyA"}, {Act::Release, "KeyA"}, {Act::RepeatPress, "KeyA"}});
    EXPECT_EQ(sink, (std::vector<std::string>{"dot+", "dot-", "dot+", "dot-"}));
    EXPECT_EQ(paddles->state(), PaddleState{});
}

TEST_F(PaddleInputTest, RemovedHandlingKeysNothing) {
    input->remove();
    run({{Act::Press, "KeyA"}});
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(spy->seen, (std::vector<std::string>{"P:KeyA"}));
}

// Fields where the learner types or chooses: the paddle key acts there as usual, but its release
// still lets go of a paddle held from before.
TEST_F(PaddleInputTest, TextEntryTargetsTypeThePaddleKeys) {
    struct Field {
        const char *source;
        const char *typed; // the field's text afterwards; null where it has none
    };
    const Field fields[] = {
        {"import QtQuick\nTextInput { width: 100; height: 20 }", "ac"},
        {"import QtQuick\nTextEdit { width: 100; height: 20 }", "ac"},
        {"import QtQuick\nTextEdit { width: 100; height: 20; readOnly: true }", ""},
        {"import QtQuick.Controls.Basic\nTextField { width: 100 }", "ac"},
        {"import QtQuick.Controls.Basic\nComboBox { model: ['a', 'c'] }", nullptr},
    };
    QQmlEngine engine;
    for (const Field &f : fields) {
        SCOPED_TRACE(f.source);
        QQmlComponent component(&engine);
        component.setData(f.source, QUrl());
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        auto *field = qobject_cast<QQuickItem *>(object.get());
        field->setParentItem(window->contentItem());
        sink.clear();

        spy->forceActiveFocus();
        run({{Act::Press, "KeyA"}});
        field->forceActiveFocus();
        ASSERT_TRUE(window->activeFocusItem() == field ||
                    window->activeFocusItem()->parentItem() == field);
        run({{Act::RepeatRelease, "KeyA"},
             {Act::RepeatPress, "KeyA"},
             {Act::Release, "KeyA"},
             {Act::Press, "KeyC"},
             {Act::Release, "KeyC"}});

        if (f.typed) {
            EXPECT_EQ(field->property("text").toString(), QString::fromLatin1(f.typed));
        }
        EXPECT_EQ(sink, (std::vector<std::string>{"dot+", "dot-"}));
    }
}

// An editor of our own that takes input-method text counts as a text field too.
TEST_F(PaddleInputTest, ItemsTakingInputMethodTextAreTextEntryTargets) {
    spy->setFlag(QQuickItem::ItemAcceptsInputMethod);
    run({{Act::Press, "KeyA"}, {Act::Release, "KeyA"}});
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(spy->seen, (std::vector<std::string>{"P:KeyA", "R:KeyA"}));
}

TEST_F(PaddleInputTest, PaddleStateDrivesQmlBindings) {
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("paddles"), paddles.get());
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property bool lamp: paddles.dash }", QUrl());
    std::unique_ptr<QObject> lamp(component.create());
    ASSERT_TRUE(lamp) << component.errorString().toStdString();

    run({{Act::Press, "KeyC"}});
    EXPECT_TRUE(lamp->property("lamp").toBool());
    run({{Act::Release, "KeyC"}});
    EXPECT_FALSE(lamp->property("lamp").toBool());
}

TEST(Paddles, SubscribersSeeEachChangeBeforeTheSink) {
    std::vector<std::string> log;
    Paddles paddles([&](char element, bool down) {
        log.push_back(std::string("sink ") + element + (down ? "v" : "^"));
    });
    auto connection = paddles.subscribe([&](const PaddleState &s) {
        log.push_back(std::string("state ") + (s.dot ? "D" : "d") + (s.dash ? "A" : "a"));
    });

    paddles.setPaddleState(dotElement, true);
    paddles.setPaddleState(dotElement, true); // no change, no call
    paddles.setPaddleState('x', true);
    paddles.setPaddleState(dashElement, true);
    paddles.releasePaddles();
    QObject::disconnect(connection);
    paddles.setPaddleState(dashElement, true);

    EXPECT_EQ(log,
              (std::vector<std::string>{"state Da", "sink .v", "state DA", "sink -v", "state dA",
                                        "sink .^", "state da", "sink -^", "sink -v"}));
}

} // namespace
} // namespace tonikey::keying
