/*
 * Listens for one key or combination in a window and stores it as the dot or dash binding in the
 * session's settings. While listening, an event filter on the window feeds handleKey(), and the
 * paddles are in capture mode. A press of an ordinary key, or the release of the first modifier
 * pressed, ends in finish(), which saves and stops. Capture mode outlasts listening by a short
 * timer.
 */
#include "ui/screens/onboarding/key_capture_model.h"

#include "keying/binding.h"
#include "keying/key_codes.h"
#include "keying/paddles.h"
#include "ui/shell/app_session.h"

#include <QKeyEvent>
#include <QWindow>

namespace tonikey::ui {

namespace {

QString modifierNames(keying::Modifiers mods) {
    // Matched by position with keying::modifierOrder, so both must keep the same order and length.
    static const char *const names[] = {"Ctrl", "Alt", "Shift", "Meta"};
    QStringList held;
    for (std::size_t i = 0; i < keying::modifierOrder.size(); ++i) {
        if (mods.testFlag(keying::modifierOrder[i]))
            held << QString::fromLatin1(names[i]);
    }
    return held.join(QLatin1Char('+'));
}

} // namespace

KeyCaptureModel::KeyCaptureModel(QObject *parent)
    : KeyCaptureModel(AppSession::current(), parent) {}

KeyCaptureModel::KeyCaptureModel(AppSession &session, QObject *parent)
    : QObject(parent), session_(&session) {
    captureRelease_.setSingleShot(true);
    captureRelease_.setInterval(captureReleaseMs);
    connect(&captureRelease_, &QTimer::timeout, this, [this] {
        if (session_ && session_->paddles())
            session_->paddles()->setCaptureMode(false);
    });
    connect(&session, &AppSession::recordsChanged, this, &KeyCaptureModel::bindingChanged);
}

KeyCaptureModel::~KeyCaptureModel() {
    if (listening_) {
        if (window_)
            window_->removeEventFilter(this);
        // Going away mid-capture must not leave the paddles deaf.
        if (session_ && session_->paddles())
            session_->paddles()->setCaptureMode(false);
    }
}

void KeyCaptureModel::setWhich(const QString &which) {
    if (which == which_)
        return;
    which_ = which;
    emit whichChanged();
    // label() depends on which_, so the shown binding changes with it.
    emit bindingChanged();
}

void KeyCaptureModel::setWindow(QWindow *window) {
    if (window == window_)
        return;
    // Must come before window_ changes, because stopping removes the filter from the window held
    // at that moment.
    stop();
    window_ = window;
    emit windowChanged();
}

QString KeyCaptureModel::label() const {
    if (!session_)
        return keying::bindingLabel(QString());
    const state::Settings &s = session_->settings();
    // Any value other than "dashKey" means the dot key, here and in finish().
    return keying::bindingLabel(which_ == QLatin1StringView("dashKey") ? s.dashKey : s.dotKey);
}

QString KeyCaptureModel::prompt() const {
    if (heldText_.isEmpty())
        return QStringLiteral("Pressione a tecla ou combinação…");
    return heldText_ + QStringLiteral(" + …");
}

void KeyCaptureModel::toggle() {
    if (listening_)
        stop();
    else
        setListening(true);
}

void KeyCaptureModel::stop() {
    if (listening_)
        setListening(false);
}

void KeyCaptureModel::setListening(bool on) {
    firstModifier_.clear();
    heldText_.clear();
    listening_ = on;
    keying::Paddles *paddles = session_ ? session_->paddles() : nullptr;
    if (on) {
        // Listening again within the delay would otherwise let the earlier timer switch capture
        // mode off in the middle of the new capture.
        captureRelease_.stop();
        if (paddles)
            paddles->setCaptureMode(true);
        // Installed last, this filter sees each key before the paddles and every item.
        if (window_)
            window_->installEventFilter(this);
    } else {
        if (window_)
            window_->removeEventFilter(this);
        // A capture can end on a key press, with that key still down, so the paddles stay in
        // capture mode a little longer.
        captureRelease_.start();
    }
    emit listeningChanged();
}

bool KeyCaptureModel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && listening_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
         event->type() == QEvent::ShortcutOverride)) {
        // The override is swallowed but not handled, since the key press that follows it brings
        // the same key.
        if (event->type() != QEvent::ShortcutOverride)
            handleKey(static_cast<const QKeyEvent &>(*event));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Ctrl followed by K binds the pair as soon as K goes down. Ctrl pressed and released alone binds
// Ctrl. With Ctrl then Shift held, releasing Shift does nothing and releasing Ctrl binds Ctrl
// alone.
bool KeyCaptureModel::handleKey(const QKeyEvent &event) {
    if (!listening_)
        return false;
    const QString code = keying::keyCodeOf(event);
    if (event.isAutoRepeat() || code.isEmpty())
        return true;
    const auto modifier = keying::modifierOfCode(code);
    if (event.type() == QEvent::KeyRelease) {
        if (!firstModifier_.isEmpty() && code == firstModifier_)
            finish(keying::formatBinding({code, {}}));
        return true;
    }
    // Tested before the held modifiers, so Escape cancels in any combination and cannot be bound.
    if (code == QLatin1StringView("Escape")) {
        stop();
        return true;
    }
    keying::Modifiers held = keying::heldModifiers(event.modifiers());
    if (modifier) {
        // Some platforms report a modifier's own press without it held.
        held |= *modifier;
        if (firstModifier_.isEmpty())
            firstModifier_ = code;
        heldText_ = modifierNames(held);
        // listening_ is unchanged, but heldText_ is not, and prompt() is built from it.
        emit listeningChanged();
        return true;
    }
    finish(keying::formatBinding({code, held}));
    return true;
}

void KeyCaptureModel::finish(const QString &binding) {
    if (session_) {
        const bool dash = which_ == QLatin1StringView("dashKey");
        state::updateSettings(session_->settingsStore(), [&](state::Settings &s) {
            QString &mine = dash ? s.dashKey : s.dotKey;
            QString &other = dash ? s.dotKey : s.dashKey;
            // Keeps the two keys distinct by swapping: with dot A and dash B, choosing B for the
            // dot gives the dash A. The old value must be handed over before it is overwritten.
            // Parsed bindings are compared, not their text.
            if (keying::parseBinding(other) == keying::parseBinding(binding))
                other = mine;
            mine = binding;
        });
    }
    stop();
    emit bindingChanged();
}

} // namespace tonikey::ui
