#include "ui/fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace tonikey::ui {

void registerFonts() {
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int loaded = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        if (QFontDatabase::addApplicationFont(file) < 0)
            qWarning("Font %s could not be loaded", qPrintable(file));
        else
            ++loaded;
    }
    if (loaded == 0)
        qWarning("No embedded fonts were found under :/fonts");
}

} // namespace tonikey::ui
