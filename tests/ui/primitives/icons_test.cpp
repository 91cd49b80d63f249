#include "ui/svg_icon.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <gtest/gtest.h>

using tonikey::ui::SvgIcon;

namespace {

// The roles the interface draws icons for, by file name.
const QStringList roleIcons{"map",  "pulse", "ear",     "telegraph",   "book",       "chart",
                            "gear", "gauge", "info",    "trophy",      "rosette",    "sparkle",
                            "lock", "check", "close",   "arrow-right", "arrow-left", "chevron",
                            "play", "stop",  "repeat",  "refresh",     "trash",      "download",
                            "copy", "heart", "external"};

QImage render(const QString &name, const QColor &color) {
    QSvgRenderer renderer(SvgIcon::tinted(name, color));
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

TEST(Icons, EveryRoleHasAValidDrawing) {
    EXPECT_EQ(SvgIcon::names().size(), roleIcons.size());
    for (const QString &name : roleIcons) {
        const QByteArray text = SvgIcon::tinted(name, QColor("#123456"));
        ASSERT_FALSE(text.isEmpty()) << qPrintable(name);
        EXPECT_FALSE(text.contains("currentColor")) << qPrintable(name);
        EXPECT_TRUE(text.contains("viewBox=\"0 0 24 24\"")) << qPrintable(name);
        EXPECT_TRUE(text.contains("stroke-width=\"1.9\"")) << qPrintable(name);
        EXPECT_TRUE(QSvgRenderer(text).isValid()) << qPrintable(name);
    }
}

TEST(Icons, DrawInTheRequestedColourOnly) {
    const QColor amber("#ffb547");
    for (const QString &name : roleIcons) {
        const QImage image = render(name, amber);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                if (c.alpha() < 255)
                    continue;
                ++inked;
                const int off = std::abs(c.red() - amber.red()) +
                                std::abs(c.green() - amber.green()) +
                                std::abs(c.blue() - amber.blue());
                EXPECT_LE(off, 3) << qPrintable(name) << " at " << x << "," << y;
            }
        }
        EXPECT_GT(inked, 20) << qPrintable(name);
    }
}

TEST(Icons, PlayAndStopAreFilledAndLineIconsAreNot) {
    const QColor white(Qt::white);
    auto centreInked = [&](const QString &name) {
        return qAlpha(render(name, white).pixel(24, 24)) > 200;
    };
    EXPECT_TRUE(centreInked("play"));
    EXPECT_TRUE(centreInked("stop"));
    EXPECT_FALSE(centreInked("lock"));
    EXPECT_FALSE(centreInked("heart"));
}

TEST(Icons, UnknownOrPathLikeNamesGiveNothing) {
    EXPECT_TRUE(SvgIcon::tinted("no-such-icon", Qt::red).isEmpty());
    EXPECT_TRUE(SvgIcon::tinted("../Main.qml", Qt::red).isEmpty());
    EXPECT_TRUE(SvgIcon::tinted("", Qt::red).isEmpty());
}
