/*
 * Keeps one status for the whole update process and derives the displayed texts, notice and
 * progress from it. Timers, window focus or a direct call start check(), whose answer arrives in
 * onChecked(); install() then moves through downloading and installing to a restart or an error.
 * Both calls set the status before they call the updater, because the signal handlers decide by
 * status what to accept. Views reach the shared instance through current(), which makes an
 * unsupported fallback when none was provided.
 */
#include "ui/update/update_state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QWindow>
#include <tonikey/buildconfig.h>

namespace tonikey::ui {

namespace {

// A QPointer turns null when the provided state is destroyed, so current() then uses the fallback
// instead of a dangling pointer.
QPointer<UpdateState> &provided() {
    static QPointer<UpdateState> state;
    return state;
}

} // namespace

UpdateState::UpdateState(update::Updater *updater, Clock clock, Restart restart, QObject *parent)
    : QObject(parent), updater_(updater), clock_(std::move(clock)), restart_(std::move(restart)),
      status_(updater ? Status::Idle : Status::Unsupported) {
    if (!clock_)
        clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!restart_)
        restart_ = [](const QString &program) { update::requestRestart(program); };
    // The first timer fires once, 800 ms after scheduling starts; the periodic one repeats every
    // 21,600,000 ms, which is six hours.
    firstTimer_.setSingleShot(true);
    firstTimer_.setInterval(firstCheckMs);
    periodicTimer_.setInterval(periodicCheckMs);
    connect(&firstTimer_, &QTimer::timeout, this, &UpdateState::check);
    connect(&periodicTimer_, &QTimer::timeout, this, &UpdateState::onPeriodicTimer);
    if (!updater)
        return;
    connect(updater, &update::Updater::checkFinished, this, &UpdateState::onChecked);
    connect(updater, &update::Updater::downloading, this, [this](qint64 done, qint64 total) {
        // A progress report that arrives after the status has moved on must not touch the progress
        // shown.
        if (status_ != Status::Downloading)
            return;
        // 50 of 200 bytes gives 0.25, and a count beyond the total is held at 1.0. A total of zero
        // or less leaves the progress unknown.
        progress_ = total > 0 ? std::optional<double>(std::min(1.0, double(done) / double(total)))
                              : std::nullopt;
        emit changed();
    });
    connect(updater, &update::Updater::installing, this, [this] {
        status_ = Status::Installing;
        progress_ = 1.0;
        emit changed();
    });
    connect(updater, &update::Updater::installed, this,
            [this](const QString &program) { restart_(program); });
    // info_ is kept, so the notice can still appear with the error unless that version was
    // dismissed.
    connect(updater, &update::Updater::installFailed, this, [this](const QString &text) {
        status_ = Status::Error;
        error_ = translateError(text);
        emit changed();
    });
}

void UpdateState::provide(UpdateState *state) {
    provided() = state;
}

UpdateState *UpdateState::create(QQmlEngine *, QJSEngine *) {
    UpdateState *state = &current();
    // The QML engine would otherwise take ownership of the singleton and could delete an object
    // that C++ code still uses.
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    return state;
}

UpdateState &UpdateState::current() {
    if (provided())
        return *provided();
    // Views built without the application: nothing to update.
    static UpdateState *fallback = new UpdateState(nullptr, {}, {}, QCoreApplication::instance());
    return *fallback;
}

QString UpdateState::currentVersion() const {
    return info_ ? info_->currentVersion : QString::fromUtf8(build::version);
}

QStringList UpdateState::noteLines() const {
    static const QRegularExpression bullet(QStringLiteral("^[-*]\\s*"));
    QStringList lines;
    const QString notes = info_ && info_->notes ? *info_->notes : QString();
    for (QString line : notes.split(QLatin1Char('\n'))) {
        // The first trim lets the pattern find a bullet at the very start, so "  - Faster start"
        // becomes "Faster start". Lines left empty are skipped and do not count towards the limit
        // of four.
        line = line.trimmed().remove(bullet).trimmed();
        if (line.isEmpty())
            continue;
        lines.append(line);
        if (lines.size() == 4)
            break;
    }
    return lines;
}

QString UpdateState::statusText() const {
    switch (status_) {
    case Status::Unsupported:
        return QStringLiteral("As atualizações automáticas funcionam no app instalado.");
    case Status::Idle:
        return QStringLiteral("Ainda não verificado.");
    case Status::Checking:
        return QStringLiteral("Verificando…");
    case Status::Current:
        return QStringLiteral("Você está na versão mais recente.");
    case Status::Available:
        return QStringLiteral("Nova versão disponível: v%1.").arg(version());
    case Status::Downloading:
        return QStringLiteral("Baixando a atualização…");
    case Status::Installing:
        return QStringLiteral("Instalando… o app vai reiniciar.");
    case Status::Error:
        return error_.isEmpty() ? QStringLiteral("Não foi possível verificar.") : error_;
    }
    return {};
}

// A running download or install shows the notice even for a dismissed version. Otherwise a
// dismissal hides only the version it was made for, so a newer one brings the notice back. An
// error with no known update shows no notice.
bool UpdateState::noticeVisible() const {
    if (!info_)
        return false;
    if (status_ == Status::Downloading || status_ == Status::Installing)
        return true;
    return (status_ == Status::Available || status_ == Status::Error) &&
           dismissed_ != info_->version;
}

double UpdateState::barFraction() const {
    // Rounds to whole hundredths, so 0.256 gives 0.26; unknown progress draws a short fixed piece
    // of the bar.
    return progress_ ? std::round(*progress_ * 100.0) / 100.0 : 0.08;
}

QString UpdateState::progressCaption() const {
    if (status_ == Status::Installing)
        return QStringLiteral("Instalando… o app vai reiniciar sozinho.");
    if (!progress_)
        return QStringLiteral("Baixando…");
    return QStringLiteral("Baixando %1%").arg(qRound(*progress_ * 100.0));
}

bool UpdateState::canCheck() const {
    return status_ != Status::Unsupported && status_ != Status::Checking &&
           status_ != Status::Downloading && status_ != Status::Installing;
}

bool UpdateState::managedBySystem() const {
    // True only when an updater exists but cannot install; without an updater the status is
    // Unsupported instead.
    return updater_ && !updater_->canInstall();
}

// The order decides: a text with both "connect" and "signature" gets the connection message. The
// package manager case needs an exact match, and an unrecognised text is returned unchanged.
QString UpdateState::translateError(const QString &text) {
    for (const char *word : {"error sending request", "dns", "connect", "timed out", "network"}) {
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return QStringLiteral("Sem conexão com o servidor de atualizações.");
    }
    if (text.contains(QLatin1String("signature"), Qt::CaseInsensitive))
        return QStringLiteral("A assinatura da atualização não confere; ela não foi instalada.");
    if (text == update::managedInstallError())
        return QStringLiteral("Esta instalação é atualizada pelo gerenciador de pacotes do "
                              "sistema.");
    return text;
}

void UpdateState::check() {
    // A check must not overwrite the status of a running install, since that status also gates the
    // progress reports.
    if (!updater_ || status_ == Status::Downloading || status_ == Status::Installing)
        return;
    status_ = Status::Checking;
    error_.clear();
    emit changed();
    updater_->checkUpdate();
}

void UpdateState::onChecked(std::optional<update::UpdateInfo> info, const QString &error) {
    // An install that began meanwhile owns the status now.
    if (status_ == Status::Downloading || status_ == Status::Installing)
        return;
    // Set for failed checks too, so regaining focus does not retry at once after an error.
    checkedAt_ = clock_();
    if (!error.isEmpty()) {
        status_ = Status::Error;
        error_ = translateError(error);
    } else {
        status_ = info ? Status::Available : Status::Current;
        // A successful check with no update clears info_, while a failed one leaves the earlier
        // find in place.
        info_ = std::move(info);
    }
    emit changed();
}

void UpdateState::install() {
    if (!updater_)
        return;
    // This has to precede installUpdate(), because progress reports are dropped in any other
    // status.
    status_ = Status::Downloading;
    progress_.reset();
    error_.clear();
    emit changed();
    updater_->installUpdate();
}

void UpdateState::dismiss() {
    if (!info_)
        return;
    // Stores the version rather than a flag, so the dismissal does not carry over to the next
    // release.
    dismissed_ = info_->version;
    emit changed();
}

void UpdateState::startScheduling() {
    // The flag keeps repeated calls from restarting the timers and pushing the first check back.
    if (scheduling_ || !updater_)
        return;
    scheduling_ = true;
    firstTimer_.start();
    periodicTimer_.start();
}

void UpdateState::onPeriodicTimer() {
    // Checking again would replace Available with Checking and hide the notice while the answer is
    // pending.
    if (status_ != Status::Available)
        check();
}

void UpdateState::onFocusOrVisibility(bool visible) {
    if (!scheduling_ || !visible || status_ == Status::Available)
        return;
    // With no earlier check it runs at once; otherwise the last one must be over 30 minutes old,
    // so 20 minutes does nothing and 31 starts a check.
    if (!checkedAt_ || clock_() - *checkedAt_ > focusCheckAgeMs)
        check();
}

void UpdateState::watch(QWindow *window) {
    const auto visible = [window] {
        // A minimized window can still report itself visible, so both conditions are tested.
        return window->isVisible() && window->visibility() != QWindow::Minimized;
    };
    connect(window, &QWindow::activeChanged, this, [this, window, visible] {
        // activeChanged also fires when focus is lost, which must not start a check.
        if (window->isActive())
            onFocusOrVisibility(visible());
    });
    connect(window, &QWindow::visibilityChanged, this,
            [this, visible] { onFocusOrVisibility(visible()); });
}

void UpdateState::showForPicture(Status status, std::optional<update::UpdateInfo> info,
                                 std::optional<double> progress, const QString &error) {
    // Only the displayed fields are replaced; the dismissed version and last check time stay, so
    // an earlier dismissal can still hide the notice.
    status_ = status;
    info_ = std::move(info);
    progress_ = progress;
    error_ = error;
    emit changed();
}

} // namespace tonikey::ui
