/*
 * Wraps one finished JPEG in a minimal PDF by appending to a single byte buffer. The page size is
 * formatted once, so the page box and the image scaling agree, and each object's start is noted as
 * it is appended. Those offsets become the cross-reference table, so nothing may be inserted ahead
 * of an object afterwards.
 */
#include "certificate_pdf.h"

#include <array>

namespace tonikey::exam {

namespace {

// The shortest decimal form: 841.89, 595.28, 100.
QByteArray number(double value) {
    return QByteArray::number(value, 'g', 15);
}

} // namespace

QByteArray pdfTitleText(const QString &title) {
    QByteArray out;
    for (const QChar c : title) {
        const char16_t u = c.unicode();
        // Such characters are dropped, not replaced: "São (1)" comes out as "So \(1\)".
        if (u < 32 || u > 126)
            continue;
        if (u == u'\\' || u == u'(' || u == u')')
            out += '\\';
        out += char(u);
    }
    return out;
}

QByteArray buildCertificatePdf(const QByteArray &jpeg, int pixelWidth, int pixelHeight,
                               double pageWidth, double pageHeight, const QString &title) {
    const QByteArray w = number(pageWidth);
    const QByteArray h = number(pageHeight);
    // PDF paints an image into the unit square, so this matrix stretches it to w by h points,
    // whatever the JPEG's own proportions.
    const QByteArray content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q";

    QByteArray pdf;
    pdf.reserve(jpeg.size() + 1024);
    // The second line's high bytes mark the file as binary for transfer programs.
    pdf += "%PDF-1.4\n%\xC3\xA2\xC3\xA3\xC3\x8F\xC3\x93\n";

    std::array<qsizetype, 6> offsets{};
    const auto object = [&](int n, const QByteArray &body) {
        offsets[std::size_t(n - 1)] = pdf.size();
        pdf += QByteArray::number(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
                  "] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>");
    object(4, "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(pixelWidth) +
                  " /Height " + QByteArray::number(pixelHeight) +
                  " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
                  QByteArray::number(jpeg.size()) + " >>\nstream\n" + jpeg + "\nendstream");
    object(5, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                  "\nendstream");
    object(6, "<< /Title (" + pdfTitleText(title) + ") /Creator (Tonikey) >>");

    // Seven entries follow: the free entry 0 and the six objects. Readers locate an entry by
    // multiplication, so each must be exactly 20 bytes, hence the ten-digit padding and the space
    // before the newline.
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 7\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace tonikey::exam
