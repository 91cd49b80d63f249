#pragma once

#include <QString>

namespace tonikey::ui {

// Family names as the embedded font files register them (not the web font names); Theme.qml
// uses the same names.
inline const QString textFamily = QStringLiteral("Inter");
inline const QString monoFamily = QStringLiteral("JetBrains Mono");
inline const QString certificateFamily = QStringLiteral("Playfair Display");

// Adds every font file embedded under :/fonts to the application's font database; a file that
// cannot be loaded is reported as a warning.
void registerFonts();

// Makes the text family the application's default font, keeping the platform's size, so that
// text nobody gave a family (a control's own label, a default QFont) uses an embedded font too
// instead of making the font database match and load a system one.
void useTextFamilyByDefault();

} // namespace tonikey::ui
