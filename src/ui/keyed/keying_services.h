#pragma once

#include "audio/audio_client.h"
#include "audio/text_player.h"
#include "audio/tone_timeline.h"
#include "base/listener_list.h"
#include "state/settings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

namespace tonikey::ui {

// What keying views need from the application: the audio client, the shared tone timeline and the
// learner's settings. The application makes one and provides it before loading any view; view
// models created by QML take the provided one. Any part may be missing (tests, the screens tool):
// views then show and type but hear and key nothing.
class KeyingServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double keyerWpm READ keyerWpm NOTIFY settingsChanged)
    Q_PROPERTY(double charGapUnits READ charGapUnits NOTIFY settingsChanged)
    Q_PROPERTY(QString dotKeyLabel READ dotKeyLabel NOTIFY settingsChanged)
    Q_PROPERTY(QString dashKeyLabel READ dashKeyLabel NOTIFY settingsChanged)
    Q_PROPERTY(QString myCall READ myCall NOTIFY settingsChanged)

public:
    KeyingServices(audio::AudioClient *audio, audio::ToneTimeline *timeline,
                   state::SettingsStore *settings, QObject *parent = nullptr);

    // The instance QML's KeyingServices and QML-created view models use; the caller keeps
    // ownership. Without one, QML gets an empty instance.
    static void provide(KeyingServices *services);
    static KeyingServices *provided();
    static KeyingServices *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    audio::AudioClient *audio() const { return audio_; }
    audio::ToneTimeline *timeline() const { return timeline_; }
    state::SettingsStore *settingsStore() const { return settings_; }

    // The current record, or the defaults without a store.
    const state::Settings &settings() const;
    // Written through at once; ignored without a store.
    void updateSettings(const std::function<void(state::Settings &)> &change);
    audio::ListeningSpeedsReader listeningSpeeds() const;

    double keyerWpm() const { return settings().keyerWpm; }
    double charGapUnits() const { return settings().charGapUnits; }
    QString dotKeyLabel() const;
    QString dashKeyLabel() const;
    QString myCall() const { return settings().myCall; }

signals:
    void settingsChanged();

private:
    QPointer<audio::AudioClient> audio_;
    QPointer<audio::ToneTimeline> timeline_;
    state::SettingsStore *settings_ = nullptr;
    base::Subscription subscription_;
};

} // namespace tonikey::ui
