#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>
#include <variant>

namespace tonikey::app {

// A monitor as the fitting sees it; rectangles in physical pixels.
struct Monitor {
    QRect rect;
    QRect workArea;
    double scale = 1.0;
};

// The monitor's work area, or its whole rectangle when the work area is empty in either direction.
QRect fittingArea(const Monitor &monitor);

// Frame allowance in logical pixels from the inner and outer sizes (physical). A frame that looks
// implausible (outer smaller than inner, an empty inner size, or wider than 64 / taller than 120
// logical pixels) counts as no frame.
QSizeF frameAllowance(QSize inner, QSize outer, double scale);

// The content size (logical pixels, unrounded) to ask for on a monitor with the given area.
QSizeF fittedContentSize(QRect area, double scale, QSize inner, QSize outer);

// Top-left corner (physical pixels) that centres a window of the given outer size in the area; a
// window larger than the area sits at the area's corner.
QPoint centredPosition(QRect area, QSize outer);

// The window operations the fitting uses. Each may fail with an error text.
class FitWindow {
public:
    template <typename T> using Result = std::variant<T, QString>;
    struct Ok {};

    virtual ~FitWindow() = default;
    virtual Result<std::optional<Monitor>> currentMonitor() = 0;
    virtual Result<std::optional<Monitor>> primaryMonitor() = 0;
    virtual Result<QSize> innerSize() = 0; // physical
    virtual Result<QSize> outerSize() = 0; // physical
    virtual Result<Ok> setSize(QSizeF logical) = 0;
    virtual Result<Ok> setPosition(QPoint physical) = 0;
    virtual Result<Ok> show() = 0;
    virtual Result<Ok> focus() = 0;
};

// Fits, centres, shows and focuses the window. On any failure returns the error line that belongs
// on standard error ("could not size the window: ...") after showing the window anyway.
std::optional<QString> fitAndShow(FitWindow &window);

} // namespace tonikey::app
