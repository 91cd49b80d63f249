#pragma once

#include "update/updater.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;
class QWindow;

namespace tonikey::ui {

// The one record of the update situation: checks on its schedule, installs with progress, and
// what the notice, the "Atualizações" card and the sidebar's version button show. Without an
// updater (views built outside the installed program) nothing can be checked, and it says so.
class UpdateState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY changed)
    Q_PROPERTY(QString version READ version NOTIFY changed)
    Q_PROPERTY(QString currentVersion READ currentVersion NOTIFY changed)
    Q_PROPERTY(QStringList noteLines READ noteLines NOTIFY changed)
    Q_PROPERTY(bool progressKnown READ progressKnown NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool noticeVisible READ noticeVisible NOTIFY changed)
    Q_PROPERTY(double barFraction READ barFraction NOTIFY changed)
    Q_PROPERTY(QString progressCaption READ progressCaption NOTIFY changed)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)
    Q_PROPERTY(bool managedBySystem READ managedBySystem CONSTANT)

public:
    enum class Status {
        Unsupported,
        Idle,
        Checking,
        Available,
        Current,
        Downloading,
        Installing,
        Error
    };
    Q_ENUM(Status)

    static constexpr int firstCheckMs = 800;
    static constexpr int periodicCheckMs = 21'600'000;
    static constexpr qint64 focusCheckAgeMs = 1'800'000;

    using Clock = std::function<qint64()>;
    using Restart = std::function<void(const QString &program)>;

    // Without an updater the state is "unsupported". `clock` gives milliseconds (the wall clock
    // by default); `restart` starts the installed program and ends this one.
    explicit UpdateState(update::Updater *updater, Clock clock = {}, Restart restart = {},
                         QObject *parent = nullptr);

    static void provide(UpdateState *state);
    static UpdateState *create(QQmlEngine *engine, QJSEngine *scriptEngine);
    static UpdateState &current();

    Status status() const { return status_; }
    const std::optional<update::UpdateInfo> &info() const { return info_; }
    bool hasInfo() const { return info_.has_value(); }
    QString version() const { return info_ ? info_->version : QString(); }
    QString currentVersion() const;
    QStringList noteLines() const;
    bool progressKnown() const { return progress_.has_value(); }
    double progress() const { return progress_.value_or(0.0); }
    QString error() const { return error_; }
    std::optional<QString> dismissed() const { return dismissed_; }
    std::optional<qint64> checkedAt() const { return checkedAt_; }
    QString statusText() const;
    bool noticeVisible() const;
    double barFraction() const;
    QString progressCaption() const;
    bool canCheck() const;
    bool managedBySystem() const;

    Q_INVOKABLE void check();
    Q_INVOKABLE void install();
    Q_INVOKABLE void dismiss();
    // Once, from the application root; later calls do nothing.
    Q_INVOKABLE void startScheduling();
    // A window gained focus or changed visibility.
    void onFocusOrVisibility(bool visible);
    // Follows this window's focus and visibility.
    void watch(QWindow *window);

    // The schedule's timers, for tests to inspect and fire.
    QTimer &firstCheckTimer() { return firstTimer_; }
    QTimer &periodicTimer() { return periodicTimer_; }
    void onPeriodicTimer();

    // The learner's text for a rejection of a check or an install.
    static QString translateError(const QString &text);

    // Sets the whole state at once: the screens tool shows each status this way.
    void showForPicture(Status status, std::optional<update::UpdateInfo> info,
                        std::optional<double> progress, const QString &error);

signals:
    void changed();

private:
    void onChecked(std::optional<update::UpdateInfo> info, const QString &error);

    QPointer<update::Updater> updater_;
    Clock clock_;
    Restart restart_;
    Status status_;
    std::optional<update::UpdateInfo> info_;
    std::optional<double> progress_;
    QString error_;
    std::optional<QString> dismissed_;
    std::optional<qint64> checkedAt_;
    bool scheduling_ = false;
    QTimer firstTimer_;
    QTimer periodicTimer_;
};

} // namespace tonikey::ui
