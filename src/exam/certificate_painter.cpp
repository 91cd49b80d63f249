#include "certificate_painter.h"

#include "morse/morse.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <cmath>
#include <numbers>
#include <vector>

namespace tonikey::exam {

namespace {

constexpr double centreX = 561.5;

const CertificateTheme &night() {
    static const CertificateTheme theme{
        QString::fromLatin1(nightTheme),
        QColor(0x12, 0x1b, 0x2c),
        QColor(0x04, 0x06, 0x0a),
        {QColor(0x8a, 0x64, 0x20), QColor(0xf6, 0xd5, 0x8a), QColor(0xc8, 0x92, 0x2e),
         QColor(0xff, 0xe7, 0xb0), QColor(0xa8, 0x78, 0x2a)},
        QColor(0xf6, 0xf2, 0xea),
        QColor(0xaa, 0xb5, 0xc5),
        QColor(0x66, 0x71, 0x84),
        QColor(0x5e, 0xea, 0xd4),
        QColor(0xff, 0xb5, 0x47),
        QColor::fromRgbF(246 / 255.0f, 213 / 255.0f, 138 / 255.0f, 0.055f),
        QColor(0x2b, 0x1d, 0x05)};
    return theme;
}

const CertificateTheme &paper() {
    static const CertificateTheme theme{
        QString::fromLatin1(paperTheme),
        QColor(0xff, 0xfb, 0xf2),
        QColor(0xef, 0xe3, 0xc8),
        {QColor(0x6f, 0x4c, 0x12), QColor(0xd4, 0xa2, 0x3f), QColor(0x94, 0x66, 0x1a),
         QColor(0xe6, 0xc3, 0x6c), QColor(0x6f, 0x4c, 0x12)},
        QColor(0x18, 0x20, 0x2c),
        QColor(0x4a, 0x55, 0x66),
        QColor(0x8a, 0x8f, 0x99),
        QColor(0x1d, 0x3b, 0x62),
        QColor(0xb0, 0x6f, 0x12),
        QColor::fromRgbF(148 / 255.0f, 102 / 255.0f, 26 / 255.0f, 0.07f),
        QColor(0x2b, 0x1d, 0x05)};
    return theme;
}

enum class Face { Serif, Sans, Mono };

// Type is measured on a device of 96 dots per inch, where a point size of 0.75 × n is n page
// units; every image drawn on has the same resolution, so measuring and drawing agree.
const QPaintDevice *pageDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

QFontMetricsF metrics(const QFont &f) {
    return QFontMetricsF(f, pageDevice());
}

// Sizes are in page units; the painter's scale turns them into pixels, so the type is laid out
// once at page size and drawn from outlines at any resolution.
QFont font(Face face, int weight, double size, bool italic = false) {
    QFont f(face == Face::Serif  ? QStringLiteral("Playfair Display")
            : face == Face::Sans ? QStringLiteral("Inter")
                                 : QStringLiteral("JetBrains Mono"));
    f.setStyleHint(face == Face::Serif  ? QFont::Serif
                   : face == Face::Sans ? QFont::SansSerif
                                        : QFont::Monospace);
    // Pixel sizes are whole numbers and ours are not: a point size on a 96-dpi device instead.
    f.setPointSizeF(size * 72.0 / 96.0);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QGradientStops goldStops(const CertificateTheme &theme) {
    QGradientStops stops;
    for (int i = 0; i < 5; ++i)
        stops.append({i / 4.0, theme.gold[std::size_t(i)]});
    return stops;
}

QBrush gold(const CertificateTheme &theme, QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    g.setStops(goldStops(theme));
    return g;
}

// Text centred on x with its baseline at y.
void centred(QPainter &p, const QFont &f, const QString &text, double x, double y) {
    p.setFont(f);
    const double w = metrics(f).horizontalAdvance(text);
    p.drawText(QPointF(x - w / 2, y), text);
}

// Characters one by one with `spacing` between neighbours, the run centred on x.
void spaced(QPainter &p, const QFont &f, const QString &text, double spacing, double x, double y) {
    p.setFont(f);
    const QFontMetricsF m = metrics(f);
    const QList<uint> codes = text.toUcs4();
    std::vector<double> advances;
    double total = 0;
    for (const uint c : codes) {
        advances.push_back(
            m.horizontalAdvance(QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1)));
        total += advances.back();
    }
    if (!codes.isEmpty())
        total += spacing * double(codes.size() - 1);
    double at = x - total / 2;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        p.drawText(QPointF(at, y),
                   QString::fromUcs4(reinterpret_cast<const char32_t *>(&codes[i]), 1));
        at += advances[std::size_t(i)] + spacing;
    }
}

// Morse as items: a dot or dash of its width, or a gap.
struct MorseItem {
    enum Kind { Dot, Dash, Gap } kind;
    double width;
};

std::vector<MorseItem> morseLayout(const QString &text, double scale = 1) {
    std::vector<MorseItem> items;
    for (const QString &token : morse::tokenize(text)) {
        if (token == morse::wordSeparator) {
            items.push_back({MorseItem::Gap, 14 * scale});
            continue;
        }
        const QString pattern = morse::patternOf(token).value_or(QString());
        if (pattern.isEmpty())
            continue;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (i > 0)
                items.push_back({MorseItem::Gap, 4 * scale});
            const bool dot = pattern[i] == u'.';
            items.push_back({dot ? MorseItem::Dot : MorseItem::Dash, (dot ? 4.4 : 13) * scale});
        }
        items.push_back({MorseItem::Gap, 9 * scale});
    }
    return items;
}

double widthOf(const std::vector<MorseItem> &items) {
    double w = 0;
    for (const MorseItem &item : items)
        w += item.width;
    return w;
}

// Draws the items from x along a line at y: dots of `radius`, dashes `height` high.
void drawMorse(QPainter &p, const std::vector<MorseItem> &items, double x, double y, double radius,
               double height, const QColor &dot, const QColor &dash) {
    p.setPen(Qt::NoPen);
    for (const MorseItem &item : items) {
        if (item.kind == MorseItem::Dot) {
            p.setBrush(dot);
            p.drawEllipse(QPointF(x + item.width / 2, y), radius, radius);
        } else if (item.kind == MorseItem::Dash) {
            p.setBrush(dash);
            p.drawRoundedRect(QRectF(x, y - height / 2, item.width, height), height / 2,
                              height / 2);
        }
        x += item.width;
    }
}

// The border run: the text's layout repeated while the next item fits, trailing gaps dropped,
// centred in the length.
void morseRun(QPainter &p, const QString &text, double length, const CertificateTheme &theme) {
    const std::vector<MorseItem> unit = morseLayout(text);
    std::vector<MorseItem> run;
    double used = 0;
    for (std::size_t i = 0; !unit.empty(); i = (i + 1) % unit.size()) {
        if (used + unit[i].width > length)
            break;
        run.push_back(unit[i]);
        used += unit[i].width;
    }
    while (!run.empty() && run.back().kind == MorseItem::Gap) {
        used -= run.back().width;
        run.pop_back();
    }
    drawMorse(p, run, (length - used) / 2, 0, 2.2, 4.4, theme.dot, theme.dash);
}

QStringList wrapWords(const QString &text, const QFontMetricsF &m, double width) {
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ')) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && m.horizontalAdvance(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString issueDateText(const QString &iso) {
    const QDateTime when = QDateTime::fromString(iso, Qt::ISODateWithMs);
    const QDate date = when.isValid() ? when.toLocalTime().date() : QDate();
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(date, QStringLiteral("d 'de' MMMM 'de' yyyy"));
}

int wholePercent(double fraction) {
    return int(std::floor(fraction * 100 + 0.5));
}

void drawSeal(QPainter &p, const CertificateTheme &theme) {
    constexpr double R = 50;
    constexpr double turn = 2 * std::numbers::pi;
    p.save();
    p.translate(centreX, 660);

    QPolygonF burst;
    for (int k = 0; k < 72; ++k) {
        const double a = turn * k / 72;
        const double b = turn * (k + 0.5) / 72;
        const double outer = R + (k % 2 == 0 ? 12 : 7);
        burst << QPointF(R * std::cos(a), R * std::sin(a))
              << QPointF(outer * std::cos(b), outer * std::sin(b));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(gold(theme, QPointF(-R, -R), QPointF(R, R)));
    p.drawPolygon(burst);

    QRadialGradient disc(QPointF(0, 0), R, QPointF(-0.35 * R, -0.4 * R), 0.1 * R);
    disc.setColorAt(0, QColor(0xff, 0xf1, 0xc9));
    disc.setColorAt(0.45, theme.gold[1]);
    disc.setColorAt(1, theme.gold[2]);
    p.setBrush(disc);
    p.drawEllipse(QPointF(0, 0), R, R);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(43, 29, 5, int(0.55 * 255)), 1));
    p.drawEllipse(QPointF(0, 0), R - 5, R - 5);
    p.drawEllipse(QPointF(0, 0), R - 21, R - 21);

    const QString ring = QStringLiteral("APROVADO · TONIKEY · 73 · ");
    const QFont ringFont = font(Face::Sans, 700, 9);
    p.setFont(ringFont);
    p.setPen(theme.sealInk);
    const QFontMetricsF rm = metrics(ringFont);
    const double middle = (rm.ascent() - rm.descent()) / 2;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        p.save();
        p.rotate(360.0 * double(i) / double(ring.size()));
        const QString c(ring[i]);
        p.drawText(QPointF(-rm.horizontalAdvance(c) / 2, -(R - 13) + middle), c);
        p.restore();
    }

    centred(p, font(Face::Serif, 800, 27), QStringLiteral("CW"), 0, -5);
    std::vector<MorseItem> cw = morseLayout(QStringLiteral("CW"), 0.62);
    const double w = widthOf(cw) - 9 * 0.62;
    drawMorse(p, cw, -w / 2, 15, 1.5, 3, theme.sealInk, theme.sealInk);
    p.restore();
}

} // namespace

const CertificateTheme &certificateTheme(const QString &id) {
    return id == QLatin1String(paperTheme) ? paper() : night();
}

QString printedName(const state::Certificate &certificate) {
    const QString name = certificate.name.trimmed();
    return name.isEmpty() ? QStringLiteral("Operador") : name;
}

int nameFontSize(const QString &name) {
    for (int size = 50; size >= 26; size -= 2) {
        if (metrics(font(Face::Serif, 600, size)).horizontalAdvance(name) <= 760)
            return size;
    }
    return 26;
}

double nameWidth(const QString &name) {
    return metrics(font(Face::Serif, 600, nameFontSize(name))).horizontalAdvance(name);
}

void drawCertificate(QPainter &p, const state::Certificate &c, const CertificateTheme &theme) {
    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);

    // 1. background
    QRadialGradient bg(QPointF(centreX, 397), 842.25, QPointF(centreX, 238.2), 40);
    bg.setColorAt(0, theme.bgCentre);
    bg.setColorAt(1, theme.bgEdge);
    p.fillRect(QRectF(0, 0, pageWidth, pageHeight), bg);

    // 2. guilloche
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(theme.guilloche, 0.8));
    for (int t = 0; t < 36; ++t) {
        QPolygonF line;
        for (int x = 40; x <= 1078; x += 6)
            line << QPointF(x, 397 +
                                   std::sin(x / 95.0 + 0.35 * t) * (150 + 60 * std::sin(0.6 * t)) +
                                   14 * std::sin(x / 31.0 + t));
        p.drawPolyline(line);
    }

    // 3. frame
    const QBrush frameGold = gold(theme, QPointF(0, 0), QPointF(pageWidth, pageHeight));
    p.setPen(QPen(frameGold, 2.4));
    p.drawRect(QRectF(20, 20, 1083, 754));
    p.setPen(QPen(frameGold, 0.8));
    p.drawRect(QRectF(30, 30, 1063, 734));

    // 4. corner ornaments, each pointing into its corner
    const std::array<std::pair<QPointF, QPointF>, 4> corners{{
        {{38, 38}, {1, 1}},
        {{1085, 38}, {-1, 1}},
        {{38, 756}, {1, -1}},
        {{1085, 756}, {-1, -1}},
    }};
    for (const auto &[at, mirror] : corners) {
        p.save();
        p.translate(at);
        p.scale(mirror.x(), mirror.y());
        const QBrush g = gold(theme, QPointF(0, 0), QPointF(70, 70));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(g, 1.6));
        p.drawPolyline(QPolygonF{{0, 64}, {0, 0}, {64, 0}});
        p.setPen(QPen(g, 0.8));
        p.drawPolyline(QPolygonF{{8, 44}, {8, 8}, {44, 8}});
        QPolygonF arc;
        for (int i = 0; i <= 24; ++i) {
            const double a = std::numbers::pi / 2 * i / 24;
            arc << QPointF(26 * std::cos(a), 26 * std::sin(a));
        }
        p.drawPolyline(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(QPolygonF{{16, 10}, {22, 16}, {16, 22}, {10, 16}});
        p.restore();
    }

    // 5. Morse border
    const QString border =
        (c.call.isEmpty() ? QStringLiteral("CW") : c.call) + QStringLiteral(" TONIKEY 73 ");
    const std::array<std::pair<QPointF, double>, 4> runs{{
        {{120, 44}, 0},
        {{120, 750}, 0},
        {{44, 120}, 90},
        {{1079, 120}, 90},
    }};
    for (const auto &[at, rotation] : runs) {
        p.save();
        p.translate(at);
        p.rotate(rotation);
        morseRun(p, border, rotation == 0 ? 883 : 554, theme);
        p.restore();
    }

    // 6. brand mark
    p.setPen(Qt::NoPen);
    p.setBrush(gold(theme, QPointF(531.5, 0), QPointF(591.5, 0)));
    p.drawEllipse(QPointF(543.5, 96), 6, 6);
    p.drawRoundedRect(QRectF(555.5, 90, 28, 12), 6, 6);

    // 7–10. headings
    p.setPen(theme.sub);
    spaced(p, font(Face::Sans, 600, 11.5),
           QStringLiteral("TONIKEY  ·  CURSO DE TELEGRAFIA EM CÓDIGO MORSE"), 3.2, centreX, 132);
    {
        const QFont title = font(Face::Serif, 700, 66);
        const QString text = QStringLiteral("Certificado");
        const double w = metrics(title).horizontalAdvance(text);
        QPainterPath path;
        path.addText(QPointF(centreX - w / 2, 205), title, text);
        p.fillPath(path, gold(theme, QPointF(301.5, 150), QPointF(821.5, 220)));
    }
    p.setPen(theme.text);
    spaced(p, font(Face::Sans, 600, 14), QStringLiteral("DE CONCLUSÃO"), 9, centreX, 236);
    p.setPen(theme.sub);
    centred(p, font(Face::Sans, 400, 15), QStringLiteral("Certificamos que"), centreX, 284);

    // 11–12. the name and its line
    const QString name = printedName(c);
    const QFont nameFont = font(Face::Serif, 600, nameFontSize(name));
    p.setPen(theme.text);
    centred(p, nameFont, name, centreX, 342);
    const double u = std::min(metrics(nameFont).horizontalAdvance(name) + 80, 820.0);
    p.setPen(QPen(gold(theme, QPointF(centreX - u / 2, 0), QPointF(centreX + u / 2, 0)), 1));
    p.drawLine(QPointF(centreX - u / 2, 360), QPointF(centreX + u / 2, 360));

    // 13. the callsign and its Morse
    if (!c.call.isEmpty()) {
        p.setPen(theme.dash);
        spaced(p, font(Face::Mono, 700, 22), c.call, 7, centreX, 392);
        const std::vector<MorseItem> code = morseLayout(c.call);
        const double w = widthOf(code) - 9;
        drawMorse(p, code, centreX - w / 2, 410, 2.2, 4.4, theme.dot, theme.dash);
    }

    // 14. the paragraph
    const QString paragraph =
        QStringLiteral("concluiu a trilha completa de telegrafia em código Morse (letras, números, "
                       "%1, códigos úteis, código Q e sinais) e obteve aprovação na prova final, "
                       "simulada no formato da prova de telegrafia da Anatel: transmissão de uma "
                       "frase e recepção auditiva a 15, 10 e 5 palavras por minuto.")
            .arg(c.call.isEmpty() ? QStringLiteral("nome") : QStringLiteral("indicativo"));
    const QFont body = font(Face::Sans, 400, 15.5);
    p.setPen(theme.sub);
    const QStringList lines = wrapWords(paragraph, metrics(body), 700);
    for (qsizetype n = 0; n < lines.size(); ++n)
        centred(p, body, lines[n], centreX, 452 + 23 * double(n));

    // 15. the three boxes
    const std::array<std::pair<QString, QString>, 3> boxes{{
        {QStringLiteral("TRANSMISSÃO"), QString::number(wholePercent(c.tx)) + u'%'},
        {QStringLiteral("RECEPÇÃO"), QString::number(wholePercent(c.rx)) + u'%'},
        {QStringLiteral("CADÊNCIAS"), QStringLiteral("15 · 10 · 5 PPM")},
    }};
    const std::array<double, 3> lefts{276.5, 472.5, 668.5};
    for (std::size_t i = 0; i < 3; ++i) {
        const double x = lefts[i];
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(gold(theme, QPointF(x, 0), QPointF(x + 178, 0)), 0.9));
        p.drawRoundedRect(QRectF(x, 540, 178, 50), 10, 10);
        p.setPen(theme.faint);
        spaced(p, font(Face::Sans, 600, 9.5), boxes[i].first, 2.2, x + 89, 558);
        p.setPen(theme.text);
        centred(p, font(Face::Mono, 700, 18), boxes[i].second, x + 89, 581);
    }

    // 16. the seal
    drawSeal(p, theme);

    // 17–19. signatures
    const QBrush lineGold = gold(theme, QPointF(0, 0), QPointF(pageWidth, 0));
    p.setPen(QPen(lineGold, 0.9));
    p.drawLine(QPointF(250 - 130, 672), QPointF(250 + 130, 672));
    p.drawLine(QPointF(873 - 130, 672), QPointF(873 + 130, 672));
    p.setPen(theme.text);
    centred(p, font(Face::Sans, 500, 17), issueDateText(c.date), 250, 660);
    centred(p, font(Face::Serif, 500, 30, true), QStringLiteral("Davor Quimel"), 873, 660);
    p.setPen(theme.faint);
    spaced(p, font(Face::Sans, 600, 9.5), QStringLiteral("DATA DE EMISSÃO"), 2.2, 250, 690);
    spaced(p, font(Face::Sans, 600, 9.5), QStringLiteral("CRIADOR DO TONIKEY"), 2.2, 873, 690);

    // 20. footer
    centred(p, font(Face::Mono, 500, 9.5),
            QStringLiteral("Nº %1  ·  Tonikey v%2  ·  Simulado de prova: não substitui a "
                           "habilitação emitida pela Anatel.")
                .arg(c.id, c.version),
            centreX, 732);
    p.restore();
}

QImage renderCertificate(const state::Certificate &certificate, const CertificateTheme &theme,
                         QSize pixels) {
    QImage image(pixels, QImage::Format_RGB32);
    // 96 dots per inch, so that the fonts' point sizes are the page units they were given in.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(theme.bgEdge);
    QPainter painter(&image);
    const double scale = double(pixels.width()) / pageWidth;
    painter.scale(scale, scale);
    drawCertificate(painter, certificate, theme);
    painter.end();
    return image;
}

} // namespace tonikey::exam
