#pragma once

// The certificate as a file: drawn at full resolution, encoded as PNG or as a PDF holding a JPEG
// of the drawing, and saved into Downloads. Every step here may run off the interface thread.

#include "exam/certificate_painter.h"
#include "state/exam_record.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tonikey::exam {

enum class CertificateKind { Png, Pdf };

inline constexpr int jpegQuality = 93;
inline constexpr char encodeFailed[] = "Falha ao gerar a imagem";

// "Certificado Tonikey - {callsign, or the name without one}.png" or ".pdf", cleaned for the
// file system (accents dropped, only letters, digits, ".", "_", "-" and spaces kept).
QString certificateFileName(const state::Certificate &certificate, CertificateKind kind);

// PNG or JPEG bytes of `image`; empty when the encoder yields nothing.
QByteArray encodePng(const QImage &image);
QByteArray encodeJpeg(const QImage &image, int quality = jpegQuality);

// The file's bytes for `image` (the drawing at full resolution); empty when encoding failed.
QByteArray certificateFile(const QImage &image, const state::Certificate &certificate,
                           CertificateKind kind);

struct SavedCertificate {
    QString path;  // the file written, on success
    QString error; // the reason, on failure
};

// Draws, encodes and saves into Downloads, never overwriting a file.
SavedCertificate saveCertificate(const state::Certificate &certificate,
                                 const CertificateTheme &theme, CertificateKind kind);

// Shows a certificate saved in this run in the file manager; the error text, empty on success.
QString revealCertificate(const QString &path);

} // namespace tonikey::exam
