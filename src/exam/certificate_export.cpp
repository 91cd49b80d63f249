#include "certificate_export.h"

#include "exam/certificate_pdf.h"
#include "host/file_commands.h"

#include <QBuffer>
#include <QImageWriter>

namespace tonikey::exam {

QString certificateFileName(const state::Certificate &certificate, CertificateKind kind) {
    const QString who = certificate.call.isEmpty() ? certificate.name : certificate.call;
    return host::cleanFileName(
        QStringLiteral("Certificado Tonikey - ") + who +
        (kind == CertificateKind::Png ? QStringLiteral(".png") : QStringLiteral(".pdf")));
}

namespace {

QByteArray encode(const QImage &image, const char *format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

QByteArray encodePng(const QImage &image) {
    return encode(image, "png", -1);
}

QByteArray encodeJpeg(const QImage &image, int quality) {
    return encode(image, "jpeg", quality);
}

QByteArray certificateFile(const QImage &image, const state::Certificate &certificate,
                           CertificateKind kind) {
    if (image.isNull())
        return {};
    if (kind == CertificateKind::Png)
        return encodePng(image);
    const QByteArray jpeg = encodeJpeg(image);
    if (jpeg.isEmpty())
        return {};
    return buildCertificatePdf(jpeg, image.width(), image.height(), a4LandscapeWidth,
                               a4LandscapeHeight,
                               QStringLiteral("Certificado Tonikey - ") + certificate.name);
}

SavedCertificate saveCertificate(const state::Certificate &certificate,
                                 const CertificateTheme &theme, CertificateKind kind) {
    const QImage image = renderCertificate(certificate, theme);
    const QByteArray bytes = certificateFile(image, certificate, kind);
    if (bytes.isEmpty())
        return {{}, QString::fromUtf8(encodeFailed)};
    const host::CommandResult saved =
        host::saveDownload(certificateFileName(certificate, kind), bytes);
    if (!saved.ok())
        return {{}, saved.error};
    return {saved.value, {}};
}

QString revealCertificate(const QString &path) {
    return host::revealPath(path).error;
}

} // namespace tonikey::exam
