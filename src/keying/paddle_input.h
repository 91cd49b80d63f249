#pragma once

// Turns key presses and releases anywhere in the window into paddle contacts. It filters the
// window's events, so it sees every key before any item of the scene does.

#include "keying/paddles.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <functional>

class QKeyEvent;

namespace tonikey::keying {

// Items where a key press types, chooses or edits: a paddle key pressed there types as usual.
bool isTextEntryTarget(const QObject *focusObject);

class PaddleInput : public QObject {
    Q_OBJECT

public:
    using SettingsReader = std::function<PaddleSettings()>;

    PaddleInput(Paddles &paddles, SettingsReader readSettings, QObject *parent = nullptr);
    ~PaddleInput() override;

    // Watches one window at a time; installing on another window removes the first.
    void install(QWindow *window);
    void remove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the press is a paddle's and must travel no further.
    bool keyPressed(const QKeyEvent &event, KeyClock::time_point at);
    void keyReleased(const QKeyEvent &event, KeyClock::time_point at);
    KeyClock::time_point eventTime(const QKeyEvent &event) const;
    void leftWindow();

    Paddles &m_paddles;
    SettingsReader m_readSettings;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_activeConnection;
    QMetaObject::Connection m_appStateConnection;
    bool m_repeatMayBePress = false;
    bool m_trustTimestamps = false;
};

} // namespace tonikey::keying
