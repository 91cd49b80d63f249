// The cost of one answer in "ouvir": recordItem and recordChar set the progress, and every view
// model that follows it (the stage runner with its chips, pills, banner and automatic advance;
// the phase's goal panel; the sidebar's frame model) recomputes. Also counts how many of them
// recompute per outcome.
#include "state/key_value_storage.h"
#include "state/learner_state.h"
#include "ui/keyed/keying_services.h"
#include "ui/screens/etapa/etapa_model.h"
#include "ui/shell/app_session.h"
#include "ui/shell/frame_model.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace tonikey;

struct Screen {
    explicit Screen(const char *stageId) {
        learner = std::make_unique<state::LearnerState>(storage);
        session = std::make_unique<ui::AppSession>(*learner, nullptr, nullptr);
        keying = std::make_unique<ui::KeyingServices>(nullptr, nullptr, &learner->settings());
        session->navigate(QStringLiteral("etapa"), QString::fromLatin1(stageId));
        ui::TrailServices services;
        services.progress = &learner->progress();
        services.keying = keying.get();
        frame = std::make_unique<ui::FrameModel>(*session);
        runner = std::make_unique<ui::EtapaModel>(*session, services);
        runner->setPhase(ui::EtapaModel::Phase::Ouvir);
        QObject::connect(runner.get(), &ui::EtapaModel::changed, [this] { ++recomputed; });
        QObject::connect(frame.get(), &ui::FrameModel::entriesChanged, [this] { ++recomputed; });
    }
    state::MemoryStorage storage;
    std::unique_ptr<state::LearnerState> learner;
    std::unique_ptr<ui::AppSession> session;
    std::unique_ptr<ui::KeyingServices> keying;
    std::unique_ptr<ui::FrameModel> frame;
    std::unique_ptr<ui::EtapaModel> runner;
    int recomputed = 0;
};

void answer(benchmark::State &state, const char *stageId, int block) {
    Screen screen(stageId);
    screen.learner->settings().set([](state::Settings s) {
        s.unlockAll = true;
        return s;
    });
    screen.runner->selectBlock(block);
    screen.runner->setPhase(ui::EtapaModel::Phase::Ouvir);
    ui::HearPhaseModel *hear = screen.runner->hear();
    hear->start();
    QObject::connect(hear, &ui::HearPhaseModel::changed, [&screen] { ++screen.recomputed; });
    std::int64_t outcomes = 0;
    int recomputed = 0;
    for (auto _ : state) {
        screen.recomputed = 0;
        hear->choose(0); // the item and, for a single sign, the character: two records set
        recomputed += screen.recomputed;
        ++outcomes;
        state.PauseTiming();
        hear->next();
        state.ResumeTiming();
    }
    // Runner, frame and phase each recompute once per record set.
    state.counters["recomputes/outcome"] =
        benchmark::Counter(double(recomputed) / double(outcomes));
}

void LettersLessonSeven(benchmark::State &state) {
    answer(state, "alfabeto", 6);
}
void BonusLastLesson(benchmark::State &state) {
    answer(state, "abreviacoes", 19);
}
BENCHMARK(LettersLessonSeven)->Unit(benchmark::kMicrosecond);
BENCHMARK(BonusLastLesson)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
