#include "ui/range_scale.h"

#include <algorithm>
#include <cmath>

namespace tonikey::ui {

double RangeScale::fraction(double value, double min, double max) {
    if (!(max > min) || std::isnan(value))
        return 0;
    return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

double RangeScale::snap(double value, double min, double max, double step) {
    if (!(max > min))
        return min;
    if (!(step > 0))
        step = 1;
    if (std::isnan(value))
        return min;
    const double clamped = std::clamp(value, min, max);
    double snapped = min + std::round((clamped - min) / step) * step;
    if (snapped > max + 1e-9)
        snapped -= step;
    // Steps such as 0.1 accumulate binary noise; keep the digits the step itself has.
    const double scale = std::pow(10.0, std::max(0.0, std::ceil(-std::log10(step)) + 2));
    return std::round(snapped * scale) / scale;
}

} // namespace tonikey::ui
