#pragma once

#include "ui/models/value_list_model.h"
#include "ui/shell/frame_logic.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

class AppSession;

// The frame's view model: the onboarding gate, the screen the Route shows and the sidebar. It
// follows the session's records and Route; the tools group flag lives here, so it lasts as long as
// the frame does.
class FrameModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onboarded READ onboarded NOTIFY onboardedChanged)
    Q_PROPERTY(QString screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(QUrl screenComponent READ screenComponent NOTIFY screenComponentChanged)
    Q_PROPERTY(QString stageId READ stageId NOTIFY stageIdChanged)
    Q_PROPERTY(int stageNumber READ stageNumber NOTIFY stageNumberChanged)
    Q_PROPERTY(QString nextStageId READ nextStageId NOTIFY nextStageIdChanged)
    Q_PROPERTY(tonikey::ui::ValueListModel *entries READ entries CONSTANT)
    Q_PROPERTY(bool toolsOpen READ toolsOpen NOTIFY toolsOpenChanged)
    Q_PROPERTY(bool adminVisible READ adminVisible NOTIFY adminVisibleChanged)
    Q_PROPERTY(bool examOpen READ examOpen NOTIFY examOpenChanged)
    Q_PROPERTY(QString brandCaption READ brandCaption NOTIFY brandCaptionChanged)

public:
    // Without a session, the current one (AppSession::current()).
    explicit FrameModel(QObject *parent = nullptr);
    explicit FrameModel(AppSession &session, QObject *parent = nullptr);

    bool onboarded() const { return onboarded_; }
    QString screen() const { return choice_.screen; }
    QUrl screenComponent() const { return choice_.component; }
    QString stageId() const { return choice_.stage ? choice_.stage->id : QString(); }
    int stageNumber() const { return choice_.number; }
    QString nextStageId() const { return choice_.next ? choice_.next->id : QString(); }
    const ScreenChoice &choice() const { return choice_; }
    ValueListModel *entries() const { return entryList_; }
    const QList<NavEntry> &navEntries() const { return entries_; }
    bool toolsOpen() const { return toolsOpen_; }
    bool adminVisible() const { return adminVisible_; }
    bool examOpen() const { return examOpen_; }
    QString brandCaption() const { return brandCaption_; }
    const QList<curriculum::Stage> &trail() const { return trail_; }

    // A click on the entry at `index` of `entries`: navigates unless the entry is inert; the
    // toggle flips the tools group.
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE void toggleTools();

signals:
    // Each only when its value changed.
    void onboardedChanged();
    void screenChanged();
    void screenComponentChanged();
    void stageIdChanged();
    void stageNumberChanged();
    void nextStageIdChanged();
    // The rows of `entries` were replaced.
    void entriesChanged();
    void toolsOpenChanged();
    void adminVisibleChanged();
    void examOpenChanged();
    void brandCaptionChanged();

private:
    void refresh();
    bool toolsOpenNow() const;

    QPointer<AppSession> session_;
    QList<curriculum::Stage> trail_;
    ScreenChoice choice_;
    QList<NavEntry> entries_;
    ValueListModel *entryList_;
    // Until the learner first uses the toggle the group follows the screen.
    std::optional<bool> toolsChoice_;
    bool onboarded_ = false;
    bool toolsOpen_ = false;
    bool adminVisible_ = false;
    bool examOpen_ = false;
    QString brandCaption_;
};

} // namespace tonikey::ui
