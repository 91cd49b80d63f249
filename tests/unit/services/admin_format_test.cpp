#include "services/admin_format.h"

#include <gtest/gtest.h>

using namespace tonikey::services;

namespace {

TEST(AdminFormat, RelativeTimes) {
    const QDateTime now = QDateTime::fromString("2026-05-20T18:00:00.000Z", Qt::ISODateWithMs);
    const struct {
        qint64 secondsAgo;
        const char *text;
    } cases[] = {
        {59, "agora"},        {90, "há 2 min"}, {59 * 60 + 40, "há 1 h"}, {36 * 3600, "há 2 dias"},
        {30 * 3600, "ontem"}, {-30, "agora"}};
    for (const auto &c : cases)
        EXPECT_EQ(relativeTime(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text))
            << c.secondsAgo;
}

TEST(AdminFormat, DatesMonthsPlatformsAndFigures) {
    EXPECT_EQ(monthText("2025-05"), "mai 25");
    EXPECT_EQ(dayTextOf("2026-03-09"), "9 mar");
    EXPECT_EQ(dayTextOf("2026-02-30"), "");
    EXPECT_EQ(platformLabel("macos"), "macOS");
    EXPECT_EQ(platformLabel("web"), "Navegador");
    EXPECT_EQ(platformLabel("haiku"), "haiku");
    EXPECT_EQ(signedText(25), "+25");
    EXPECT_EQ(signedText(0), "0");
    EXPECT_EQ(signedText(-20), "-20");
    EXPECT_EQ(averageText(9), "9,0");
    EXPECT_EQ(averageText(7.25), "7,25");
}

} // namespace
