#include "services/qr_code.h"

#include <qrencode.h>

namespace tonikey::services {

QrMatrix encodeQr(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    QRcode *code = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return {};
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.dark.resize(size_t(code->width) * size_t(code->width));
    for (size_t i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return matrix;
}

} // namespace tonikey::services
