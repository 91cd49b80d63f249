/*
 * Exercises the onboarding flow, the capture of paddle keys and the motion of the morse rain, with
 * the learner's state held in memory. The flow and key tests build on a Rig: they drive a model
 * through its session, then read the outcome back from the same learner's settings. Key events are
 * sent to a real QWindow, where the capture model either consumes them or lets them through to a
 * counting filter. The rain tests pass the time in as plain numbers, so no clock is involved and
 * positions can be compared with exact formulas.
 */
#include "state/learner_state.h"
#include "ui/screens/onboarding/key_capture_model.h"
#include "ui/screens/onboarding/morse_rain.h"
#include "ui/screens/onboarding/onboarding_model.h"
#include "ui/shell/app_session.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace tonikey::ui {
namespace {

// Everything a model under test needs, built in order of declaration: the learner refers to the
// storage, and the session to the learner and the paddles. Members are destroyed in reverse, so
// keep the session last.
struct Rig {
    state::MemoryStorage storage;
    state::LearnerState learner{storage};
    keying::Paddles paddles{[](char, bool) {}};
    AppSession session{learner, &paddles, nullptr};
    const state::Settings &settings() { return learner.settings().value(); }
};

// Filtering puts letters in upper case, drops what does not belong and cuts at 12 characters: of
// the 15 in "ABCDEFGHIJKLMNO", "ABCDEFGHIJKL" stays. An accented letter is dropped, not turned
// into its plain one, so "py2-áb" becomes "PY2B".
TEST(OnboardingTest, CallsignIsFilteredAndTheHintWaitsForAThirdCharacter) {
    Rig rig;
    OnboardingModel flow(rig.session);
    struct Case {
        const char *typed, *kept;
        // The two are separate: "PY" is invalid yet gives no hint, as the learner may still be
        // typing.
        bool valid, hint;
    };
    const Case cases[] = {
        {"pu2 abc", "PU2ABC", true, false}, {"PY", "PY", false, false},
        {"PY2", "PY2", false, true},        {"pr8jvn/p", "PR8JVN/P", true, false},
        {"py2-áb", "PY2B", true, false},    {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL", false, true},
    };
    for (const Case &c : cases) {
        flow.setCallsign(QString::fromUtf8(c.typed));
        EXPECT_EQ(flow.callsign(), QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_EQ(flow.valid(), c.valid) << c.typed;
        EXPECT_EQ(!flow.hint().isEmpty(), c.hint) << c.typed;
    }
    // The table's last case left another callsign in the same model, so the invalid one is set
    // again before trying to proceed.
    flow.setCallsign(QStringLiteral("PY2"));
    EXPECT_EQ(flow.hint(),
              QStringLiteral("Formato esperado: prefixo, número e sufixo — ex.: PR8JVN"));
    EXPECT_FALSE(flow.proceed());
    EXPECT_EQ(flow.step(), 1);
}

// A valid callsign is typed first, to show that it counts for nothing once noCallsign is set: the
// name alone then decides whether the step is valid, and one letter is too short.
TEST(OnboardingTest, WithoutCallsignTheNameWordIsPreviewedAndRequired) {
    Rig rig;
    OnboardingModel flow(rig.session);
    flow.setCallsign(QStringLiteral("PU2ABC"));
    flow.setNoCallsign(true);
    flow.setName(QStringLiteral("A"));
    EXPECT_FALSE(flow.valid());
    EXPECT_EQ(flow.hint(), QStringLiteral("Digite o seu nome para continuar."));
    EXPECT_TRUE(flow.lead().contains(u"Digite o seu nome"));

    flow.setName(QStringLiteral(" João da Silva "));
    EXPECT_TRUE(flow.valid());
    // The preview takes the first word only, without its accent and in upper case: " João da Silva
    // " gives "JOAO", hence four entries, the first being J.
    EXPECT_EQ(flow.previewText(), QStringLiteral("JOAO"));
    ASSERT_EQ(flow.preview().size(), 4);
    EXPECT_EQ(flow.preview()[0].toMap().value(QStringLiteral("code")), QStringLiteral(".---"));

    // Leaving step 1 stores the identity already: no callsign, the name trimmed.
    ASSERT_TRUE(flow.proceed());
    EXPECT_EQ(flow.step(), 2);
    EXPECT_EQ(rig.settings().myCall, QString());
    EXPECT_EQ(rig.settings().name, QStringLiteral("João da Silva"));
    // Only finish() marks the learner as onboarded; proceeding from step 1 must not.
    EXPECT_FALSE(rig.settings().onboarded);
}

// The seen flags stay set after a paddle is released, while the held flag follows the paddle
// itself.
TEST(OnboardingTest, PaddleTestCountsEachPaddleOnceSeenAndFinishingOpensTheFirstStage) {
    Rig rig;
    OnboardingModel flow(rig.session);
    rig.paddles.setPaddleState('.', true); // before step 2: not counted
    rig.paddles.setPaddleState('.', false);
    flow.setCallsign(QStringLiteral("PU2ABC"));
    ASSERT_TRUE(flow.proceed());
    EXPECT_FALSE(flow.dotSeen());

    rig.paddles.setPaddleState('-', true);
    EXPECT_TRUE(flow.dashHeld());
    rig.paddles.setPaddleState('-', false);
    EXPECT_TRUE(flow.dashSeen());
    EXPECT_FALSE(flow.dashHeld());
    EXPECT_FALSE(flow.dotSeen());

    // Back keeps what was typed.
    flow.back();
    EXPECT_EQ(flow.step(), 1);
    EXPECT_EQ(flow.callsign(), QStringLiteral("PU2ABC"));
    ASSERT_TRUE(flow.proceed());

    flow.finish();
    EXPECT_TRUE(rig.settings().onboarded);
    EXPECT_EQ(rig.settings().myCall, QStringLiteral("PU2ABC"));
    // The stored route is compared as text, so the order of the JSON keys and the lack of spaces
    // count too.
    EXPECT_EQ(*rig.storage.get(QStringLiteral("cw.route")),
              R"({"screen":"etapa","stageId":"alfabeto"})");
}

TEST(OnboardingTest, ReturningToTheWelcomePrefillsFromTheSettings) {
    Rig rig;
    // Written before the model exists, so the fields must come out filled without any setter being
    // called.
    state::updateSettings(rig.learner.settings(), [](state::Settings &s) {
        s.myCall = QStringLiteral("PU2ABC");
        s.name = QStringLiteral("Ana");
    });
    OnboardingModel flow(rig.session);
    EXPECT_EQ(flow.callsign(), QStringLiteral("PU2ABC"));
    EXPECT_EQ(flow.name(), QStringLiteral("Ana"));
    EXPECT_FALSE(flow.noCallsign());
}

// Key events as X11 delivers them: XKB key codes (evdev + 8).
enum Xkb : quint32 { Escape = 9, ControlLeft = 37, KeyA = 38, ShiftLeft = 50, KeyC = 54 };

// One key event to send. The native code is what tells the keys apart, since the events are built
// with 0 as their Qt key and with no text.
struct Key {
    QEvent::Type type;
    quint32 native;
    Qt::KeyboardModifiers mods = {};
    bool repeat = false;
};
constexpr QEvent::Type press = QEvent::KeyPress;
constexpr QEvent::Type release = QEvent::KeyRelease;

// Counts the key events that get past every filter installed after it.
struct PassedKeys : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            ++count;
        // False lets the event go on to the window; this filter only counts.
        return false;
    }
};

class KeyCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt runs the filter installed last first. The counter therefore goes in before the
        // capture model is given the window, or it would also count the keys that the model
        // consumes.
        window.installEventFilter(&passed);
        capture.setWindow(&window);
    }

    void send(std::initializer_list<Key> keys) {
        for (const Key &k : keys) {
            QKeyEvent event(k.type, 0, k.mods, k.native, 0, 0, QString(), k.repeat);
            QCoreApplication::sendEvent(&window, &event);
        }
    }
    // Gives both paddles known and different keys, so that each case of a table starts alike
    // whatever the one before it bound.
    void resetKeys() {
        state::updateSettings(rig.learner.settings(), [](state::Settings &s) {
            s.dotKey = QStringLiteral("KeyA");
            s.dashKey = QStringLiteral("KeyC");
        });
    }

    Rig rig;
    QWindow window;
    PassedKeys passed;
    // Declared last because it is built from the rig's session; it is also destroyed first, while
    // the window it was given still exists.
    KeyCaptureModel capture{rig.session};
};

// A modifier pressed alone may be the start of a combination, so it is bound only when released;
// another key pressed meanwhile ends the capture as a combination. "Ctrl+KeyC" differs from the
// dash's "KeyC", so nothing is swapped there, while plain KeyC for the dot hands the dash the
// dot's former KeyA.
TEST_F(KeyCaptureTest, ModifierAloneComboEscapeAndSwap) {
    struct Case {
        const char *name;
        const char *which;
        std::vector<Key> keys;
        const char *dotKey, *dashKey;
    };
    const Case cases[] = {
        {"shift alone",
         "dotKey",
         {{press, ShiftLeft, Qt::ShiftModifier}, {release, ShiftLeft}},
         "ShiftLeft",
         "KeyC"},
        {"ctrl then c",
         "dotKey",
         {{press, ControlLeft, Qt::ControlModifier}, {press, KeyC, Qt::ControlModifier}},
         "Ctrl+KeyC",
         "KeyC"},
        {"escape", "dotKey", {{press, Escape}}, "KeyA", "KeyC"},
        {"repeat ignored",
         "dashKey",
         {{press, KeyA, {}, true}, {press, ShiftLeft, Qt::ShiftModifier}, {release, ShiftLeft}},
         "KeyA",
         "ShiftLeft"},
        {"taking the other paddle's key swaps", "dotKey", {{press, KeyC}}, "KeyC", "KeyA"},
    };
    for (const Case &c : cases) {
        resetKeys();
        // The target is chosen before listening starts; the "repeat ignored" case binds the dash,
        // and the held KeyA, which is the dot's key, must not set off a swap.
        capture.setWhich(QString::fromLatin1(c.which));
        capture.toggle();
        ASSERT_TRUE(capture.listening()) << c.name;
        for (const Key &k : c.keys) {
            QKeyEvent event(k.type, 0, k.mods, k.native, 0, 0, QString(), k.repeat);
            QCoreApplication::sendEvent(&window, &event);
        }
        // The count is not reset between cases, so one key let through would fail the later ones
        // as well.
        EXPECT_EQ(passed.count, 0) << c.name << ": every key is consumed while listening";
        EXPECT_FALSE(capture.listening()) << c.name;
        EXPECT_EQ(rig.settings().dotKey, QLatin1StringView(c.dotKey)) << c.name;
        EXPECT_EQ(rig.settings().dashKey, QLatin1StringView(c.dashKey)) << c.name;
    }
}

// No target is chosen here, so this also relies on the dot paddle being the one captured by
// default.
TEST_F(KeyCaptureTest, HeldModifiersShowAndCaptureModeEndsAQuarterSecondAfterListening) {
    capture.toggle();
    EXPECT_TRUE(rig.paddles.captureMode());
    EXPECT_EQ(capture.prompt(), QStringLiteral("Pressione a tecla ou combinação…"));
    send({{press, ControlLeft, Qt::ControlModifier},
          {press, ShiftLeft, Qt::ControlModifier | Qt::ShiftModifier}});
    EXPECT_EQ(capture.prompt(), QStringLiteral("Ctrl+Shift + …"));
    send({{press, KeyA, Qt::ControlModifier | Qt::ShiftModifier}});
    EXPECT_EQ(rig.settings().dotKey, QStringLiteral("Ctrl+Shift+KeyA"));
    EXPECT_FALSE(capture.listening());

    // Keys after listening ended are the window's again, while the paddles stay deaf a moment.
    send({{release, KeyA}});
    EXPECT_EQ(passed.count, 1);
    EXPECT_TRUE(rig.paddles.captureMode());
    QTimer &timer = capture.captureReleaseTimer();
    ASSERT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 250);
    // The timer is stopped and its timeout invoked by hand, which spares the test the wait. It
    // goes through invokeMethod because the signal is private to QTimer and cannot be emitted from
    // outside.
    timer.stop();
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
    EXPECT_FALSE(rig.paddles.captureMode());

    // A second click while listening stops without a change.
    capture.toggle();
    capture.toggle();
    EXPECT_FALSE(capture.listening());
    EXPECT_EQ(rig.settings().dotKey, QStringLiteral("Ctrl+Shift+KeyA"));
}

// The rain eases in (covering half the distance of full speed), drifts until the rest delay after
// the last input, eases out and rests; where the lines stand must not depend on how often frames
// come.
TEST(MorseRainTest, DriftsAfterInputThenEasesToRestWhateverTheFrameRate) {
    constexpr double e = RainMotion::ease, r = RainMotion::restAfter;
    // The expected positions assume that easing in is over before easing out begins.
    static_assert(r > e);
    struct Sample {
        double at, position;
        bool moving;
    };
    // Speed grows evenly from 0 to 1 over e, covering e / 2, then stays at 1 until r, which gives
    // r - e / 2. Halfway through easing out it has fallen from 1 to 1/2, averaging 3/4 over e / 2,
    // hence 3 * e / 8 more. The whole easing out covers e / 2, so the lines rest at r.
    const Sample samples[] = {{e, e / 2, true},
                              {r, r - e / 2, true},
                              {r + e / 2, r - e / 2 + 3 * e / 8, true},
                              {r + e, r, false},
                              {30.0, r, false}};
    // From smooth frames to ones so long that the motion is advanced only at the samples
    // themselves.
    for (const double frame : {1.0 / 60, 0.05, 0.7, 30.0}) {
        RainMotion motion;
        motion.nudge(0);
        double t = 0;
        for (const Sample &s : samples) {
            while (t + frame < s.at) {
                t += frame;
                motion.advance(t);
            }
            // The last step is shortened to land exactly on the sample, since the frames seldom
            // meet it.
            t = s.at;
            motion.advance(t);
            EXPECT_NEAR(motion.position(), s.position, 1e-9) << "frame " << frame << " at " << s.at;
            EXPECT_EQ(motion.moving(t), s.moving) << "frame " << frame << " at " << s.at;
        }
    }
}

TEST(MorseRainTest, InputResumesWithoutAJumpAndLosingTheFocusStopsAtOnce) {
    constexpr double e = RainMotion::ease, r = RainMotion::restAfter;
    RainMotion motion;
    motion.nudge(0);
    motion.advance(r + e / 2); // halfway through easing out, at half speed
    motion.nudge(r + e / 2);
    const double resumed = r - e / 2 + 3 * e / 8;
    EXPECT_NEAR(motion.position(), resumed, 1e-9);
    motion.advance(r + e); // back up to full speed from half, averaging three quarters
    EXPECT_NEAR(motion.position(), resumed + 3 * e / 8, 1e-9);

    // Unlike the rest after a delay, halting has no easing out: the position read right after it
    // must still hold at 60 s.
    motion.halt(r + e + 0.5);
    const double stopped = motion.position();
    EXPECT_FALSE(motion.moving(r + e + 0.5));
    motion.advance(60.0);
    EXPECT_EQ(motion.position(), stopped);

    motion.nudge(60.0);
    EXPECT_TRUE(motion.moving(60.0));
    motion.advance(60.0 + e);
    // From a standstill the easing starts at zero speed again, so it covers e / 2, not the 3 * e /
    // 8 of a start from half speed.
    EXPECT_NEAR(motion.position(), stopped + e / 2, 1e-9);
}

TEST(MorseRainTest, AMoveToWhereThePointerAlreadyIsIsNoInput) {
    // Made one at a time, as the window receives them: events of one device share its point.
    enum class Kind { Move, Click, Key, Wheel, Hover };
    struct Case {
        Kind kind;
        QPointF at;
        bool counts;
    };
    // The answers depend on the order, as one RainInput sees all the events and remembers where
    // the pointer was. The last move to a counts because the pointer had since been at b.
    const QPointF a(100, 80), b(101, 80);
    const Case cases[] = {{Kind::Move, a, true}, {Kind::Move, a, false}, {Kind::Move, a, false},
                          {Kind::Move, b, true}, {Kind::Click, b, true}, {Kind::Move, b, false},
                          {Kind::Key, b, true},  {Kind::Wheel, b, true}, {Kind::Hover, a, false},
                          {Kind::Move, a, true}};
    RainInput input;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QPointF at = cases[i].at;
        std::unique_ptr<QEvent> event;
        switch (cases[i].kind) {
        case Kind::Move:
            event = std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, at, Qt::NoButton,
                                                  Qt::NoButton, Qt::NoModifier);
            break;
        case Kind::Click:
            event = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, at,
                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            break;
        case Kind::Key:
            event = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                QStringLiteral("a"));
            break;
        case Kind::Wheel:
            event = std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton,
                                                  Qt::NoModifier, Qt::NoScrollPhase, false);
            break;
        case Kind::Hover:
            // A plain event without a position, so the point given in its case is not used; nor is
            // that of a key.
            event = std::make_unique<QEvent>(QEvent::HoverMove);
            break;
        }
        EXPECT_EQ(input.counts(*event), cases[i].counts) << "event " << i;
    }
}

} // namespace
} // namespace tonikey::ui
