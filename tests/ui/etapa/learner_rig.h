#pragma once

// A learner on real records in memory storage for the stage views: settings, progress, the
// session and keying services without audio, and a scripted chance.

#include "state/key_value_storage.h"
#include "state/learner_state.h"
#include "state/mastery.h"
#include "support/keying_rig.h"
#include "ui/keyed/keying_services.h"
#include "ui/shell/app_session.h"
#include "ui/trail/trail_services.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace tonikey::ui::test {

// Cycles through `draws`; tests pick the draws that steer each choice.
inline state::RandomSource scripted(QList<double> draws) {
    auto next = std::make_shared<qsizetype>(0);
    return [draws = std::move(draws), next] { return draws[(*next)++ % draws.size()]; };
}

// Phases replaced by the runner go away on the next turn of the event loop.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct LearnerRig {
    explicit LearnerRig(const QString &stageId = QStringLiteral("alfabeto")) {
        learner = std::make_unique<state::LearnerState>(storage);
        session = std::make_unique<AppSession>(*learner, nullptr, nullptr);
        keying = std::make_unique<KeyingServices>(nullptr, nullptr, &learner->settings());
        session->navigate(QStringLiteral("etapa"), stageId);
    }
    TrailServices services(state::RandomSource random = state::systemRandom()) {
        TrailServices s;
        s.progress = &learner->progress();
        s.keying = keying.get();
        s.random = std::move(random);
        s.elapsedMs = [this] { return clockMs; };
        return s;
    }
    void settings(const std::function<void(state::Settings &)> &change) {
        state::updateSettings(learner->settings(), change);
    }
    // Sets the counters of items of `stage` in one change.
    void counts(const curriculum::Stage &stage, const QList<curriculum::Item> &items, int rx,
                int tx) {
        state::Progress progress = learner->progress().value();
        for (const curriculum::Item &item : items)
            progress.items[stage.id][item.text] = {rx, tx, 0, 0, {}};
        learner->progress().set(progress);
    }
    void completeBlock(const curriculum::Stage &stage, qsizetype block) {
        counts(stage, stage.blocks[block].items, stage.goal.rx, stage.goal.tx);
    }
    void completeStage(const curriculum::Stage &stage) {
        counts(stage, curriculum::stageItems(stage), stage.goal.rx, stage.goal.tx);
    }
    const state::Progress &progress() const { return learner->progress().value(); }

    state::MemoryStorage storage;
    std::unique_ptr<state::LearnerState> learner;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<KeyingServices> keying;
    qint64 clockMs = 0;
};

} // namespace tonikey::ui::test
