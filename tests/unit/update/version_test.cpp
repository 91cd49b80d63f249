/*
 * Checks how versions are parsed and ordered, and how update manifests are read and written back.
 * Manifests hold a parsed Version, so a version that is refused on its own, such as "0.8", also
 * makes the manifest invalid.
 */
#include "update/manifest.h"
#include "update/version.h"

#include <gtest/gtest.h>

using namespace tonikey::update;

TEST(Version, ComparesNumericallyWithPreReleasesBelowTheirRelease) {
    struct Case {
        const char *lower;
        const char *higher;
    };
    // Numbers compare by value, so 10 is above 9 and alpha.10 above alpha.2, where text order
    // would reverse them. A numeric pre-release part ranks below a word, and a leading "v" is
    // accepted.
    const Case ordered[] = {
        {"0.7.1", "0.8.0"},
        {"0.9.9", "0.10.0"},
        {"0.7.1", "1.0.0"},
        {"1.0.0-rc.1", "1.0.0"},
        {"1.0.0-alpha", "1.0.0-alpha.1"},
        {"1.0.0-alpha.2", "1.0.0-alpha.10"},
        {"1.0.0-2", "1.0.0-alpha"},
        {"0.7.1", "v0.7.2"},
    };
    for (const Case &c : ordered) {
        const auto a = Version::parse(QString::fromLatin1(c.lower));
        const auto b = Version::parse(QString::fromLatin1(c.higher));
        ASSERT_TRUE(a && b) << c.lower << " " << c.higher;
        EXPECT_LT(compare(*a, *b), 0) << c.lower << " < " << c.higher;
        EXPECT_GT(compare(*b, *a), 0) << c.higher << " > " << c.lower;
    }
    // Build metadata after "+" does not affect the order.
    EXPECT_EQ(compare(*Version::parse(u"1.2.3+build.7"), *Version::parse(u"1.2.3")), 0);
}

TEST(Version, RefusesWhatIsNotAVersion) {
    // The last entry uses non-ASCII digits, hence fromUtf8; 99999999999 does not fit in 32 bits.
    for (const char *text : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "-1.2.3",
                             "1.2.3-a..b", "99999999999.0.0", "١.٢.٣"})
        EXPECT_FALSE(Version::parse(QString::fromUtf8(text))) << text;
}

TEST(Manifest, ReadsOptionalNotesAndRefusesBrokenOnes) {
    // In a raw string \n stays two characters, which the JSON parser turns into a line break.
    const auto full = Manifest::parse(R"({"version":"0.8.0","notes":"- a\n- b",
        "pub_date":"2026-12-01T10:00:00Z",
        "platforms":{"linux-x86_64":{"url":"https://x/t.tar.zst","signature":"sig"}}})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->version.toString(), QStringLiteral("0.8.0"));
    EXPECT_EQ(full->notes, QStringLiteral("- a\n- b"));
    EXPECT_EQ(full->platforms.value(QStringLiteral("linux-x86_64")).url,
              QStringLiteral("https://x/t.tar.zst"));
    // written back, it reads the same
    const auto again = Manifest::parse(full->toJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->notes, full->notes);
    EXPECT_EQ(again->pubDate, full->pubDate);

    const auto bare = Manifest::parse(
        R"({"version":"0.8.0","platforms":{"linux-x86_64":{"url":"u","signature":"s"}}})");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->notes);
    EXPECT_FALSE(bare->pubDate);

    // Notes may be absent, but a number in their place is refused; so is an empty platform list.
    for (
        const char *broken : {
            "",
            "[]",
            "{\"version\":\"0.8\"}",
            R"({"version":"0.8.0","platforms":{}})",
            R"({"version":"0.8.0","platforms":{"linux-x86_64":{"url":"u"}}})",
            R"({"version":"0.8.0","notes":7,"platforms":{"linux-x86_64":{"url":"u","signature":"s"}}})",
        }) {
        QString error;
        EXPECT_FALSE(Manifest::parse(broken, &error)) << broken;
        EXPECT_TRUE(error.startsWith(QLatin1String("invalid update manifest"))) << broken;
    }
}
