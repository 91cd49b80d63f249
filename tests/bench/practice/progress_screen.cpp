// The progress screen over a full record (500 history entries, statistics for all 41 characters,
// every stage started): the time from navigate() to the swap of the first frame that shows the
// screen, and what one change of the progress record costs the interface thread: the store's
// set() (the screen's models follow synchronously) and the polish and synchronisation of the
// frame that shows it, up to its swap.
#include "curriculum/catalogue.h"
#include "morse/morse.h"
#include "state/progress.h"
#include "support/bench_window.h"

#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

using namespace tonikey::bench;

namespace {

tonikey::state::Progress fullRecord() {
    using namespace tonikey;
    state::Progress progress;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < state::sessionLimit; ++i) {
        state::PracticeEntry entry;
        entry.date = state::practiceDate(now.addSecs(-600LL * (state::sessionLimit - i)));
        entry.kind = QString::fromLatin1(i % 2 ? "koch" : "transmissao");
        entry.detail = QStringLiteral("Lição %1").arg(1 + i % 40);
        entry.accuracy = 0.6 + 0.4 * ((i * 7) % 10) / 10.0;
        entry.wpm = 18;
        entry.chars = 75;
        entry.seconds = 180;
        progress = state::withPracticeEntry(progress, entry);
    }
    const QString all = morse::letterSet + morse::digitSet + morse::kochOrder;
    for (const QChar c : all) {
        state::CharStats &stats = progress.chars[QString(c)];
        stats.rxOk = 30;
        stats.rxTotal = 40;
        stats.txOk = 20;
        stats.txTotal = 25;
        stats.recent = {1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1};
    }
    for (const curriculum::Stage &stage : curriculum::buildTrail(u"PU2ABC", u"Ana")) {
        const auto items = curriculum::stageItems(stage);
        for (qsizetype i = 0; i < items.size(); i += 2)
            progress.items[stage.id][items[i].text] = {1, 1, 0, 0, {}};
    }
    return progress;
}
} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    BenchWindow bench(
        {{"cw.settings.v1", R"({"onboarded":true,"myCall":"PU2ABC","name":"Ana","kochLesson":12})"},
         {"cw.progress.v1", fullRecord().toJson()},
         {"cw.route", R"({"screen":"trilha"})"}},
        "dummy");
    QQuickWindow *window = bench.open("progress_screen");
    if (!window)
        return 1;
    auto &runtime = bench.runtime();
    runFor(1500);

    FrameStamps frames(window);

    std::vector<double> toFirstFrame;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point begin = Clock::now();
        frames.arm();
        runtime.session().navigate(QStringLiteral("progresso"));
        if (frames.waitForSwap())
            toFirstFrame.push_back(msBetween(begin, frames.swapped()));
        runFor(700);
        runtime.session().navigate(QStringLiteral("trilha"));
        runFor(700);
    }

    auto &store = runtime.session().progressStore();
    // The same change with the trail overview shown: what the storage and the rest of the frame
    // cost without the progress screen.
    std::vector<double> baseline;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point begin = Clock::now();
        tonikey::state::recordChar(store, QStringLiteral("K"), true, tonikey::state::Direction::Rx);
        baseline.push_back(msBetween(begin, Clock::now()));
        runFor(100);
    }
    runtime.session().navigate(QStringLiteral("progresso"));
    runFor(1500);
    std::vector<double> setCost, syncCost, toSwap;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point begin = Clock::now();
        frames.arm();
        tonikey::state::recordChar(store, QString(QLatin1Char(char('A' + i % 26))), i % 3 != 0,
                                   tonikey::state::Direction::Rx);
        const Clock::time_point afterSet = Clock::now();
        if (frames.waitForSwap()) {
            setCost.push_back(msBetween(begin, afterSet));
            syncCost.push_back(msBetween(frames.syncStart(), frames.syncEnd()));
            toSwap.push_back(msBetween(begin, frames.swapped()));
        }
        runFor(300);
    }
    std::printf("progress screen, 500 entries and 41 characters, %d rounds\n", rounds);
    std::printf("  navigate to first frame swapped: median %.1f ms, p90 %.1f ms, max %.1f ms\n",
                quantile(toFirstFrame, 0.5), quantile(toFirstFrame, 0.9),
                quantile(toFirstFrame, 1.0));
    std::printf("  one progress change: set() with the models' update median %.2f ms (max %.2f), "
                "frame synchronisation median %.2f ms, change to swapped frame median %.1f ms\n",
                quantile(setCost, 0.5), quantile(setCost, 1.0), quantile(syncCost, 0.5),
                quantile(toSwap, 0.5));
    std::printf("  the same set() with the trail overview shown instead: median %.2f ms\n",
                quantile(baseline, 0.5));
    return 0;
}
