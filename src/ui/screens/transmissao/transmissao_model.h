#pragma once

#include "state/random_source.h"
#include "state/sending_sources.h"
#include "ui/shell/save_status.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace tonikey::audio {
class TextPlayer;
}

namespace tonikey::ui {

class AppSession;
class KeyingServices;

// Sending practice: a text from one of nine sources to key with the paddle. The keyed-text
// exercise judges each character; each finished text counts into the transmit statistics, an
// error-free one is replaced by the next, and every tenth finished text of a visit is logged.
class TransmissaoModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Source source READ source NOTIFY sourceChanged)
    Q_PROPERTY(QStringList sourceLabels READ sourceLabels CONSTANT)
    Q_PROPERTY(bool ownTextShown READ ownTextShown NOTIFY sourceChanged)
    Q_PROPERTY(QString ownText READ ownText WRITE setOwnText NOTIFY ownTextChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool showCode READ showCode WRITE setShowCode NOTIFY showCodeChanged)
    Q_PROPERTY(QString accuracyText READ accuracyText NOTIFY countsChanged)
    Q_PROPERTY(QString accuracyUnit READ accuracyUnit NOTIFY countsChanged)
    Q_PROPERTY(int perfect READ perfect NOTIFY countsChanged)
    Q_PROPERTY(QString perfectUnit READ perfectUnit NOTIFY countsChanged)
    Q_PROPERTY(double keyerWpm READ keyerWpm NOTIFY settingsChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(tonikey::ui::SaveStatus *saving READ saving CONSTANT)

public:
    // In the order of the source buttons.
    enum Source { Radio, Indicativos, Qso, Portugues, Ingles, Koch, Letras, Numeros, Livre };
    Q_ENUM(Source)

    static constexpr int textsPerRecord = 10;

    explicit TransmissaoModel(QObject *parent = nullptr);
    TransmissaoModel(AppSession &session, KeyingServices *services,
                     state::RandomSource random = state::systemRandom(), QObject *parent = nullptr);
    ~TransmissaoModel() override;

    Source source() const { return source_; }
    QStringList sourceLabels() const;
    bool ownTextShown() const { return source_ == Livre; }
    QString ownText() const { return ownText_; }
    // Every edit is upper-cased.
    void setOwnText(const QString &text);
    QString text() const { return text_; }
    bool showCode() const { return showCode_; }
    void setShowCode(bool on);
    QString accuracyText() const;
    QString accuracyUnit() const;
    int perfect() const { return perfect_; }
    QString perfectUnit() const;
    double keyerWpm() const;
    bool playing() const;
    SaveStatus *saving() { return &saving_; }
    int finished() const { return finished_; }

    Q_INVOKABLE void selectSource(int source);
    // "Usar texto".
    Q_INVOKABLE void useOwnText();
    // "Pular": another text of the source; nothing is counted.
    Q_INVOKABLE void skip();
    // "Ouvir modelo": the text at the keyer's speed, as correct keying sounds.
    Q_INVOKABLE void playModel();
    // The exercise's report of a finished text.
    Q_INVOKABLE void textFinished(bool ok, const QStringList &sent, const QStringList &expected);

    void setClock(std::function<QDateTime()> now);
    audio::TextPlayer *player() const { return player_.get(); }

signals:
    void sourceChanged();
    void ownTextChanged();
    void textChanged();
    void showCodeChanged();
    void countsChanged();
    void settingsChanged();
    void playingChanged();

private:
    void produce();
    QDateTime now() const;

    QPointer<AppSession> session_;
    QPointer<KeyingServices> services_;
    std::unique_ptr<audio::TextPlayer> player_;
    state::RandomSource random_;
    std::function<QDateTime()> clock_;
    Source source_ = Radio;
    QString ownText_;
    QString text_;
    bool showCode_ = true;
    int perfect_ = 0;
    int finished_ = 0;
    int expectedChars_ = 0;
    int rightChars_ = 0;
    int recordExpected_ = 0;
    int recordRight_ = 0;
    QDateTime recordStart_;
    SaveStatus saving_{this};
};

} // namespace tonikey::ui
