/*
 * Checks command-line parsing by its result alone: a good line yields options, while help and
 * mistakes yield none and leave an exit code, 0 for help and 2 for a mistake.
 */
#include "app/options.h"

#include <gtest/gtest.h>

using tonikey::app::parseOptions;

TEST(Options, DataDirAndMeasuringFlag) {
    const auto p = parseOptions({"tonikey", "--data-dir", "/tmp/p1", "--exit-after-first-frame"});
    ASSERT_TRUE(p.options.has_value());
    EXPECT_EQ(p.options->dataDir, "/tmp/p1");
    EXPECT_TRUE(p.options->exitAfterFirstFrame);

    const auto plain = parseOptions({"tonikey"});
    ASSERT_TRUE(plain.options.has_value());
    EXPECT_TRUE(plain.options->dataDir.isEmpty());
}

TEST(Options, HelpListsEveryOption) {
    const auto p = parseOptions({"tonikey", "--help"});
    EXPECT_FALSE(p.options.has_value());
    EXPECT_EQ(p.exitCode, 0);
    for (const char *option : {"--help", "--version", "--data-dir", "--exit-after-first-frame"})
        EXPECT_TRUE(p.output.contains(QLatin1String(option))) << option;
}

TEST(Options, BadCommandLinesAreErrors) {
    // A missing value, an empty one and one of two spaces all fail alike, so a blank folder cannot
    // pass for the empty dataDir that means none was given.
    for (const QStringList &args :
         {QStringList{"tonikey", "--nope"}, QStringList{"tonikey", "--data-dir"},
          QStringList{"tonikey", "--data-dir", ""}, QStringList{"tonikey", "--data-dir=  "},
          QStringList{"tonikey", "stray"}}) {
        const auto p = parseOptions(args);
        EXPECT_FALSE(p.options.has_value()) << qPrintable(args.join(' '));
        EXPECT_EQ(p.exitCode, 2);
    }
}
