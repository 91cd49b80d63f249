#pragma once

#include <QString>
#include <vector>

namespace tonikey::services {

// A QR Code as its square of modules, true for dark.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;

    bool at(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
    bool empty() const { return size == 0; }
};

// Encodes the UTF-8 text at error-correction level M; empty when it cannot be encoded.
QrMatrix encodeQr(const QString &text);

} // namespace tonikey::services
