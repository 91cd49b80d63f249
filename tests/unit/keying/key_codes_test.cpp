#include "keying/key_codes.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace tonikey::keying {
namespace {

// X keycodes as `xev` reports them on a PC keyboard with the evdev rules.
TEST(KeyCodes, KnownXkbKeycodes) {
    const std::pair<unsigned, const char *> cases[] = {
        {38, "KeyA"},
        {54, "KeyC"},
        {55, "KeyV"},
        {14, "Digit5"},
        {19, "Digit0"},
        {65, "Space"},
        {36, "Enter"},
        {9, "Escape"},
        {22, "Backspace"},
        {37, "ControlLeft"},
        {105, "ControlRight"},
        {50, "ShiftLeft"},
        {62, "ShiftRight"},
        {64, "AltLeft"},
        {108, "AltRight"},
        {133, "MetaLeft"},
        {134, "MetaRight"},
        {135, "ContextMenu"},
        {94, "IntlBackslash"},
        {97, "IntlRo"},
        {84, "Numpad5"},
        {104, "NumpadEnter"},
        {63, "NumpadMultiply"},
        {67, "F1"},
        {96, "F12"},
        {191, "F13"},
        {202, "F24"},
        {113, "ArrowLeft"},
        {116, "ArrowDown"},
        {119, "Delete"},
        {121, "AudioVolumeMute"},
        {172, "MediaPlayPause"},
        {127, "Pause"},
        {0, ""},
        {8, ""},
        {255, ""},
    };
    for (const auto &[keycode, code] : cases)
        EXPECT_EQ(codeFromXkbKeycode(keycode), QString::fromLatin1(code)) << keycode;
}

TEST(KeyCodes, KnownMacVirtualKeys) {
    const std::pair<unsigned, const char *> cases[] = {
        {0x00, "KeyA"},       {0x08, "KeyC"},          {0x17, "Digit5"},       {0x31, "Space"},
        {0x24, "Enter"},      {0x3B, "ControlLeft"},   {0x3E, "ControlRight"}, {0x38, "ShiftLeft"},
        {0x3C, "ShiftRight"}, {0x3A, "AltLeft"},       {0x3D, "AltRight"},     {0x37, "MetaLeft"},
        {0x36, "MetaRight"},  {0x0A, "IntlBackslash"}, {0x57, "Numpad5"},      {0x7A, "F1"},
        {0x5A, "F20"},        {0x7B, "ArrowLeft"},     {0x75, "Delete"},       {0x33, "Backspace"},
        {0x7F, ""},
    };
    for (const auto &[key, code] : cases)
        EXPECT_EQ(codeFromMacVirtualKey(key), QString::fromLatin1(code)) << key;
}

QStringList numbered(const char *prefix, int first, int last) {
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QString::fromLatin1(prefix) + QString::number(i);
    return names;
}

QStringList fullKeyboard(int lastFunctionKey) {
    QStringList names =
        numbered("Digit", 0, 9) + numbered("Numpad", 0, 9) + numbered("F", 1, lastFunctionKey);
    for (char c = 'A'; c <= 'Z'; ++c)
        names << QStringLiteral("Key") + QLatin1Char(c);
    for (const char *side : {"Left", "Right"}) {
        for (const char *mod : {"Control", "Shift", "Alt", "Meta"})
            names << QString::fromLatin1(mod) + QString::fromLatin1(side);
    }
    names << QStringList{"Escape",       "Tab",           "CapsLock",       "Space",
                         "Enter",        "Backspace",     "Minus",          "Equal",
                         "BracketLeft",  "BracketRight",  "Backslash",      "Semicolon",
                         "Quote",        "Backquote",     "Comma",          "Period",
                         "Slash",        "IntlBackslash", "Insert",         "Delete",
                         "Home",         "End",           "PageUp",         "PageDown",
                         "ArrowUp",      "ArrowDown",     "ArrowLeft",      "ArrowRight",
                         "NumLock",      "NumpadAdd",     "NumpadSubtract", "NumpadMultiply",
                         "NumpadDivide", "NumpadDecimal", "NumpadEnter",    "ContextMenu"};
    return names;
}

void expectCompleteAndUnambiguous(std::span<const NativeKey> table, int lastFunctionKey) {
    QSet<unsigned> natives;
    QSet<QString> codes;
    for (const NativeKey &key : table) {
        EXPECT_FALSE(natives.contains(key.native)) << "native " << key.native << " twice";
        EXPECT_FALSE(codes.contains(QString::fromLatin1(key.code))) << key.code << " twice";
        natives.insert(key.native);
        codes.insert(QString::fromLatin1(key.code));
    }
    for (const QString &name : fullKeyboard(lastFunctionKey))
        EXPECT_TRUE(codes.contains(name)) << name.toStdString() << " missing";
}

TEST(KeyCodes, LinuxTableCoversAFullKeyboardOnce) {
    expectCompleteAndUnambiguous(linuxKeys(), 24);
}

TEST(KeyCodes, MacTableCoversAFullKeyboardOnce) {
    expectCompleteAndUnambiguous(macKeys(), 20);
}

} // namespace
} // namespace tonikey::keying
