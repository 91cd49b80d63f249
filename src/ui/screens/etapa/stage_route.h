#pragma once

#include "curriculum/catalogue.h"

#include <QString>
#include <QTimer>
#include <optional>

namespace tonikey::ui {

class AppSession;

// The stage a stage screen shows, as the session's route names it, with what its header needs.
struct StageRoute {
    std::optional<curriculum::Stage> stage;
    std::optional<curriculum::Stage> next; // the stage after it in the learner's list
    int number = 0;                        // its number on the trail, 0 for the bonus stage

    // The route's stage when it is of the kind asked (a personal stage or a trail one), else
    // none.
    static StageRoute of(AppSession &session, bool personal);

    // "Etapa 3 · As letras", or "Bônus · …" for the bonus stage; empty without a stage.
    QString eyebrow() const;
};

// The timer of the automatic move after a goal: one shot, `delayMs` long.
void prepareAdvanceTimer(QTimer &timer, int delayMs);

} // namespace tonikey::ui
