// A fresh learner opens "As letras" and goes through lesson 1 (E and T) in the real window: every
// item is identified by ear from the recording of SDL's disk driver, keyed back and answered with
// real X key events. The stored progress holds the counts, and the runner moves on to lesson 2 by
// itself.
#include "support/live_window.h"
#include "support/tone_runs.h"
#include "ui/screens/etapa/etapa_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

using tonikey::test::waitUntil;
using tonikey::ui::EtapaModel;

constexpr int rate = 48000;
constexpr int channels = 2;
constexpr double toneHz = 600;

// What the learner heard last: the last tone of the last two seconds of the recording, as "."
// or "-" by its length against the unit of the listening speed. Empty when nothing sounded.
QString lastHeard(const QString &recording, double listenWpm) {
    std::ifstream in(recording.toStdString(), std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff frameBytes = std::streamoff(sizeof(float)) * channels;
    const std::streamoff size = in.tellg() / frameBytes * frameBytes;
    const std::streamoff tail = std::min<std::streamoff>(size, frameBytes * rate * 2);
    in.seekg(size - tail);
    std::vector<float> frames(std::size_t(tail / sizeof(float)));
    in.read(reinterpret_cast<char *>(frames.data()), tail);
    std::vector<double> first(frames.size() / channels);
    for (std::size_t i = 0; i < first.size(); ++i)
        first[i] = frames[i * channels];
    const tonikey::test::ToneRuns runs = tonikey::test::toneRuns(first, rate, toneHz);
    for (auto it = runs.runs.rbegin(); it != runs.runs.rend(); ++it) {
        if (!it->tone)
            continue;
        const double unitSamples = 1.2 / listenWpm * rate;
        return double(it->samples) > 2 * unitSamples ? QStringLiteral("-") : QStringLiteral(".");
    }
    return {};
}

QString letterOf(const QString &pattern) {
    return pattern == QLatin1String(".") ? QStringLiteral("e") : QStringLiteral("t");
}

// The paddle key of one element: '.' on A and '-' on C (the default bindings).
QString paddleOf(const QString &pattern) {
    return pattern == QLatin1String(".") ? QStringLiteral("a") : QStringLiteral("c");
}

void screenshot(QQuickWindow *window, const char *name) {
    const QString dir = qEnvironmentVariable("TONIKEY_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window->grabWindow().save(dir + QStringLiteral("/etapa-") + QLatin1String(name) +
                                  QStringLiteral(".png"));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double p90(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(double(v.size()) * 0.9))];
}

TEST(EtapaLesson, AFreshLearnerCompletesLessonOneByEarAndPaddle) {
    tonikey::test::LiveWindow live(
        {{"cw.settings.v1", R"({"onboarded":true,"myCall":"PY2XYZ","keyerWpm":12})"},
         {"cw.route", R"({"screen":"etapa","stageId":"alfabeto"})"}});
    const QString recording = live.recording();
    const QString database = live.database();
    const QString failure = live.open();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EtapaModel *runner = live.screen<EtapaModel>();
    ASSERT_NE(runner, nullptr) << "the stage runner is not shown";
    EXPECT_EQ(runner->title(), QStringLiteral("As letras"));
    ASSERT_EQ(runner->selectedBlock(), 0);
    ASSERT_EQ(runner->phase(), EtapaModel::Phase::Conhecer);
    QQuickWindow *window = live.window();
    auto &runtime = live.runtime();
    auto &keys = live.keys();
    const double listenWpm = runtime.session().settings().listenWpm;
    const auto &timeline = runtime.services().timeline();
    // The tape's history keeps 15 s, so tones are told apart by when they began.
    const auto lastToneStart = [&] {
        return timeline.tones().empty() ? 0.0 : timeline.tones().back().start;
    };

    // Conhecer: each item is played; the learner keys back what was heard until five in a row
    // master it, and with both mastered the runner moves on to "ouvir".
    {
        auto *know = runner->know();
        ASSERT_NE(know, nullptr);
        know->playItem(); // the first play was asked before the audio ran
        int echoes = 0;
        while (runner->phase() == EtapaModel::Phase::Conhecer) {
            ASSERT_LT(echoes, 20) << "the echo drill does not master the items";
            auto *echo = know->echo();
            ASSERT_TRUE(waitUntil(
                [&] {
                    return runner->phase() != EtapaModel::Phase::Conhecer ||
                           (!echo->locked() && !know->player()->playing() &&
                            !know->playTimer().isActive() &&
                            !lastHeard(recording, listenWpm).isEmpty());
                },
                10000));
            if (runner->phase() != EtapaModel::Phase::Conhecer)
                break;
            const QString heard = lastHeard(recording, listenWpm);
            const int attempts = echo->attempts();
            keys.send(QStringLiteral("keydown %1 keyup %1").arg(paddleOf(heard)));
            ASSERT_TRUE(waitUntil(
                [&] {
                    return runner->phase() != EtapaModel::Phase::Conhecer ||
                           echo->attempts() > attempts;
                },
                5000))
                << "the keyed element was not decoded";
            if (runner->phase() == EtapaModel::Phase::Conhecer) {
                EXPECT_EQ(echo->outcome(), tonikey::ui::EchoDrillModel::Outcome::Right)
                    << "heard " << heard.toStdString() << " for " << echo->text().toStdString();
            }
            ++echoes;
            // The streak's last echo starts the move a second later; the move takes the drill
            // away with the phase.
            QPointer<tonikey::ui::EchoDrillModel> drill(echo);
            waitUntil(
                [&] {
                    return !drill || runner->phase() != EtapaModel::Phase::Conhecer ||
                           !drill->goalTimer().isActive();
                },
                3000);
        }
        EXPECT_EQ(echoes, 10) << "five right echoes of E, then five of T";
    }
    ASSERT_EQ(runner->phase(), EtapaModel::Phase::Ouvir);
    screenshot(window, "ouvir");

    // Ouvir: Enter starts; each question is identified by ear and answered with its letter key.
    std::vector<double> answerToToneMs;
    {
        auto *hear = runner->hear();
        ASSERT_NE(hear, nullptr);
        double toneBefore = lastToneStart();
        keys.send("key Return");
        int questions = 0;
        while (runner->phase() == EtapaModel::Phase::Ouvir) {
            ASSERT_LT(questions, 20) << "the recognition goal is not reached";
            // Answered, or before the first question: a new tone is the question.
            ASSERT_TRUE(waitUntil(
                [&] {
                    return runner->phase() != EtapaModel::Phase::Ouvir ||
                           (hear->started() && !hear->answered() && !hear->player()->playing() &&
                            lastToneStart() > toneBefore && timeline.tones().back().end);
                },
                10000))
                << "started " << hear->started() << " answered " << hear->answered() << " playing "
                << hear->player()->playing();
            if (runner->phase() != EtapaModel::Phase::Ouvir)
                break;
            const QString heard = lastHeard(recording, listenWpm);
            ASSERT_FALSE(heard.isEmpty());
            toneBefore = lastToneStart();
            const double answeredAt = tonikey::audio::ToneTimeline::nowMs();
            keys.send(QStringLiteral("key %1").arg(letterOf(heard)));
            ASSERT_TRUE(waitUntil([&] { return hear->answered(); }, 5000));
            ASSERT_EQ(hear->verdict(), tonikey::ui::HearPhaseModel::Verdict::Right)
                << "heard " << heard.toStdString() << " for " << hear->questionText().toStdString();
            ++questions;
            if (runner->advanceTimer().isActive())
                break; // the goal is met: no next question, the runner moves
            if (waitUntil([&] { return lastToneStart() > toneBefore; }, 5000))
                answerToToneMs.push_back(timeline.tones().back().start - answeredAt);
        }
        EXPECT_EQ(runner->dock()->status(), QStringLiteral("Indo para Transmitir…"));
        ASSERT_TRUE(
            waitUntil([&] { return runner->phase() == EtapaModel::Phase::Transmitir; }, 5000));
    }
    screenshot(window, "transmitir");

    // Transmitir: the learner keys the item shown until both reach the goal; the completed
    // lesson moves the runner on to lesson 2.
    {
        int sent = 0;
        while (runner->selectedBlock() == 0) {
            ASSERT_LT(sent, 12) << "the lesson is not completed";
            auto *send = runner->send();
            if (!send) {
                ASSERT_TRUE(runner->celebrating());
                waitUntil([&] { return runner->selectedBlock() != 0; }, 5000);
                break;
            }
            ASSERT_TRUE(waitUntil([&] { return !send->exercise()->locked(); }, 5000));
            const QString pattern =
                send->text() == QLatin1String("E") ? QStringLiteral(".") : QStringLiteral("-");
            const int serial = send->resultSerial();
            keys.send(QStringLiteral("keydown %1 keyup %1").arg(paddleOf(pattern)));
            ASSERT_TRUE(waitUntil(
                [&] {
                    return runner->selectedBlock() != 0 || runner->send() != send ||
                           send->resultSerial() > serial;
                },
                6000))
                << "the keyed item was not graded";
            if (runner->send() == send && runner->selectedBlock() == 0) {
                EXPECT_EQ(send->result(), tonikey::ui::SendPhaseModel::Result::Right);
            }
            ++sent;
            if (runner->celebrating())
                screenshot(window, "concluida");
            if (runner->advanceTimer().isActive()) {
                EXPECT_EQ(runner->dock()->status(), QStringLiteral("Indo para Lição 2…"));
                ASSERT_TRUE(waitUntil([&] { return runner->selectedBlock() == 1; }, 5000));
            }
        }
    }
    EXPECT_EQ(runner->selectedBlock(), 1);
    EXPECT_EQ(runner->phase(), EtapaModel::Phase::Conhecer);

    // What is stored, read through a connection of its own.
    auto storage = tonikey::state::SqliteStorage::open(database);
    ASSERT_TRUE(storage);
    QByteArray text;
    ASSERT_EQ(storage->read(QStringLiteral("cw.progress.v1"), text),
              tonikey::state::KeyValueStorage::ReadStatus::Found);
    const QJsonObject progress = QJsonDocument::fromJson(text).object();
    const QJsonObject items = progress["items"].toObject()["alfabeto"].toObject();
    for (const char *item : {"E", "T"}) {
        const QJsonObject stats = items[QLatin1String(item)].toObject();
        EXPECT_GE(stats["rx"].toInt(), 3) << item;
        EXPECT_GE(stats["tx"].toInt(), 2) << item;
        EXPECT_EQ(stats["rxMiss"].toInt(), 0) << item;
        const QJsonObject chars = progress["chars"].toObject()[QLatin1String(item)].toObject();
        EXPECT_EQ(chars["rxOk"].toInt(), stats["rx"].toInt()) << item;
        EXPECT_EQ(chars["txOk"].toInt(), stats["tx"].toInt()) << item;
    }
    EXPECT_EQ(progress["sessions"].toArray().size(), 1)
        << "the visit of \"ouvir\" with its answers";

    if (!answerToToneMs.empty())
        std::printf("answer to the next question's first tone: median %.0f ms, p90 %.0f ms over "
                    "%zu answers (900 ms of it is the pause before the next question)\n",
                    median(answerToToneMs), p90(answerToToneMs), answerToToneMs.size());
}

} // namespace
