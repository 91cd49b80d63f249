#pragma once

// Physical key names (the UI Events `code` values: "KeyA", "Digit5", "ControlLeft", ...) from the
// native key codes Qt passes along with each key event. Left and right modifiers stay distinct,
// and the name does not depend on the keyboard layout or on the modifiers held.

#include <QString>
#include <span>

class QKeyEvent;

namespace tonikey::keying {

struct NativeKey {
    unsigned native;
    const char *code;
};

// Linux evdev codes; X11 and Wayland deliver them as XKB keycodes, which are 8 higher.
std::span<const NativeKey> linuxKeys();
// macOS virtual key codes (the kVK_* constants).
std::span<const NativeKey> macKeys();

// Empty for a code the table does not know (and for 0, which synthesised events carry).
QString codeFromXkbKeycode(unsigned xkbKeycode);
QString codeFromMacVirtualKey(unsigned virtualKey);

// The name of the key this event is about, from the native code of the platform built for;
// empty when the event carries none that is known.
QString keyCodeOf(const QKeyEvent &event);

} // namespace tonikey::keying
