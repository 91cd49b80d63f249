#pragma once

// The course certificate drawn on a page of 1123 × 794 units (A4 landscape at 96 units per
// inch), in one of two colour themes. The same drawing serves the preview and the files.

#include "state/exam_record.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <array>

namespace tonikey::exam {

inline constexpr double pageWidth = 1123;
inline constexpr double pageHeight = 794;
// A4 at 300 dots per inch.
inline constexpr int exportWidth = 3508;
inline constexpr int exportHeight = 2480;

struct CertificateTheme {
    QString id;
    QColor bgCentre, bgEdge;
    std::array<QColor, 5> gold; // the stops of every gold gradient, at 0, .25, .5, .75 and 1
    QColor text, sub, faint, dot, dash, guilloche, sealInk;
};

inline constexpr char nightTheme[] = "noite";
inline constexpr char paperTheme[] = "papel";

// The theme of that id; any other id gets the night theme.
const CertificateTheme &certificateTheme(const QString &id);

// The printed name: the certificate's name trimmed, or "Operador" when that is empty.
QString printedName(const state::Certificate &certificate);
// The name's type size: the first of 50, 48, … 26 at which it is at most 760 wide, else 26.
int nameFontSize(const QString &name);
// The name's width at that size, in page units.
double nameWidth(const QString &name);

// Draws in page units on `painter` (scale it first).
void drawCertificate(QPainter &painter, const state::Certificate &certificate,
                     const CertificateTheme &theme);
// The drawing at `pixels` (scaled uniformly by the width), opaque RGB.
QImage renderCertificate(const state::Certificate &certificate, const CertificateTheme &theme,
                         QSize pixels = QSize(exportWidth, exportHeight));

} // namespace tonikey::exam
