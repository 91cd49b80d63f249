#pragma once

// A one-page PDF 1.4 file around one JPEG image stretched over the page: six objects, the
// cross-reference table and the trailer, written byte by byte. The JPEG is embedded unchanged
// (DCTDecode), so the page holds exactly the drawing that was encoded.

#include <QByteArray>
#include <QString>

namespace tonikey::exam {

// A4 landscape, in points.
inline constexpr double a4LandscapeWidth = 841.89;
inline constexpr double a4LandscapeHeight = 595.28;

// `jpeg` of `pixelWidth` × `pixelHeight` on a page of `pageWidth` × `pageHeight` points.
QByteArray buildCertificatePdf(const QByteArray &jpeg, int pixelWidth, int pixelHeight,
                               double pageWidth, double pageHeight, const QString &title);

// The title as a PDF literal string body: backslashes and parentheses escaped, everything
// outside printable ASCII removed.
QByteArray pdfTitleText(const QString &title);

} // namespace tonikey::exam
