#include "audio/element_decoder.h"

#include <gtest/gtest.h>

using tonikey::audio::DecodedEntry;
using tonikey::audio::ElementDecoder;
using tonikey::audio::KeyerEvent;

namespace {

// Keys a script: '.' and '-' are elements, '|' a character gap, '/' a word gap.
QList<std::optional<DecodedEntry>> key(ElementDecoder &d, const char *script) {
    QList<std::optional<DecodedEntry>> results;
    for (const char *p = script; *p; ++p) {
        KeyerEvent e;
        if (*p == '|')
            e.kind = KeyerEvent::Kind::Char;
        else if (*p == '/')
            e.kind = KeyerEvent::Kind::Word;
        else
            e.element = *p;
        results << d.push(e);
    }
    return results;
}

struct Case {
    const char *script;
    const char *text;
};

class Decoding : public ::testing::TestWithParam<Case> {};

TEST_P(Decoding, GivesTheText) {
    ElementDecoder d;
    key(d, GetParam().script);
    EXPECT_EQ(d.text().toStdString(), GetParam().text);
    EXPECT_TRUE(d.pending().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Decoding,
    ::testing::Values(Case{".-|", "A"}, Case{".-|/", "A "}, Case{".-|//", "A "},
                      Case{"/.-|", "A"},                 // a word gap never starts the output
                      Case{"......|", "*"},              // six dots are no character
                      Case{"-.-.|--.-|/.......|", "C"},  // seven dots step back over the space
                      Case{"-.-.|--.-|/........|", "C"}, // eight dots too, never "<HH>" itself
                      Case{"-.-.|--.-|.........|", "C"},
                      Case{"-.-.|--.-|........|........|", ""}, // repeated signs erase further
                      Case{"-.--.|", "("},                      // one sign, not two letters
                      Case{"...-.-|", "<SK>"}, Case{"||", ""}));

TEST(Decoder, PushReportsEveryEntryIncludingTheErrorSign) {
    ElementDecoder d;
    const auto results = key(d, "........|");
    ASSERT_TRUE(results.last().has_value());
    EXPECT_EQ(results.last()->ch, "<HH>");
    EXPECT_EQ(results.last()->pattern, "........");
    EXPECT_TRUE(d.output().isEmpty());
    EXPECT_FALSE(results.first().has_value()); // elements produce no entry
}

TEST(Decoder, PendingGrowsWithElementsAndClearDropsIt) {
    ElementDecoder d;
    key(d, "-.-");
    EXPECT_EQ(d.pending(), "-.-");
    d.clear();
    EXPECT_TRUE(d.pending().isEmpty());
    const auto results = key(d, "|"); // a gap with nothing keyed since the clear
    EXPECT_FALSE(results.first().has_value());
}

TEST(Decoder, TypingAddsCodeTableCharactersAndSingleSpaces) {
    ElementDecoder d;
    EXPECT_FALSE(d.type(' ').has_value()); // never starts with a space
    const auto a = d.type('a');
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(*a, (DecodedEntry{"A", ".-", true}));
    EXPECT_TRUE(d.type(' ').has_value());
    EXPECT_FALSE(d.type(' ').has_value());
    EXPECT_FALSE(d.type(QChar(0x00C7)).has_value()); // Ç has no code
    EXPECT_FALSE(d.type('#').has_value());
    EXPECT_EQ(d.text(), "A ");
    d.erase();
    d.erase();
    d.erase(); // erasing an empty output does nothing
    EXPECT_EQ(d.text(), "");
}

} // namespace
