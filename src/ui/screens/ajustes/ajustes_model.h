#pragma once

#include "state/settings_object.h"
#include "ui/shell/foreign_types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace tonikey::audio {
class AudioClient;
class TextPlayer;
} // namespace tonikey::audio

namespace tonikey::ui {

class AppSession;

// What the settings field for the callsign keeps of an edit: upper case, only A–Z, 0–9 and "/".
QString filterCallsignText(const QString &typed);

// From this much delay between a key and its sound, keying by ear starts to feel late.
inline constexpr double highKeyToSoundMs = 15;

// The advice under the sound path when its latency is high; empty when it is not.
QString soundPathHint(const QString &driver, double keyToSoundMs);

// The settings screen: the fields of the Settings record, the callsign and name being edited,
// the sound test, the return to the welcome and the erasing of everything.
class AjustesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tonikey::state::SettingsObject *settings READ settings CONSTANT)
    Q_PROPERTY(int volumePercent READ volumePercent WRITE setVolumePercent NOTIFY recordChanged)
    Q_PROPERTY(QString callsign READ callsign WRITE setCallsign NOTIFY callsignChanged)
    Q_PROPERTY(QString callsignAction READ callsignAction NOTIFY callsignChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool confirmingErase READ confirmingErase NOTIFY eraseChanged)
    Q_PROPERTY(QString eraseError READ eraseError NOTIFY eraseChanged)
    Q_PROPERTY(SoundPath soundPath READ soundPath NOTIFY soundPathChanged)
    Q_PROPERTY(QString soundDriver READ soundDriver NOTIFY soundPathChanged)
    Q_PROPERTY(int soundRate READ soundRate NOTIFY soundPathChanged)
    Q_PROPERTY(int soundBlockFrames READ soundBlockFrames NOTIFY soundPathChanged)
    Q_PROPERTY(int soundDeviceBufferFrames READ soundDeviceBufferFrames NOTIFY soundPathChanged)
    Q_PROPERTY(double keyToSoundMs READ keyToSoundMs NOTIFY soundPathChanged)
    Q_PROPERTY(QString soundPathHint READ soundPathHint NOTIFY soundPathChanged)

public:
    // The sound output as the settings show it: not opened yet (it opens on the first key or
    // play), open, or failed to open.
    enum class SoundPath { NotStarted, Running, Failed };
    Q_ENUM(SoundPath)

    explicit AjustesModel(QObject *parent = nullptr);
    explicit AjustesModel(AppSession &session, QObject *parent = nullptr);
    ~AjustesModel() override;

    state::SettingsObject *settings() const;

    // The volume as the slider shows it: the stored fraction as a whole percentage.
    int volumePercent() const;
    void setVolumePercent(int percent);

    QString callsign() const { return callsign_; }
    void setCallsign(const QString &typed);
    // The text of the save button beside the callsign field: "Salvar" for a new valid callsign,
    // "Ficar sem indicativo" for an emptied field, empty when there is nothing to save.
    QString callsignAction() const;
    Q_INVOKABLE void saveCallsign();

    QString name() const { return name_; }
    void setName(const QString &typed);
    // The name field lost focus: the trimmed text is stored.
    Q_INVOKABLE void commitName();

    bool playing() const;
    // "Testar som": PARIS at the listening speeds.
    Q_INVOKABLE void testSound();

    // "Rever boas-vindas": the welcome flow shows again; nothing is erased.
    Q_INVOKABLE void reviewWelcome();

    bool confirmingErase() const { return confirmingErase_; }
    QString eraseError() const { return eraseError_; }
    Q_INVOKABLE void askErase();
    Q_INVOKABLE void cancelErase();
    // "Sim, apagar tudo": every stored record but the installation identifier is removed and the
    // interface starts again in the welcome flow. False, with eraseError set, when the storage
    // refused.
    Q_INVOKABLE bool eraseEverything();

    SoundPath soundPath() const;
    QString soundDriver() const;
    int soundRate() const;
    int soundBlockFrames() const;
    int soundDeviceBufferFrames() const;
    double keyToSoundMs() const;
    QString soundPathHint() const;

signals:
    void recordChanged();
    void callsignChanged();
    void nameChanged();
    void playingChanged();
    void eraseChanged();
    void soundPathChanged();

private:
    QPointer<AppSession> session_;
    QString callsign_;
    QString name_;
    bool confirmingErase_ = false;
    QString eraseError_;
    std::unique_ptr<audio::TextPlayer> player_;
    QPointer<audio::AudioClient> audio_;
};

} // namespace tonikey::ui
