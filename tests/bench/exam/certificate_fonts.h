#pragma once

#include <QFontDatabase>
#include <QString>

// The typefaces of the drawing, from the files the build embeds in the interface.
inline void addCertificateFonts() {
    for (const char *file : {"/inter/files/inter-latin-wght-normal.woff2",
                             "/jetbrains-mono/files/jetbrains-mono-latin-wght-normal.woff2",
                             "/playfair-display/files/playfair-display-latin-wght-normal.woff2",
                             "/playfair-display/files/playfair-display-latin-wght-italic.woff2"})
        QFontDatabase::addApplicationFont(QStringLiteral(TONIKEY_FONT_DIR) +
                                          QString::fromLatin1(file));
}
