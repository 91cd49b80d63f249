#include "ui/course/course_dock_model.h"

namespace tonikey::ui {

CourseDockModel::CourseDockModel(state::ProgressStore *progress, state::SettingsStore *settings,
                                 QObject *parent)
    : QObject(parent), progress_(progress), settings_(settings) {
    if (settings_)
        subscription_ = settings_->subscribe([this] { emit autoAdvanceChanged(); });
}

void CourseDockModel::setTargets(const QList<Target> &targets) {
    targets_ = targets;
    if (asking_ >= targets_.size())
        asking_ = -1;
    emit menuChanged();
}

void CourseDockModel::setPendingMove(const QString &status) {
    const QString text = status.isEmpty() ? QString() : QStringLiteral("Indo para %1…").arg(status);
    if (text == status_)
        return;
    status_ = text;
    emit statusChanged();
}

bool CourseDockModel::autoAdvance() const {
    return settings_ ? settings_->value().autoAdvance : state::Settings{}.autoAdvance;
}

void CourseDockModel::setAutoAdvance(bool on) {
    if (settings_ && on != autoAdvance())
        state::updateSettings(*settings_, [on](state::Settings &s) { s.autoAdvance = on; });
}

QStringList CourseDockModel::entries() const {
    QStringList labels;
    for (const Target &t : targets_)
        labels << QStringLiteral("Zerar ") + t.label;
    return labels;
}

QString CourseDockModel::question() const {
    return asking_ >= 0 ? QStringLiteral("Zerar %1?").arg(targets_[asking_].label) : QString();
}

void CourseDockModel::toggleMenu() {
    menuOpen_ = !menuOpen_;
    asking_ = -1;
    emit menuChanged();
}

void CourseDockModel::closeMenu() {
    if (!menuOpen_ && asking_ < 0)
        return;
    menuOpen_ = false;
    asking_ = -1;
    emit menuChanged();
}

void CourseDockModel::choose(int target) {
    if (!menuOpen_ || target < 0 || target >= targets_.size())
        return;
    asking_ = target;
    emit menuChanged();
}

void CourseDockModel::cancel() {
    asking_ = -1;
    emit menuChanged();
}

void CourseDockModel::confirm() {
    if (asking_ < 0)
        return;
    const Target target = targets_[asking_];
    menuOpen_ = false;
    asking_ = -1;
    emit menuChanged();
    if (progress_)
        state::clearStageItems(*progress_, stageId_, target.texts);
    if (reaction_)
        reaction_(target);
}

} // namespace tonikey::ui
