#include "ui/shell/online_session.h"

#include "ui/shell/app_session.h"

#include <QJSEngine>

namespace tonikey::ui {

namespace {

QPointer<OnlineSession> providedSession;

struct Standalone {
    state::MemoryStorage sessionArea;
    services::OnlineServices services{
        {AppSession::current().settingsStore(), AppSession::current().progressStore(),
         AppSession::current().examStore(), AppSession::current().learner().storage(), sessionArea},
        services::ServiceClient::defaultBaseUrl(),
        false};
    OnlineSession session{services};
};

} // namespace

OnlineSession::OnlineSession(services::OnlineServices &s, QObject *parent)
    : QObject(parent), services_(&s) {
    connect(&s.survey(), &services::Survey::openChanged, this, &OnlineSession::surveyOpenChanged);
    connect(&s.ranking(), &services::RankingSync::cacheChanged, this,
            &OnlineSession::rankingChanged);
}

void OnlineSession::provide(services::OnlineServices *s) {
    delete providedSession.data();
    providedSession = s ? new OnlineSession(*s, s) : nullptr;
}

OnlineSession &OnlineSession::current() {
    if (providedSession)
        return *providedSession;
    static Standalone *standalone = new Standalone; // lives for the whole run
    return standalone->session;
}

OnlineSession *OnlineSession::create(QQmlEngine *, QJSEngine *) {
    OnlineSession *session = &current();
    QJSEngine::setObjectOwnership(session, QJSEngine::CppOwnership);
    return session;
}

} // namespace tonikey::ui
