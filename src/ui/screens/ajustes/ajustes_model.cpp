/*
 * Backs a settings screen: it holds the callsign and name while they are edited, passes accepted
 * values to the session's settings object, and reports on the sound output. Typed text stays in
 * the model until saveCallsign() or commitName() stores it, while the volume is stored at once.
 * The session and the audio client are held by pointers that can become null, so the getters fall
 * back to neutral values. The sound test exists only when the keying services provide audio.
 */
#include "ui/screens/ajustes/ajustes_model.h"

#include "audio/audio_client.h"
#include "audio/text_player.h"
#include "curriculum/catalogue.h"
#include "ui/keyed/keying_services.h"
#include "ui/shell/app_session.h"

#include <cmath>

namespace tonikey::ui {

QString filterCallsignText(const QString &typed) {
    QString kept;
    // Upper case comes first, so that lower-case letters pass the filter: "py2-abc" becomes
    // "PY2ABC".
    for (const QChar c : typed.toUpper()) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/')
            kept += c;
    }
    return kept;
}

QString soundPathHint(const QString &driver, double keyToSoundMs) {
    // Exactly 15 ms gives no advice. Written as a negated comparison, the test also returns empty
    // for a delay that is not a number.
    if (!(keyToSoundMs > highKeyToSoundMs))
        return {};
    if (driver == QLatin1String("pulseaudio"))
        return QStringLiteral(
            "Latência alta: o som passa pelo PulseAudio, que segura mais áudio antes de tocar. "
            "Com um servidor PipeWire ativo, o Tonikey usa o caminho direto dele e a latência "
            "cai.");
    return QStringLiteral("Latência alta: a saída de som segura mais áudio antes de tocar. "
                          "Feche outros programas de áudio ou escolha outra saída no sistema.");
}

AjustesModel::AjustesModel(QObject *parent) : AjustesModel(AppSession::current(), parent) {}

// The edited texts start from the stored record. Later changes to the record only raise signals
// and do not overwrite what is being typed.
AjustesModel::AjustesModel(AppSession &session, QObject *parent)
    : QObject(parent), session_(&session), callsign_(session.settings().myCall),
      name_(session.settings().name) {
    connect(session.settingsObject(), &state::SettingsObject::changed, this, [this] {
        emit recordChanged();
        // The stored callsign moved: whether there is something to save may have changed.
        emit callsignChanged();
    });
    // Without services or audio, audio_ and player_ stay null; the sound getters then report
    // nothing and testSound() does nothing.
    if (KeyingServices *services = KeyingServices::provided(); services && services->audio()) {
        audio_ = services->audio();
        connect(audio_, &audio::AudioClient::runningChanged, this, &AjustesModel::soundPathChanged);
        connect(audio_, &audio::AudioClient::soundPathChanged, this,
                &AjustesModel::soundPathChanged);
        player_ =
            std::make_unique<audio::TextPlayer>(*services->audio(), services->listeningSpeeds());
        connect(player_.get(), &audio::TextPlayer::playingChanged, this,
                &AjustesModel::playingChanged);
    }
}

AjustesModel::~AjustesModel() = default;

AjustesModel::SoundPath AjustesModel::soundPath() const {
    // A client that is neither running nor failed has simply not been opened yet, which is not
    // shown as an error.
    if (!audio_ || (!audio_->running() && !audio_->startFailed()))
        return SoundPath::NotStarted;
    return audio_->running() ? SoundPath::Running : SoundPath::Failed;
}

QString AjustesModel::soundDriver() const {
    return audio_ ? audio_->driver() : QString();
}

int AjustesModel::soundRate() const {
    return audio_ ? audio_->sampleRate() : 0;
}

int AjustesModel::soundBlockFrames() const {
    return audio_ ? audio_->bufferFrames() : 0;
}

int AjustesModel::soundDeviceBufferFrames() const {
    return audio_ ? audio_->deviceBufferFrames() : 0;
}

double AjustesModel::keyToSoundMs() const {
    return audio_ ? audio_->keyToSoundMs() : 0;
}

QString AjustesModel::soundPathHint() const {
    // The delay only counts while the output is open, so no advice is given before it starts or
    // after it fails.
    return soundPath() == SoundPath::Running ? ui::soundPathHint(soundDriver(), keyToSoundMs())
                                             : QString();
}

state::SettingsObject *AjustesModel::settings() const {
    return session_ ? session_->settingsObject() : nullptr;
}

int AjustesModel::volumePercent() const {
    // Rounded and not truncated, because a stored 0.29 times 100 comes out just under 29 and would
    // show as 28.
    return session_ ? static_cast<int>(std::lround(session_->settings().volume * 100)) : 0;
}

void AjustesModel::setVolumePercent(int percent) {
    // Out-of-range input is limited first, so 130 stores 1.0. The divisor is a double to keep the
    // fraction: 55 stores 0.55.
    if (session_)
        session_->settingsObject()->setVolume(std::clamp(percent, 0, 100) / 100.0);
}

void AjustesModel::setCallsign(const QString &typed) {
    // Emitted even when the filter kept the same text, so a field showing the raw keystroke is
    // set back.
    callsign_ = filterCallsignText(typed);
    emit callsignChanged();
}

QString AjustesModel::callsignAction() const {
    if (!session_ || callsign_ == session_->settings().myCall)
        return {};
    // Clearing the field is a valid change of its own, so it is tested before the callsign check.
    if (callsign_.isEmpty())
        return QStringLiteral("Ficar sem indicativo");
    if (curriculum::isCallsign(callsign_))
        return QStringLiteral("Salvar");
    return {};
}

void AjustesModel::saveCallsign() {
    // The button text doubles as the permission to save: it is empty without a session, for an
    // unchanged callsign and for an invalid one.
    if (!callsignAction().isEmpty())
        session_->settingsObject()->setMyCall(callsign_);
}

void AjustesModel::setName(const QString &typed) {
    // An unchanged text raises no signal, unlike in setCallsign(), because nothing is filtered
    // here and the field already shows it.
    if (typed == name_)
        return;
    name_ = typed;
    emit nameChanged();
}

void AjustesModel::commitName() {
    if (session_)
        session_->settingsObject()->setName(name_.trimmed());
}

bool AjustesModel::playing() const {
    return player_ && player_->playing();
}

void AjustesModel::testSound() {
    if (player_)
        player_->play(QStringLiteral("PARIS"));
}

void AjustesModel::reviewWelcome() {
    if (session_)
        session_->settingsObject()->setOnboarded(false);
}

void AjustesModel::askErase() {
    confirmingErase_ = true;
    // An error from an earlier attempt must not appear beside a new question.
    eraseError_.clear();
    emit eraseChanged();
}

void AjustesModel::cancelErase() {
    confirmingErase_ = false;
    eraseError_.clear();
    emit eraseChanged();
}

bool AjustesModel::eraseEverything() {
    if (!session_)
        return false;
    // The sound test is stopped before the data goes; it stays stopped even if the erasing is
    // refused.
    if (player_)
        player_->stop();
    // On refusal confirmingErase_ is left set, so the question stays open together with the error
    // and can be answered again.
    if (!session_->learner().resetEverything()) {
        eraseError_ = QStringLiteral("Não foi possível apagar os dados. Tente de novo.");
        emit eraseChanged();
        return false;
    }
    // The session rebuilds the interface from here on; this screen goes with it.
    return true;
}

} // namespace tonikey::ui
