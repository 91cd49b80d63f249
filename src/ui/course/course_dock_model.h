#pragma once

#include "base/listener_list.h"
#include "state/progress.h"
#include "state/settings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace tonikey::ui {

// The bar at the bottom right of a stage: the pending automatic move, the automatic-advance
// switch, and the reset menu with its confirmation. A reset clears only the stage's item
// counters; character statistics, the history and the exam stay.
class CourseDockModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A stage runner owns its dock")
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool autoAdvance READ autoAdvance WRITE setAutoAdvance NOTIFY autoAdvanceChanged)
    Q_PROPERTY(bool menuOpen READ menuOpen NOTIFY menuChanged)
    Q_PROPERTY(QStringList entries READ entries NOTIFY menuChanged)
    // -1 while the menu lists the targets; else the target being asked about.
    Q_PROPERTY(int asking READ asking NOTIFY menuChanged)
    Q_PROPERTY(QString question READ question NOTIFY menuChanged)

public:
    struct Target {
        QString label;
        std::optional<QStringList> texts; // none: the whole stage
    };
    using Reaction = std::function<void(const Target &)>;

    CourseDockModel(state::ProgressStore *progress, state::SettingsStore *settings,
                    QObject *parent = nullptr);

    void setStageId(const QString &id) { stageId_ = id; }
    void setTargets(const QList<Target> &targets);
    void setReaction(Reaction reaction) { reaction_ = std::move(reaction); }
    // "Indo para {status}…", or empty.
    void setPendingMove(const QString &status);

    QString status() const { return status_; }
    bool autoAdvance() const;
    void setAutoAdvance(bool on);
    bool menuOpen() const { return menuOpen_; }
    QStringList entries() const;
    int asking() const { return asking_; }
    QString question() const;

    Q_INVOKABLE void toggleMenu();
    // A pointer press outside the dock.
    Q_INVOKABLE void closeMenu();
    Q_INVOKABLE void choose(int target);
    Q_INVOKABLE void cancel();
    // "Sim, zerar".
    Q_INVOKABLE void confirm();

signals:
    void statusChanged();
    void autoAdvanceChanged();
    void menuChanged();

private:
    state::ProgressStore *progress_;
    state::SettingsStore *settings_;
    base::Subscription subscription_;
    QString stageId_;
    QList<Target> targets_;
    Reaction reaction_;
    QString status_;
    bool menuOpen_ = false;
    int asking_ = -1;
};

} // namespace tonikey::ui
