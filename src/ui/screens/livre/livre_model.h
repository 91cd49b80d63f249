#pragma once

#include "ui/keyed/live_decoder.h"
#include "ui/screens/livre/teleprinter_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace tonikey::audio {
class TextPlayer;
}

namespace tonikey::ui {

class KeyingServices;

// The free keying workbench: whatever is keyed (or typed in its field) becomes a teleprinter
// text that can be measured and played back. Nothing is graded or recorded; only the two keying
// sliders change the learner's settings.
class LivreModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tonikey::ui::LiveDecoder *decoder READ decoder CONSTANT)
    Q_PROPERTY(tonikey::ui::TeleprinterModel *teleprinter READ teleprinter CONSTANT)
    Q_PROPERTY(int freshIndex READ freshIndex NOTIFY freshIndexChanged)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY textChanged)
    Q_PROPERTY(QString pending READ pending NOTIFY textChanged)
    Q_PROPERTY(bool showPlaceholder READ showPlaceholder NOTIFY textChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY settingsChanged)
    Q_PROPERTY(int characters READ characters NOTIFY textChanged)
    Q_PROPERTY(int unreadable READ unreadable NOTIFY textChanged)
    Q_PROPERTY(QString rhythm READ rhythm NOTIFY statsChanged)
    Q_PROPERTY(bool typeBarFocused READ typeBarFocused WRITE setTypeBarFocused NOTIFY letterChanged)
    Q_PROPERTY(QString letterHeading READ letterHeading NOTIFY letterChanged)
    Q_PROPERTY(QString letterPattern READ letterPattern NOTIFY letterChanged)
    Q_PROPERTY(QString letterCaption READ letterCaption NOTIFY letterChanged)
    Q_PROPERTY(int letterSerial READ letterSerial NOTIFY letterChanged)
    Q_PROPERTY(bool looping READ looping NOTIFY playbackChanged)
    Q_PROPERTY(bool hearing READ hearing NOTIFY playbackChanged)
    Q_PROPERTY(bool canHear READ canHear NOTIFY playbackChanged)
    Q_PROPERTY(bool canLoop READ canLoop NOTIFY playbackChanged)
    Q_PROPERTY(double keyerWpm READ keyerWpm NOTIFY settingsChanged)
    Q_PROPERTY(double charGapUnits READ charGapUnits NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList suggestions READ suggestions CONSTANT)

public:
    // What a key press in the typing field comes to.
    enum KeyOutcome { LeaveToPlatform, Handled, LeaveField };
    Q_ENUM(KeyOutcome)

    static constexpr int clockIntervalMs = 1000;
    static constexpr double loopSilenceMs = 3000;

    explicit LivreModel(QObject *parent = nullptr);
    LivreModel(KeyingServices *services, QObject *parent);
    ~LivreModel() override;

    LiveDecoder *decoder() const { return decoder_; }
    TeleprinterModel *teleprinter() const { return teleprinter_; }
    // The entry that has just joined the output and pops in; -1 when the last change added none.
    int freshIndex() const { return freshIndex_; }
    int entryCount() const { return decoder_->count(); }
    QString pending() const { return decoder_->pending(); }
    bool showPlaceholder() const { return decoder_->count() == 0 && decoder_->pending().isEmpty(); }
    QString placeholder() const;
    int characters() const;
    int unreadable() const;
    // Words per minute of five keyed characters since the first keyed entry; "—" until more
    // than four characters were keyed.
    QString rhythm() const;

    bool typeBarFocused() const { return typeBarFocused_; }
    void setTypeBarFocused(bool focused);
    QString letterHeading() const;
    QString letterPattern() const;
    QString letterCaption() const;
    int letterSerial() const { return letterSerial_; }

    bool looping() const { return looping_; }
    bool hearing() const;
    bool canHear() const;
    bool canLoop() const;

    double keyerWpm() const;
    double charGapUnits() const;
    QVariantList suggestions() const;

    // "Ouvir o que enviei": the whole text at the keyer speed, or stops that playback.
    Q_INVOKABLE void hear();
    // "Tocar em loop" and "Parar loop".
    Q_INVOKABLE void toggleLoop();
    // "Limpar": stops every playback, empties the text and forgets when keying began.
    Q_INVOKABLE void clear();
    Q_INVOKABLE void playEntry(int index);
    Q_INVOKABLE KeyOutcome typeKey(int key, int modifiers, const QString &text);
    // Text that reached the field by other means (paste, composition, dictation).
    Q_INVOKABLE void typeText(const QString &text);
    Q_INVOKABLE void setKeyerWpm(double wpm);
    Q_INVOKABLE void setCharGapUnits(double units);

    QTimer &clockTimer() { return clockTimer_; }
    QTimer &loopPause() { return loopPause_; }
    audio::TextPlayer *player() const { return player_.get(); }
    // Milliseconds of a monotonic clock; tests move time by hand.
    void setClock(std::function<double()> nowMs);

signals:
    void textChanged();
    void freshIndexChanged();
    void statsChanged();
    void letterChanged();
    void playbackChanged();
    void settingsChanged();

private:
    void onEntry();
    void onDecoderChanged();
    void startPass();
    void onPlayEnded();
    void stopLoop();
    void play(const QString &text, double wpm = 0);
    QString textWithoutUnreadable() const;
    double now() const;
    std::optional<audio::DecodedEntry> shownTyped() const;

    QPointer<KeyingServices> services_;
    LiveDecoder *decoder_;
    TeleprinterModel *teleprinter_;
    std::unique_ptr<audio::TextPlayer> player_;
    std::function<double()> clock_;
    std::optional<double> startMs_;
    double clockMs_ = 0;
    QTimer clockTimer_;
    QTimer loopPause_;
    bool looping_ = false;
    bool passPlaying_ = false;
    bool hearing_ = false;
    bool typeBarFocused_ = false;
    int letterSerial_ = 0;
    int freshIndex_ = -1;
    QString lastLetterKey_;
};

} // namespace tonikey::ui
