/*
 * Declares what the stage screen's QML binds to: an object with properties and invokable actions,
 * and small value types for its rows and phase buttons. The properties follow three signals.
 * blockChanged covers what depends on the selected block alone, phaseChanged covers the exercise
 * objects, and changed covers what refresh computes from progress. The chips, pills and dock are
 * created once and updated in place, so their properties are constant although their contents
 * change.
 */
#pragma once

#include "ui/course/course_dock_model.h"
#include "ui/models/value_list_model.h"
#include "ui/screens/etapa/etapa_logic.h"
#include "ui/screens/etapa/stage_route.h"
#include "ui/trail/block_practice_model.h"
#include "ui/trail/hear_phase_model.h"
#include "ui/trail/know_phase_model.h"
#include "ui/trail/send_phase_model.h"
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

// One row of the chip list, built anew for each block at every refresh. It is a copy, so changing
// a field has no effect on the stage or the progress.
struct BlockChip {
    Q_GADGET
    QML_VALUE_TYPE(blockChip)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString tooltip MEMBER tooltip)
    Q_PROPERTY(bool open MEMBER open)
    Q_PROPERTY(bool complete MEMBER complete)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool mono MEMBER mono)
    Q_PROPERTY(double score MEMBER score)

public:
    QString label;   // "Lição 2"
    QString content; // the lesson title on the bonus stage, else the item texts
    QString tooltip; // the lesson title
    bool open = false;
    bool complete = false;
    bool selected = false;
    // Goes with the content: true for item texts, false on the bonus stage, where the content is a
    // title.
    bool mono = true;
    // Block score, from which complete is derived: 1 or more counts as complete.
    double score = 0;
    bool operator==(const BlockChip &) const = default;
};

// One item of the selected block with its progress. The rows are replaced when the block changes,
// as well as when the counts do.
struct ItemPill {
    Q_GADGET
    QML_VALUE_TYPE(itemPill)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(double score MEMBER score)
    Q_PROPERTY(bool complete MEMBER complete)
    Q_PROPERTY(QString tooltip MEMBER tooltip)

public:
    // The item's text without its brackets. Progress is looked up by the original text, so this
    // one must not be used as a key.
    QString text;
    double score = 0;
    bool complete = false;
    // Spells out the counts behind the score, heard and sent, each against the stage's goal.
    QString tooltip;
    bool operator==(const ItemPill &) const = default;
};

// A phase button's number and caption. The number is an enumerator of the model that made the
// option, and EtapaPersonalModel fills it from its own Phase, so the same number can mean another
// phase there.
struct PhaseOption {
    Q_GADGET
    QML_VALUE_TYPE(phaseOption)
    Q_PROPERTY(int value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)

public:
    int value = 0;
    QString label;
    bool operator==(const PhaseOption &) const = default;
};

// One stage of the trail (or the bonus stage) block by block: the chips, the phase of the
// selected block and its exercise, the celebration of a completed block, the automatic move that
// follows it, and the dock's reset targets. Everything shown is derived from the stored progress
// at each change.
class EtapaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool valid READ valid CONSTANT)
    Q_PROPERTY(QString eyebrow READ eyebrow CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString blurb READ blurb CONSTANT)
    Q_PROPERTY(int hue READ hue CONSTANT)
    Q_PROPERTY(bool bonus READ bonus CONSTANT)
    Q_PROPERTY(tonikey::ui::ValueListModel *chips READ chips CONSTANT)
    Q_PROPERTY(int selectedBlock READ selectedBlock NOTIFY blockChanged)
    Q_PROPERTY(double stageScore READ stageScore NOTIFY changed)
    Q_PROPERTY(QString stageScoreText READ stageScoreText NOTIFY changed)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QVariantList phaseOptions READ phaseOptions NOTIFY blockChanged)
    Q_PROPERTY(tonikey::ui::ValueListModel *pills READ pills CONSTANT)
    Q_PROPERTY(bool celebrating READ celebrating NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString celebrationText READ celebrationText NOTIFY changed)
    Q_PROPERTY(QString practiceButton READ practiceButton NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(bool hasLessons READ hasLessons CONSTANT)
    Q_PROPERTY(QString lessonHeading READ lessonHeading NOTIFY blockChanged)
    Q_PROPERTY(QString lessonTitle READ lessonTitle NOTIFY blockChanged)
    Q_PROPERTY(QString lessonIdea READ lessonIdea NOTIFY blockChanged)
    Q_PROPERTY(tonikey::ui::CourseDockModel *dock READ dock CONSTANT)
    Q_PROPERTY(tonikey::ui::KnowPhaseModel *know READ know NOTIFY phaseChanged)
    Q_PROPERTY(tonikey::ui::HearPhaseModel *hear READ hear NOTIFY phaseChanged)
    Q_PROPERTY(tonikey::ui::SendPhaseModel *send READ send NOTIFY phaseChanged)
    Q_PROPERTY(tonikey::ui::BlockPracticeModel *practice READ practice NOTIFY phaseChanged)

public:
    // Must list the same enumerators in the same order as runner::Phase, since the two are
    // converted by a plain cast. A phase added or moved in one of them alone would silently select
    // the wrong exercise.
    enum class Phase { Conhecer, Ouvir, Transmitir, Palavras };
    Q_ENUM(Phase)

    static constexpr int advanceDelayMs = 1800;

    // The stage of the session's Route, with the provided keying services.
    explicit EtapaModel(QObject *parent = nullptr);
    // Takes its session and services from the caller; the constructor above delegates to it with
    // the current session.
    EtapaModel(AppSession &session, TrailServices services, QObject *parent = nullptr);
    ~EtapaModel() override;

    // Fixed at construction, because the route is read once. Another stage needs another model.
    bool valid() const { return route_.stage.has_value(); }
    QString eyebrow() const { return route_.eyebrow(); }
    QString title() const { return stage().title; }
    QString blurb() const { return stage().blurb; }
    int hue() const { return stage().hue; }
    bool bonus() const { return stage().bonus; }
    ValueListModel *chips() const { return chips_; }
    int selectedBlock() const { return int(block_); }
    double stageScore() const { return score_; }
    QString stageScoreText() const;
    Phase phase() const { return Phase(phase_); }
    QVariantList phaseOptions() const;
    ValueListModel *pills() const { return pills_; }
    bool celebrating() const { return celebration_.visible; }
    QString headline() const { return celebration_.headline; }
    QString celebrationText() const { return celebration_.text; }
    QString practiceButton() const { return celebration_.practiceButton; }
    QString primaryLabel() const { return celebration_.primaryLabel; }
    bool hasLessons() const { return stage().hasLessons(); }
    QString lessonHeading() const;
    QString lessonTitle() const;
    QString lessonIdea() const;
    CourseDockModel *dock() const { return dock_; }
    // At most one of these four getters returns an object, the one that belongs to the current
    // phase. The model owns it and replaces it when the block or phase changes, so do not keep the
    // pointer beyond phaseChanged.
    KnowPhaseModel *know() const { return know_; }
    HearPhaseModel *hear() const { return hear_; }
    SendPhaseModel *send() const { return send_; }
    BlockPracticeModel *practice() const { return practice_; }
    const curriculum::Stage &stage() const;
    const runner::Celebration &celebration() const { return celebration_; }
    // Empty while no automatic move is waiting.
    QString pendingStatus() const { return pending_ ? pending_->status : QString(); }

    Q_INVOKABLE void selectBlock(int index);
    Q_INVOKABLE void setPhase(Phase phase);
    // The banner's buttons.
    Q_INVOKABLE void practise();
    Q_INVOKABLE void celebrationPrimary();

    QTimer &advanceTimer() { return advanceTimer_; }

signals:
    // Sent last in refresh, when the rows, score, celebration and pending move all agree. After a
    // change of block the order is blockChanged, phaseChanged, changed.
    void changed();
    void blockChanged();
    void phaseChanged();

private:
    // Does not check the range or whether the block is open; selectBlock does that for calls from
    // QML.
    void select(qsizetype block, runner::Phase phase);
    void buildPhase();
    void dropPhase();
    void refresh();
    void cancelMove();
    void perform();
    void afterReset(const CourseDockModel::Target &target);

    // Becomes null when the session is destroyed first, which is why refresh, the navigation calls
    // and the destructor test it.
    QPointer<AppSession> session_;
    // Keep it above dock_: the dock's initialiser reads the progress pointer from here.
    TrailServices services_;
    StageRoute route_;
    qsizetype block_ = 0;
    runner::Phase phase_ = runner::Phase::Conhecer;
    double score_ = 0;
    runner::Celebration celebration_;
    // Empty until the first refresh, which keeps progress made before the screen opened from
    // starting a move.
    std::optional<runner::Snapshot> snapshot_;
    // Set together with the timer. A timeout that finds it empty does nothing.
    std::optional<runner::Move> pending_;
    // Setting value at the last refresh, kept to notice when it is switched.
    bool autoAdvanceSeen_ = true;
    // These two lists and the dock have the model as their parent and live as long as it does,
    // unlike the phase objects below.
    ValueListModel *chips_;
    ValueListModel *pills_;
    CourseDockModel *dock_;
    KnowPhaseModel *know_ = nullptr;
    HearPhaseModel *hear_ = nullptr;
    SendPhaseModel *send_ = nullptr;
    BlockPracticeModel *practice_ = nullptr;
    QTimer advanceTimer_;
};

// The services the application's views use: the session's progress, the provided keying
// services, the platform's chance and clocks.
TrailServices sessionTrailServices(AppSession &session);

} // namespace tonikey::ui
