/*
 * Joins the learner's records to the views. The session owns the exam and route stores, built on
 * the learner's storage, and turns changes in the stores and the timeline into Qt signals. QML
 * gets it from create(), which relies on current() to choose between the provided session and a
 * standalone one.
 */
#include "ui/shell/app_session.h"

#include "audio/tone_timeline.h"
#include "keying/paddles.h"
#include "state/persistent_storage.h"

#include <QJSEngine>
#include <tonikey/buildconfig.h>

namespace tonikey::ui {

namespace {

// A guarded pointer: it clears itself when the session is destroyed, and current() then falls back
// to the standalone one.
QPointer<AppSession> providedSession;

// The session of a run without the application: its own storage, records and paddles.
struct StandaloneSession {
    // The order of these members matters: each is built from those above it and destroyed before
    // them.
    state::MemoryStorage storage;
    state::LearnerState learner{storage};
    keying::Paddles paddles{[](char, bool) {}};
    AppSession session{learner, &paddles, nullptr};
};

} // namespace

AppSession::AppSession(state::LearnerState &learner, keying::Paddles *paddles,
                       audio::ToneTimeline *timeline, QObject *parent)
    : QObject(parent), learner_(learner), paddles_(paddles), timeline_(timeline),
      exam_(state::makeExamStore(learner.storage())),
      route_(state::makeRouteStore(learner.storage())), settingsObject_(learner.settings()) {
    const auto records = [this] { emit recordsChanged(); };
    settingsSubscription_ = learner_.settings().subscribe(records);
    progressSubscription_ = learner_.progress().subscribe(records);
    examSubscription_ = exam_->subscribe(records);
    routeSubscription_ = route_->subscribe([this] { emit routeChanged(); });
    if (timeline_)
        connect(timeline_, &audio::ToneTimeline::toneChanged, this, &AppSession::toneChanged);
}

void AppSession::provide(AppSession *session) {
    providedSession = session;
}

AppSession *AppSession::provided() {
    return providedSession;
}

AppSession &AppSession::current() {
    if (providedSession)
        return *providedSession;
    static StandaloneSession *standalone = new StandaloneSession; // lives for the whole run
    return standalone->session;
}

AppSession *AppSession::create(QQmlEngine *, QJSEngine *) {
    AppSession *session = &current();
    // Without this the QML engine could take ownership of the singleton and delete an object that
    // C++ still holds.
    QJSEngine::setObjectOwnership(session, QJSEngine::CppOwnership);
    return session;
}

bool AppSession::toneOn() const {
    return timeline_ && timeline_->toneActive();
}

QString AppSession::version() {
    return QStringLiteral("v") + QString::fromUtf8(build::version);
}

void AppSession::navigate(const QString &screen, const QString &stageId) {
    state::Route next;
    next.screen = screen;
    if (screen == QLatin1StringView("etapa"))
        next.stageId = stageId;
    route_->set(std::move(next));
    emit scrollToTop();
}

void AppSession::reload() {
    // Both stores are reloaded before rebuilt() goes out, so views built in answer to it read the
    // new values.
    exam_->reload();
    route_->reload();
    emit rebuilt();
}

} // namespace tonikey::ui
