#include "support/keying_rig.h"
#include "ui/keyed/keyed_text_exercise.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace tonikey::ui {
namespace {

using test::fire;
using Status = KeyedTextExercise::Status;
using CellState = KeyedCell::State;

const QString backspaceStep = QStringLiteral("<bksp>");
const QString wordStep = QStringLiteral("<word>");
const QString eightDots = QStringLiteral("........");

// A step is a keyed pattern, a word pause, or the Backspace key.
void run(KeyedTextExercise &exercise, const QStringList &steps) {
    for (const QString &step : steps) {
        if (step == backspaceStep)
            exercise.backspace();
        else if (step == wordStep)
            exercise.decoder().push(test::wordEnd());
        else
            test::key(exercise.decoder(), step);
    }
}

struct AttemptCase {
    const char *name;
    QString target;
    QStringList steps;
    QStringList sent; // after the steps
    Status status;    // after the steps
    int pauseMs = 0;  // 0: not completed
};

class Attempt : public testing::TestWithParam<AttemptCase> {};

TEST_P(Attempt, GradesTheKeyedCharacters) {
    const AttemptCase &c = GetParam();
    KeyedTextExercise exercise(nullptr, nullptr);
    exercise.setText(c.target);
    QSignalSpy results(&exercise, &KeyedTextExercise::result);
    run(exercise, c.steps);

    EXPECT_EQ(exercise.sent(), c.sent);
    EXPECT_EQ(exercise.status(), c.status);
    EXPECT_EQ(exercise.locked(), c.pauseMs > 0);
    if (c.pauseMs == 0) {
        EXPECT_FALSE(exercise.lockTimer().isActive());
        return;
    }
    EXPECT_EQ(exercise.lockTimer().interval(), c.pauseMs);
    // Keying and Backspace during the pause are lost.
    run(exercise, {QStringLiteral("."), backspaceStep, eightDots});
    EXPECT_EQ(exercise.sent(), c.sent);
    EXPECT_TRUE(results.isEmpty());

    fire(exercise.lockTimer());
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0][0].toBool(), c.status == Status::Ok);
    EXPECT_EQ(results[0][1].toStringList(), c.sent);
    EXPECT_EQ(results[0][2].toStringList(), exercise.expected());
    EXPECT_FALSE(exercise.locked());
    EXPECT_EQ(exercise.status(), Status::None);
    EXPECT_TRUE(exercise.sent().isEmpty());
}

const QString C = QStringLiteral("-.-.");
const QString Q = QStringLiteral("--.-");
const QString D = QStringLiteral("-..");
const QString E = QStringLiteral(".");
const QString sixDots = QStringLiteral("......");

INSTANTIATE_TEST_SUITE_P(
    KeyedText, Attempt,
    testing::Values(
        AttemptCase{"RightWithAnySpacing",
                    "CQ DE",
                    {C, Q, wordStep, wordStep, D, E},
                    {"C", "Q", "D", "E"},
                    Status::Ok,
                    900},
        AttemptCase{"UnknownPatternIsWrong",
                    "CQ DE",
                    {C, sixDots, Q, D},
                    {"C", "*", "Q", "D"},
                    Status::Bad,
                    1500},
        AttemptCase{"ErrorSignDropsLastSent", "CQ DE", {C, Q, eightDots}, {"C"}, Status::None, 0},
        AttemptCase{
            "ErrorSignStepsOverNothingWhenEmpty", "CQ DE", {eightDots, C}, {"C"}, Status::None, 0},
        AttemptCase{
            "BackspaceDropsLastSent", "CQ DE", {C, Q, backspaceStep}, {"C"}, Status::None, 0},
        AttemptCase{
            "CorrectedThenCompleted", "CQ", {E, backspaceStep, C, Q}, {"C", "Q"}, Status::Ok, 900},
        AttemptCase{
            "ProsignIsOneTarget", "<SK>", {QStringLiteral("...-.-")}, {"<SK>"}, Status::Ok, 900},
        AttemptCase{"NothingToKeyTakesNothing", "", {C, Q}, {}, Status::None, 0}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(KeyedTextExercise, TargetsLeaveOutSeparators) {
    KeyedTextExercise exercise(nullptr, nullptr);
    exercise.setText(QStringLiteral("CQ DE"));
    EXPECT_EQ(exercise.expected(), (QStringList{"C", "Q", "D", "E"}));
    const QList<KeyedCell> cells = exercise.cellRows();
    ASSERT_EQ(cells.size(), 5);
    EXPECT_TRUE(cells[2].separator);
    EXPECT_EQ(exercise.cells()->count(), 5);
}

TEST(KeyedTextExercise, CellsShowWhatWasSentAtEachPosition) {
    KeyedTextExercise exercise(nullptr, nullptr);
    exercise.setText(QStringLiteral("CQ <SK>"));
    run(exercise, {C, sixDots});
    // Read through the list the view binds, so that a row the model failed to update shows.
    const auto cell = [&](int i) { return exercise.cells()->row<KeyedCell>(i); };
    const auto state = [&](int i) { return cell(i).state; };
    const auto sentUnder = [&](int i) { return cell(i).sent; };
    EXPECT_EQ(state(0), CellState::Ok);
    EXPECT_EQ(state(1), CellState::Wrong);
    EXPECT_EQ(sentUnder(1), "?");
    EXPECT_EQ(state(3), CellState::Current);
    EXPECT_EQ(cell(3).ch, "SK");
    EXPECT_EQ(cell(3).pattern, "...-.-");

    run(exercise, {D});
    EXPECT_EQ(exercise.status(), Status::Bad);
    EXPECT_EQ(state(3), CellState::Wrong);
    EXPECT_EQ(sentUnder(3), "D");

    exercise.setText(QStringLiteral("CQ"));
    run(exercise, {C, Q});
    EXPECT_EQ(exercise.status(), Status::Ok);
    EXPECT_EQ(state(0), CellState::Ok);
    EXPECT_EQ(state(1), CellState::Ok);
}

TEST(KeyedTextExercise, NewTargetStartsAfresh) {
    KeyedTextExercise exercise(nullptr, nullptr);
    QSignalSpy results(&exercise, &KeyedTextExercise::result);
    exercise.setText(QStringLiteral("CQ"));
    run(exercise, {C, Q});
    ASSERT_TRUE(exercise.locked());

    exercise.setText(QStringLiteral("DE"));
    EXPECT_FALSE(exercise.locked());
    EXPECT_EQ(exercise.status(), Status::None);
    EXPECT_TRUE(exercise.sent().isEmpty());
    EXPECT_FALSE(exercise.lockTimer().isActive());
    run(exercise, {D});
    EXPECT_EQ(exercise.sent(), QStringList{"D"});
    EXPECT_TRUE(results.isEmpty());
}

// The whole path: paddle presses through the real keyer on the audio thread, back as keyer
// events to the exercise's own decoder. Attaching reset the keyer, so the half-keyed dot before
// the exercise existed cannot leak into it.
TEST(KeyedTextExercise, GradesPaddleKeyingThroughTheAudioClient) {
    test::Rig rig(true);
    rig.client->configure(audio::KeyerConfig{});
    rig.client->paddle('.', true);
    rig.client->paddle('.', false);

    KeyedTextExercise exercise(rig.services.get(), nullptr);
    exercise.setText(QStringLiteral("T"));
    // The locked state lasts only the pause, which a busy machine may spend inside one pass of
    // the event loop: it is taken when it begins.
    QStringList sentWhenLocked;
    std::optional<Status> statusWhenLocked;
    QObject::connect(&exercise, &KeyedTextExercise::stateChanged, &exercise, [&] {
        if (exercise.locked() && !statusWhenLocked) {
            sentWhenLocked = exercise.sent();
            statusWhenLocked = exercise.status();
        }
    });
    QSignalSpy results(&exercise, &KeyedTextExercise::result);
    rig.client->paddle('-', true);
    rig.client->paddle('-', false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 20000));
    EXPECT_EQ(sentWhenLocked, QStringList{"T"});
    EXPECT_EQ(statusWhenLocked, Status::Ok);
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0][0].toBool());
    EXPECT_EQ(results[0][1].toStringList(), QStringList{"T"});
}

} // namespace
} // namespace tonikey::ui
