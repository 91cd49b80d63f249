#include "ui/fonts.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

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
        // An uncompressed file is handed over where it lies (the program's own pages, which
        // stay mapped); reading it by name would copy it to the heap.
        const QResource resource(file);
        const int id =
            resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
                ? QFontDatabase::addApplicationFontFromData(
                      QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                              static_cast<qsizetype>(resource.size())))
                : QFontDatabase::addApplicationFont(file);
        if (id < 0)
            qWarning("Font %s could not be loaded", qPrintable(file));
        else
            ++loaded;
    }
    if (loaded == 0)
        qWarning("No embedded fonts were found under :/fonts");
}

void useTextFamilyByDefault() {
    QFont font = QGuiApplication::font();
    font.setFamily(textFamily);
    QGuiApplication::setFont(font);
}

} // namespace tonikey::ui
