#pragma once

#include "curriculum/catalogue.h"
#include "state/progress.h"
#include "state/settings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

class AppSession;

// "Boa madrugada" before 5, "Bom dia" before 12, "Boa tarde" before 18, else "Boa noite";
// followed by ", {name}" when there is a name.
QString trailGreeting(int hour, const QString &name);
// "zero" to "dez" (capitalised when asked), digits beyond ten.
QString countWord(qsizetype count, bool capital);
// The lead paragraph under the title, with the stages counted and the personal ones named.
QString trailLead(const QList<curriculum::Stage> &trail);
// A score as a whole percentage: "42%".
QString percentText(double score);

// One step of the path for a trail stage.
struct StageStep {
    enum class State { Done, Current, Open, Locked };
    int number = 0;
    QString id;
    State state = State::Open;
    double score = 0;
    QString status; // "Concluída", the percentage, or "Bloqueada"
    QString action; // "Revisar", "Continuar", "Começar"; empty when locked

    bool operator==(const StageStep &) const = default;
};
QList<StageStep> trailSteps(const QList<curriculum::Stage> &trail, const state::Progress &progress,
                            bool unlockAll);

// The big button of the top panel: absent once every stage is done.
struct StartAction {
    bool visible = false;
    QString label;
    QString stageId;
};
StartAction startAction(const QList<curriculum::Stage> &trail, const state::Progress &progress);

// The trail overview (home screen): greeting, lead, the learner's callsign in Morse, the start
// button, the trail ring and every step of the path.
class TrilhaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(QString lead READ lead NOTIFY changed)
    Q_PROPERTY(QVariantList glyphs READ glyphs NOTIFY changed)
    Q_PROPERTY(bool startVisible READ startVisible NOTIFY changed)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY changed)
    Q_PROPERTY(double score READ score NOTIFY changed)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    Q_PROPERTY(QVariantMap examStep READ examStep NOTIFY changed)
    Q_PROPERTY(QVariantMap bonusStep READ bonusStep NOTIFY changed)

public:
    explicit TrilhaModel(QObject *parent = nullptr);
    explicit TrilhaModel(AppSession &session, QObject *parent = nullptr);

    QString greeting() const { return greeting_; }
    QString lead() const { return lead_; }
    QVariantList glyphs() const { return glyphs_; }
    bool startVisible() const { return start_.visible; }
    QString startLabel() const { return start_.label; }
    double score() const { return score_; }
    QString scoreText() const { return percentText(score_); }
    QVariantList steps() const { return steps_; }
    QVariantMap examStep() const { return examStep_; }
    QVariantMap bonusStep() const { return bonusStep_; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void openStage(const QString &stageId);
    Q_INVOKABLE void openExam();
    Q_INVOKABLE void open(const QString &screen);

signals:
    void changed();

private:
    void refresh();

    QPointer<AppSession> session_;
    QString greeting_;
    QString lead_;
    QVariantList glyphs_;
    StartAction start_;
    double score_ = 0;
    QVariantList steps_;
    QVariantMap examStep_;
    QVariantMap bonusStep_;
    bool hasCertificate_ = false;
};

} // namespace tonikey::ui
