#include "keying/paddle_input.h"

#include "keying/key_codes.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <utility>

namespace tonikey::keying {

namespace {

// Text fields and areas of Qt Quick (and the Controls built on them) and selection lists.
constexpr const char *textEntryClasses[] = {"QQuickTextInput", "QQuickTextEdit", "QQuickComboBox"};

Modifiers ignorableFor(const PaddleBinding &entry) {
    Modifiers mods = entry.binding.mods;
    if (const auto own = modifierOfCode(entry.binding.code))
        mods |= *own;
    return mods;
}

} // namespace

bool isTextEntryTarget(const QObject *focusObject) {
    if (!focusObject)
        return false;
    for (const char *className : textEntryClasses) {
        if (focusObject->inherits(className))
            return true;
    }
    // Any other item that takes input-method text (a custom editor) counts as well.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(const_cast<QObject *>(focusObject), &query);
    return query.value(Qt::ImEnabled).toBool();
}

PaddleInput::PaddleInput(Paddles &paddles, SettingsReader readSettings, QObject *parent)
    : QObject(parent), m_paddles(paddles), m_readSettings(std::move(readSettings)),
      m_trustTimestamps(platformStampsMonotonicTime(
          qGuiApp ? qPrintable(QGuiApplication::platformName()) : nullptr)) {}

KeyClock::time_point PaddleInput::eventTime(const QKeyEvent &event) const {
    const KeyClock::time_point now = KeyClock::now();
    return m_trustTimestamps ? keyEventTime(event.timestamp(), now) : now;
}

PaddleInput::~PaddleInput() {
    remove();
}

void PaddleInput::install(QWindow *window) {
    remove();
    if (!window)
        return;
    m_window = window;
    window->installEventFilter(this);
    // A key held while the learner switches away would otherwise never see its release.
    m_activeConnection = connect(window, &QWindow::activeChanged, this, [this] {
        if (m_window && !m_window->isActive())
            leftWindow();
    });
    m_appStateConnection = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                   [this](Qt::ApplicationState state) {
                                       if (state != Qt::ApplicationActive)
                                           leftWindow();
                                   });
}

void PaddleInput::remove() {
    if (m_window)
        m_window->removeEventFilter(this);
    m_window.clear();
    disconnect(m_activeConnection);
    disconnect(m_appStateConnection);
}

void PaddleInput::leftWindow() {
    m_paddles.releasePaddles();
    // Qt on X11 marks a press as a repeat while the last event it saw of that key was one. A key
    // that was repeating when the learner switched away had its release go to the other window,
    // so the first press on coming back arrives marked as a repeat: until the next unrepeated key
    // event, a repeat of a paddle that is not held is a new press.
    m_repeatMayBePress = true;
}

bool PaddleInput::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto &key = static_cast<const QKeyEvent &>(*event);
            const bool consumed = keyPressed(key, eventTime(key));
            if (!key.isAutoRepeat())
                m_repeatMayBePress = false;
            return consumed;
        }
        case QEvent::KeyRelease: {
            const auto &key = static_cast<const QKeyEvent &>(*event);
            keyReleased(key, eventTime(key));
            if (!key.isAutoRepeat())
                m_repeatMayBePress = false;
            return false;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PaddleInput::keyPressed(const QKeyEvent &event, KeyClock::time_point at) {
    if (m_paddles.captureMode() || isTextEntryTarget(m_window->focusObject()))
        return false;
    const QString code = keyCodeOf(event);
    if (code.isEmpty())
        return false;

    const Modifiers held = heldModifiers(event.modifiers());
    const auto entries = paddleBindings(m_readSettings ? m_readSettings() : PaddleSettings{});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Modifiers ignorable;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            if (j != i && m_paddles.isHeld(entries[j].element))
                ignorable |= ignorableFor(entries[j]);
        }
        if (matchesPress(entries[i].binding, code, held, ignorable)) {
            if (!event.isAutoRepeat() ||
                (m_repeatMayBePress && !m_paddles.isHeld(entries[i].element)))
                m_paddles.setPaddleState(entries[i].element, true, at);
            return true;
        }
    }
    return false;
}

void PaddleInput::keyReleased(const QKeyEvent &event, KeyClock::time_point at) {
    // X11 reports a held key's repeats as release and press pairs; only the real release counts.
    if (event.isAutoRepeat())
        return;
    const QString code = keyCodeOf(event);
    const auto entries = paddleBindings(m_readSettings ? m_readSettings() : PaddleSettings{});
    for (const PaddleBinding &entry : entries) {
        if (m_paddles.isHeld(entry.element) && releasesBinding(entry.binding, code))
            m_paddles.setPaddleState(entry.element, false, at);
    }
}

} // namespace tonikey::keying
