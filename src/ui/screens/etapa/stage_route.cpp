/*
 * Resolves the session's route against the trail built from the learner's callsign and name, and
 * prepares the header line and timer that stage screens need.
 */
#include "ui/screens/etapa/stage_route.h"

#include "ui/shell/app_session.h"
#include "ui/shell/frame_logic.h"

namespace tonikey::ui {

StageRoute StageRoute::of(AppSession &session, bool personal) {
    const state::Settings &settings = session.settings();
    const ScreenChoice choice = chooseScreen(
        session.route(), curriculum::buildTrail(settings.myCall, settings.name), false);
    // A different screen, a missing stage or the wrong kind of stage all give the same empty
    // route.
    if (choice.screen != QLatin1String("etapa") || !choice.stage || choice.personal != personal)
        return {};
    return {choice.stage, choice.next, choice.number};
}

QString StageRoute::eyebrow() const {
    if (!stage)
        return {};
    // Tested first because the bonus stage has no trail number to show.
    if (stage->bonus)
        return QStringLiteral("Bônus · ") + stage->title;
    return QStringLiteral("Etapa %1 · %2").arg(number).arg(stage->title);
}

void prepareAdvanceTimer(QTimer &timer, int delayMs) {
    timer.setSingleShot(true);
    timer.setInterval(delayMs);
}

} // namespace tonikey::ui
