#include "ui/fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace tonikey::ui {

void registerFonts() {
    // No name filter: it matches through QRegularExpression, whose first match on a thread
    // waits for the dynamic loader's lock, which the graphics driver loading beside holds for
    // tens of milliseconds.
    QDirIterator it(QStringLiteral(":/fonts"), QDir::Files, QDirIterator::Subdirectories);
    int loaded = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        if (!file.endsWith(QLatin1StringView(".ttf")))
            continue;
        if (QFontDatabase::addApplicationFont(file) < 0)
            qWarning("Font %s could not be loaded", qPrintable(file));
        else
            ++loaded;
    }
    if (loaded == 0)
        qWarning("No embedded fonts were found under :/fonts");
}

} // namespace tonikey::ui
