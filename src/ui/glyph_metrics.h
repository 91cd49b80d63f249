#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tonikey::ui {

// One drawn element of a Morse glyph, in units of the glyph's size.
struct GlyphMark {
    bool dash = false;
    double x = 0;
    double width = 1;
};

// Layout and spoken form of a Morse code drawn as dots and dashes.
class GlyphMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr double dotUnits = 1.0;
    static constexpr double dashUnits = 3.0;
    static constexpr double gapUnits = 0.9;

    // Pixels per unit for the sizes xs, sm, md, lg, xl; anything else is md.
    Q_INVOKABLE static int unitFor(const QString &size);
    // "ponto " for each dot and "traço " for each dash, in order.
    Q_INVOKABLE static QString spokenLabel(const QString &code);
    // The marks as {dash, x, width} maps for a Repeater, characters other than . and - skipped.
    Q_INVOKABLE static QVariantList marks(const QString &code);
    Q_INVOKABLE static double widthUnits(const QString &code);

    static std::vector<GlyphMark> layout(const QString &code);
};

} // namespace tonikey::ui
