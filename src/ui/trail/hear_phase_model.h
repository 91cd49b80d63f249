#pragma once

#include "base/listener_list.h"
#include "ui/models/value_list_model.h"
#include "ui/trail/trail_services.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace tonikey::ui {

struct HearOption {
    Q_GADGET
    QML_VALUE_TYPE(hearOption)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString shown MEMBER shown)
    Q_PROPERTY(QString keyCap MEMBER keyCap)
    Q_PROPERTY(int look MEMBER look)

public:
    enum Look { Plain, Right, Wrong, Faded };
    QString text;
    QString shown;
    QString keyCap; // "1" to "4"; empty for a single digit, which its own key chooses
    int look = Plain;
    bool operator==(const HearOption &) const = default;
};

// "ouvir": an item is played and the learner picks what it was among up to four options. The
// question is drawn by weight among the block's items (never the same twice in a row), or now and
// then from the earlier blocks. Each answer counts for the item and, for a single sign, for the
// character.
class HearPhaseModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The stage runner makes its phases")
    Q_PROPERTY(bool started READ started NOTIFY changed)
    Q_PROPERTY(bool answered READ answered NOTIFY changed)
    Q_PROPERTY(Verdict verdict READ verdict NOTIFY changed)
    Q_PROPERTY(QString question READ questionText NOTIFY changed)
    Q_PROPERTY(QString revealed READ revealed NOTIFY changed)
    Q_PROPERTY(QString meaning READ meaning NOTIFY changed)
    Q_PROPERTY(tonikey::ui::ValueListModel *options READ options CONSTANT)
    Q_PROPERTY(tonikey::ui::ValueListModel *revealedSigns READ revealedSigns CONSTANT)
    Q_PROPERTY(tonikey::ui::ValueListModel *goals READ goals CONSTANT)
    Q_PROPERTY(QString tally READ tally NOTIFY changed)
    Q_PROPERTY(bool goalMet READ goalMet NOTIFY changed)
    Q_PROPERTY(tonikey::ui::PhasePlayer *player READ player CONSTANT)

public:
    enum class Verdict { None, Right, Wrong };
    Q_ENUM(Verdict)

    static constexpr int rightNextMs = 900;
    static constexpr int wrongReplayMs = 500;
    static constexpr double reviewShare = 0.25;
    static constexpr int entryThreshold = 5;

    HearPhaseModel(const TrailServices &services, const curriculum::Stage &stage,
                   const QList<curriculum::Item> &items, const QList<curriculum::Item> &review,
                   std::function<void()> moveOn, QObject *parent = nullptr);
    // Leaving after enough answers adds the visit to the history.
    ~HearPhaseModel() override;

    bool started() const { return question_.has_value(); }
    bool answered() const { return answer_.has_value(); }
    Verdict verdict() const;
    QString questionText() const { return question_ ? question_->text : QString(); }
    QString revealed() const;
    QString meaning() const { return question_ ? question_->meaning : QString(); }
    ValueListModel *options() const { return options_; }
    ValueListModel *revealedSigns() const { return revealedSigns_; }
    ValueListModel *goals() const { return goals_; }
    QString tally() const { return QStringLiteral("%1 / %2").arg(right_).arg(answers_); }
    int rightCount() const { return right_; }
    int answerCount() const { return answers_; }
    bool goalMet() const;
    PhasePlayer *player() const { return player_; }
    const QList<HearOption> &optionRows() const { return optionRows_; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void next();
    Q_INVOKABLE void choose(int option);
    // A typed key: its character chooses the option of that text, else a digit chooses by
    // position. Whether it was taken.
    Q_INVOKABLE bool chooseKey(const QString &text);
    Q_INVOKABLE void repeat();
    // Option keys and Space while the phase is shown.
    Q_INVOKABLE bool handleKey(int key, const QString &text, int modifiers, bool autoRepeat);
    Q_INVOKABLE void moveOn();

    QTimer &nextTimer() { return nextTimer_; }
    QTimer &replayTimer() { return replayTimer_; }

signals:
    void changed();

private:
    void refreshGoals();
    void publishOptions();

    TrailServices services_;
    curriculum::Stage stage_;
    QList<curriculum::Item> items_;
    QList<curriculum::Item> review_;
    std::function<void()> moveOn_;
    PhasePlayer *player_;
    ValueListModel *options_;
    ValueListModel *revealedSigns_;
    ValueListModel *goals_;
    base::Subscription subscription_;
    std::optional<curriculum::Item> question_;
    QList<HearOption> optionRows_;
    std::optional<QString> answer_;
    int right_ = 0;
    int answers_ = 0;
    qint64 openedMs_ = 0;
    QTimer nextTimer_;
    QTimer replayTimer_;
};

} // namespace tonikey::ui
