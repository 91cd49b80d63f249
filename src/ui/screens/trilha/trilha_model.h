#pragma once

#include "curriculum/catalogue.h"
#include "state/progress.h"
#include "state/settings.h"
#include "ui/models/value_list_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>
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

// Where a step of the path stands, by name for the views: TrailStepState.Done and so on.
namespace TrailStepState {
Q_NAMESPACE
QML_ELEMENT
enum class State { Done, Current, Open, Locked };
Q_ENUM_NS(State)
} // namespace TrailStepState

// One step of the path for a trail stage.
struct StageStep {
    using State = TrailStepState::State;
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

// A step of the path as its card shows it: a trail stage, the exam (no id, title or score) or the
// bonus stage.
struct TrailStepRow {
    Q_GADGET
    QML_VALUE_TYPE(trailStep)
    Q_PROPERTY(int number MEMBER number)
    Q_PROPERTY(QString id MEMBER id)
    // A TrailStepState value (an int: compiled bindings on a value type's enum property fail).
    Q_PROPERTY(int state READ stateValue)
    Q_PROPERTY(double score MEMBER score)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString blurb MEMBER blurb)
    Q_PROPERTY(int hue MEMBER hue)

public:
    int number = 0;
    QString id;
    TrailStepState::State state = TrailStepState::State::Open;
    double score = 0;
    QString status;
    QString action;
    QString title;
    QString subtitle;
    QString blurb;
    int hue = 0;

    int stateValue() const { return int(state); }
    bool operator==(const TrailStepRow &) const = default;
};

// A character of the learner's callsign (or name) with its pattern.
struct GlyphRow {
    Q_GADGET
    QML_VALUE_TYPE(glyphRow)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString code MEMBER code)

public:
    QString text;
    QString code;
    bool operator==(const GlyphRow &) const = default;
};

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
    Q_PROPERTY(tonikey::ui::ValueListModel *glyphs READ glyphs CONSTANT)
    Q_PROPERTY(bool startVisible READ startVisible NOTIFY changed)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY changed)
    Q_PROPERTY(double score READ score NOTIFY changed)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    Q_PROPERTY(tonikey::ui::ValueListModel *steps READ steps CONSTANT)
    Q_PROPERTY(tonikey::ui::TrailStepRow examStep READ examStep NOTIFY changed)
    Q_PROPERTY(tonikey::ui::TrailStepRow bonusStep READ bonusStep NOTIFY changed)

public:
    explicit TrilhaModel(QObject *parent = nullptr);
    explicit TrilhaModel(AppSession &session, QObject *parent = nullptr);

    QString greeting() const { return greeting_; }
    QString lead() const { return lead_; }
    ValueListModel *glyphs() const { return glyphs_; }
    bool startVisible() const { return start_.visible; }
    QString startLabel() const { return start_.label; }
    double score() const { return score_; }
    QString scoreText() const { return percentText(score_); }
    ValueListModel *steps() const { return steps_; }
    TrailStepRow examStep() const { return examStep_; }
    TrailStepRow bonusStep() const { return bonusStep_; }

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
    ValueListModel *glyphs_;
    StartAction start_;
    double score_ = 0;
    ValueListModel *steps_;
    TrailStepRow examStep_;
    TrailStepRow bonusStep_;
    bool hasCertificate_ = false;
};

} // namespace tonikey::ui
