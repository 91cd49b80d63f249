#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// Numbers behind a slider: where a value sits on its track and which step it snaps to.
class RangeScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // (value − min) / (max − min), kept within 0..1; 0 for an empty or inverted range.
    Q_INVOKABLE static double fraction(double value, double min, double max);
    // The nearest min + k·step within min..max (a step of 0 or less counts as 1).
    Q_INVOKABLE static double snap(double value, double min, double max, double step);
};

} // namespace tonikey::ui
