#include "ui/shell/frame_model.h"

#include "state/mastery.h"
#include "ui/shell/app_session.h"
#include "ui/shell/online_session.h"

namespace tonikey::ui {

FrameModel::FrameModel(QObject *parent) : FrameModel(AppSession::current(), parent) {}

FrameModel::FrameModel(AppSession &session, QObject *parent)
    : QObject(parent), session_(&session), entryList_(ValueListModel::of<NavEntry>(this)) {
    connect(&session, &AppSession::recordsChanged, this, &FrameModel::refresh);
    connect(&session, &AppSession::routeChanged, this, &FrameModel::refresh);
    connect(&OnlineSession::current(), &OnlineSession::rankingChanged, this, &FrameModel::refresh);
    connect(&session, &AppSession::rebuilt, this, [this] {
        toolsChoice_.reset();
        refresh();
    });
    refresh();
}

bool FrameModel::toolsOpenNow() const {
    if (toolsChoice_)
        return *toolsChoice_;
    return session_ && isToolsScreen(session_->route().screen);
}

void FrameModel::activate(int index) {
    if (!session_ || index < 0 || index >= entries_.size())
        return;
    const NavEntry &entry = entries_[index];
    switch (entry.kind) {
    case NavEntry::Kind::Toggle:
        toggleTools();
        break;
    case NavEntry::Kind::Entry:
        if (!entry.inert)
            session_->navigate(entry.screen, entry.stageId);
        break;
    case NavEntry::Kind::Caption:
        break;
    }
}

void FrameModel::toggleTools() {
    toolsChoice_ = !toolsOpen();
    refresh();
}

void FrameModel::refresh() {
    if (!session_)
        return;
    const bool wasOnboarded = onboarded_;
    const QString oldScreen = screen();
    const QUrl oldComponent = screenComponent();
    const QString oldStageId = stageId();
    const int oldStageNumber = stageNumber();
    const QString oldNextStageId = nextStageId();
    const QList<NavEntry> oldEntries = entries_;
    const bool wasToolsOpen = toolsOpen_;
    const bool wasAdminVisible = adminVisible_;
    const bool wasExamOpen = examOpen_;
    const QString oldCaption = brandCaption_;

    const state::Settings &settings = session_->settings();
    const state::Progress &progress = session_->progress();
    onboarded_ = settings.onboarded;
    toolsOpen_ = toolsOpenNow();
    trail_ = curriculum::buildTrail(settings.myCall, settings.name);
    adminVisible_ = isAdminCallsign(settings.myCall);
    examOpen_ = state::isExamOpen(settings, trail_, progress);
    brandCaption_ = ui::brandCaption(settings);
    choice_ = chooseScreen(session_->route(), trail_, adminVisible_);
    const auto &cache = OnlineSession::current().services().ranking().cache().value();
    const auto mine = cache.mine();
    const QString rankingHint =
        mine ? rankingPlaceHint(mine->pos, int(cache.rows.size())) : QString();
    entries_ = sidebarEntries({trail_, settings, progress, session_->exam().certificate.has_value(),
                               examOpen_, adminVisible_, toolsOpen(), choice_, rankingHint});

    const auto announce = [this](bool changed, void (FrameModel::*signal)()) {
        if (changed)
            emit(this->*signal)();
    };
    announce(wasOnboarded != onboarded(), &FrameModel::onboardedChanged);
    announce(oldScreen != screen(), &FrameModel::screenChanged);
    announce(oldComponent != screenComponent(), &FrameModel::screenComponentChanged);
    announce(oldStageId != stageId(), &FrameModel::stageIdChanged);
    announce(oldStageNumber != stageNumber(), &FrameModel::stageNumberChanged);
    announce(oldNextStageId != nextStageId(), &FrameModel::nextStageIdChanged);
    if (oldEntries != entries_) {
        entryList_->setRows(entries_);
        emit entriesChanged();
    }
    announce(wasToolsOpen != toolsOpen(), &FrameModel::toolsOpenChanged);
    announce(wasAdminVisible != adminVisible_, &FrameModel::adminVisibleChanged);
    announce(wasExamOpen != examOpen_, &FrameModel::examOpenChanged);
    announce(oldCaption != brandCaption_, &FrameModel::brandCaptionChanged);
}

} // namespace tonikey::ui
