#pragma once

// How far two pictures of one size are apart, channel by channel: the largest difference of any
// pixel and the mean over all of them.
#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace tonikey::test {

struct Difference {
    int max = 0;
    double mean = 0;
};

inline Difference compare(const QImage &a, const QImage &b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    Difference d;
    long long sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            const int diff = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            d.max = std::max(d.max, diff);
            sum += diff;
        }
    }
    d.mean = double(sum) / (double(x.width()) * x.height());
    return d;
}

} // namespace tonikey::test
