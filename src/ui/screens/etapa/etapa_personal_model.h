/*
 * Holds what a QML screen binds to for one personal stage: who the stage is, how far the learner
 * has come, which phase is open and the model behind that phase. The stage's identity comes from
 * the route and is constant, so showing another stage takes another instance. What can change is
 * split between two signals: `phaseChanged` covers the phase and the four phase models, `changed`
 * covers the score and what depends on it. A pending move and a timer carry the automatic advance.
 */
#pragma once

#include "ui/course/course_dock_model.h"
#include "ui/screens/etapa/call_phases.h"
#include "ui/screens/etapa/stage_route.h"
#include "ui/trail/trail_services.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tonikey::ui {

class AppSession;

// A personal stage (the learner's callsign or name word): four phases around its one text, the
// celebration once it is mastered, its own automatic advance and the dock with the whole stage
// as its only reset target.
class EtapaPersonalModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool valid READ valid CONSTANT)
    Q_PROPERTY(QString eyebrow READ eyebrow CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString lead READ lead CONSTANT)
    Q_PROPERTY(QString word READ word CONSTANT)
    Q_PROPERTY(int hue READ hue CONSTANT)
    Q_PROPERTY(double stageScore READ stageScore NOTIFY changed)
    Q_PROPERTY(QString stageScoreText READ stageScoreText NOTIFY changed)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QVariantList phaseOptions READ phaseOptions NOTIFY changed)
    Q_PROPERTY(bool celebrating READ celebrating NOTIFY changed)
    Q_PROPERTY(QString headline READ headline CONSTANT)
    Q_PROPERTY(QString celebrationText READ celebrationText CONSTANT)
    Q_PROPERTY(QString nextLabel READ nextLabel CONSTANT)
    Q_PROPERTY(tonikey::ui::CourseDockModel *dock READ dock CONSTANT)
    Q_PROPERTY(tonikey::ui::CallIntroModel *intro READ intro NOTIFY phaseChanged)
    Q_PROPERTY(tonikey::ui::SpeedLadderModel *ladder READ ladder NOTIFY phaseChanged)
    Q_PROPERTY(tonikey::ui::CallRecogniseModel *recognise READ recognise NOTIFY phaseChanged)
    Q_PROPERTY(tonikey::ui::CallSendModel *send READ send NOTIFY phaseChanged)

public:
    enum class Phase { Conhecer, Escada, Reconhecer, Transmitir };
    Q_ENUM(Phase)

    static constexpr int advanceDelayMs = 1800;

    explicit EtapaPersonalModel(QObject *parent = nullptr);
    // The session is passed by reference but kept in a QPointer, which turns null if the session
    // is destroyed first, so code that uses `session_` later must check it.
    EtapaPersonalModel(AppSession &session, TrailServices services, QObject *parent = nullptr);
    ~EtapaPersonalModel() override;

    // Without a stage the object still exists and answers with neutral values, such as a hue of 0.
    bool valid() const { return route_.stage.has_value(); }
    QString eyebrow() const { return route_.eyebrow(); }
    QString text() const { return text_; }
    QString lead() const;
    QString word() const;
    int hue() const { return route_.stage ? route_.stage->hue : 0; }
    double stageScore() const { return score_; }
    QString stageScoreText() const;
    Phase phase() const { return phase_; }
    QVariantList phaseOptions() const;
    // Needs the full score: 0.99 does not celebrate, 1.0 does.
    bool celebrating() const { return score_ >= 1; }
    QString headline() const;
    QString celebrationText() const;
    // "Próxima: {title}", empty without a next stage.
    QString nextLabel() const;
    CourseDockModel *dock() const { return dock_; }
    // These four pointers start as null, so a binding must cope with null. QML reads them again
    // only on `phaseChanged`, which therefore has to follow any replacement of the pointers.
    CallIntroModel *intro() const { return intro_; }
    SpeedLadderModel *ladder() const { return ladder_; }
    CallRecogniseModel *recognise() const { return recognise_; }
    CallSendModel *send() const { return send_; }

    Q_INVOKABLE void setPhase(Phase phase);
    Q_INVOKABLE void openNext();

    QTimer &advanceTimer() { return advanceTimer_; }

signals:
    void changed();
    void phaseChanged();

private:
    // The three values are present or absent together. An empty `snapshot_` thus means that
    // nothing has been recorded yet, which differs from a record with both flags false.
    struct Snapshot {
        Phase phase;
        bool goalMet;
        bool complete;
    };

    void buildPhase();
    void refresh();
    void cancelMove();
    void perform();
    bool isName() const;

    QPointer<AppSession> session_;
    TrailServices services_;
    StageRoute route_;
    QString text_;
    Phase phase_ = Phase::Conhecer;
    double score_ = 0;
    std::optional<Snapshot> snapshot_;
    // A scoped enum, so `Transmitir` here does not clash with `Phase::Transmitir`.
    enum class Move { None, Transmitir, NextStage };
    Move pending_ = Move::None;
    bool autoAdvanceSeen_ = true;
    // Has no default, unlike the phase models below, so construction must set it before `dock()`
    // is read.
    CourseDockModel *dock_;
    CallIntroModel *intro_ = nullptr;
    SpeedLadderModel *ladder_ = nullptr;
    CallRecogniseModel *recognise_ = nullptr;
    CallSendModel *send_ = nullptr;
    QTimer advanceTimer_;
};

} // namespace tonikey::ui
