#pragma once

#include "audio/tone_timeline.h"
#include "base/listener_list.h"
#include "keying/paddles.h"
#include "state/exam_record.h"
#include "state/learner_state.h"
#include "state/persistent_storage.h"
#include "state/route.h"
#include "state/settings_object.h"
#include "ui/shell/foreign_types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tonikey::ui {

// What the frame and its screens read and change: the learner's records (settings, progress, the
// exam record and the Route), the paddle state and the sidetone state. The application makes one
// over its services and provides it before loading any view; without one, QML gets a session of
// its own on storage that lives only as long as the run.
class AppSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tonikey::state::SettingsObject *settings READ settingsObject CONSTANT)
    Q_PROPERTY(tonikey::keying::Paddles *paddles READ paddles CONSTANT)
    Q_PROPERTY(bool toneOn READ toneOn NOTIFY toneChanged)
    Q_PROPERTY(QString screen READ screen NOTIFY routeChanged)
    Q_PROPERTY(QString stageId READ stageId NOTIFY routeChanged)
    Q_PROPERTY(bool onboarded READ onboarded NOTIFY recordsChanged)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    // `learner` must outlive the session; `paddles` and `timeline` may be missing.
    AppSession(state::LearnerState &learner, keying::Paddles *paddles,
               audio::ToneTimeline *timeline, QObject *parent = nullptr);

    static void provide(AppSession *session);
    static AppSession *provided();
    static AppSession *create(QQmlEngine *engine, QJSEngine *scriptEngine);
    // The provided session, or else one made on first use for views built without the
    // application (tests, the screens tool) and kept for the rest of the run.
    static AppSession &current();

    state::LearnerState &learner() { return learner_; }
    state::SettingsStore &settingsStore() { return learner_.settings(); }
    state::ProgressStore &progressStore() { return learner_.progress(); }
    state::ExamStore &examStore() { return *exam_; }
    state::RouteStore &routeStore() { return *route_; }
    const state::Settings &settings() const { return learner_.settings().value(); }
    const state::Progress &progress() const { return learner_.progress().value(); }
    const state::ExamRecord &exam() const { return exam_->value(); }
    const state::Route &route() const { return route_->value(); }
    keying::Paddles *paddles() const { return paddles_; }
    // The learner's storage file when the records live in one (the application's run), so that
    // the frame can tell when it refuses to keep them.
    state::PersistentStorage *storage() const { return storage_; }
    void setStorage(state::PersistentStorage *storage) { storage_ = storage; }
    audio::ToneTimeline *timeline() const { return timeline_; }

    state::SettingsObject *settingsObject() { return &settingsObject_; }
    bool toneOn() const;
    QString screen() const { return route().screen; }
    QString stageId() const { return route().stageId; }
    bool onboarded() const { return settings().onboarded; }
    // The application version as the learner reads it: "v0.7.1".
    static QString version();

    // Replaces the Route whole (a stage id only goes with "etapa"), stores it, then asks the
    // content region to show its top.
    Q_INVOKABLE void navigate(const QString &screen, const QString &stageId = QString());

    // After the full reset erased the storage: every record is loaded anew and the views are to
    // be built again as on a first start.
    Q_INVOKABLE void reload();

signals:
    void toneChanged();
    void routeChanged();
    // Settings, progress or the exam record changed.
    void recordsChanged();
    // Emitted by navigate() once the new Route is stored and announced.
    void scrollToTop();
    void rebuilt();

private:
    state::LearnerState &learner_;
    QPointer<keying::Paddles> paddles_;
    QPointer<audio::ToneTimeline> timeline_;
    QPointer<state::PersistentStorage> storage_;
    std::unique_ptr<state::ExamStore> exam_;
    std::unique_ptr<state::RouteStore> route_;
    state::SettingsObject settingsObject_;
    base::Subscription settingsSubscription_;
    base::Subscription progressSubscription_;
    base::Subscription examSubscription_;
    base::Subscription routeSubscription_;
};

} // namespace tonikey::ui
