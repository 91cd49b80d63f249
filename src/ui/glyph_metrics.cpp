#include "ui/glyph_metrics.h"

#include <QVariantMap>
#include <array>
#include <utility>

namespace tonikey::ui {

int GlyphMetrics::unitFor(const QString &size) {
    static constexpr std::array<std::pair<const char16_t *, int>, 5> units{
        {{u"xs", 4}, {u"sm", 5}, {u"md", 8}, {u"lg", 14}, {u"xl", 20}}};
    for (const auto &[name, px] : units) {
        if (size == QStringView(name))
            return px;
    }
    return 8;
}

QString GlyphMetrics::spokenLabel(const QString &code) {
    QString label;
    for (QChar c : code) {
        if (c == u'.')
            label += QStringLiteral("ponto ");
        else if (c == u'-')
            label += QStringLiteral("traço ");
    }
    return label;
}

std::vector<GlyphMark> GlyphMetrics::layout(const QString &code) {
    std::vector<GlyphMark> marks;
    double x = 0;
    for (QChar c : code) {
        if (c != u'.' && c != u'-')
            continue;
        if (!marks.empty())
            x += gapUnits;
        const bool dash = c == u'-';
        const double width = dash ? dashUnits : dotUnits;
        marks.push_back({dash, x, width});
        x += width;
    }
    return marks;
}

QVariantList GlyphMetrics::marks(const QString &code) {
    QVariantList list;
    for (const GlyphMark &m : layout(code))
        list.append(QVariantMap{{QStringLiteral("dash"), m.dash},
                                {QStringLiteral("x"), m.x},
                                {QStringLiteral("width"), m.width}});
    return list;
}

double GlyphMetrics::widthUnits(const QString &code) {
    const auto marks = layout(code);
    return marks.empty() ? 0 : marks.back().x + marks.back().width;
}

} // namespace tonikey::ui
