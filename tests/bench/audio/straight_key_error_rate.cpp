// Character error rate of the straight-key decoder over hand-timed sequences: the fixed table the
// unit tests decode, then a sweep of drawn texts at drawn speeds (12 to 20 wpm, drifting within a
// sequence, the configured start speed drawn apart from the hand's). Each sequence's decoded
// text is aligned with its text; errors are wrong, missing and extra characters over the
// characters expected. A decoder with fixed thresholds at the configured speed is measured beside
// it, for comparison.
//
//   tonikey_straight_key_error_rate [sequences per noise level, default 400]
#include "audio/straight_key_decoder.h"
#include "curriculum/generators.h"
#include "state/grading.h"
#include "support/hand_keying.h"

#include <QCoreApplication>
#include <cstdio>
#include <random>

using namespace tonikey;

namespace {

// The keyer's own rule, unadapted: a dash from two units, a character after two units of
// silence, a word after five, all in units of the configured speed.
QString decodeFixed(const std::vector<test::KeyEdge> &edges, double wpm, double rate) {
    const double unit = 1.2 / wpm * rate;
    QString pattern;
    QString text;
    std::uint64_t downAt = 0;
    std::uint64_t upAt = 0;
    auto closeAt = [&](std::uint64_t sample) {
        if (pattern.isEmpty())
            return;
        const double silence = double(sample - upAt);
        if (silence >= 2 * unit) {
            text += morse::charOf(pattern).value_or(QStringLiteral("*"));
            pattern.clear();
            if (silence >= 5 * unit)
                text += QLatin1Char(' ');
        }
    };
    for (const auto &edge : edges) {
        if (edge.down) {
            closeAt(edge.sample);
            downAt = edge.sample;
        } else {
            pattern += double(edge.sample - downAt) >= 2 * unit ? u'-' : u'.';
            upAt = edge.sample;
        }
    }
    closeAt(upAt + static_cast<std::uint64_t>(10 * unit));
    return text.simplified();
}

struct Tally {
    long expected = 0;
    long errors = 0;
    int sequences = 0;
    int perfect = 0;

    void add(const QString &expectedText, const QString &decoded) {
        const state::Alignment a = state::align(expectedText, decoded);
        long extra = 0;
        for (const auto &entry : a.aligned)
            if (entry.mark == state::Mark::Extra && entry.actual != morse::wordSeparator)
                ++extra;
        expected += a.total;
        errors += (a.total - a.correct) + extra;
        ++sequences;
        perfect += decoded == expectedText ? 1 : 0;
    }
    double rate() const { return expected ? 100.0 * double(errors) / double(expected) : 0; }
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    const double rates[] = {44100, 48000};

    Tally tableAdaptive, tableFixed;
    for (const test::HandCase &c : test::handKeyedTable) {
        for (const double rate : rates) {
            test::HandTiming timing{c.fromWpm, c.toWpm, 0.2, c.seed, rate};
            const auto edges = test::HandKeyer(timing).edges(c.text);
            tableAdaptive.add(c.text, test::decodeEdges(edges, c.configuredWpm, rate));
            tableFixed.add(c.text, decodeFixed(edges, c.configuredWpm, rate));
        }
    }
    std::printf("table (%d sequences, %ld characters, +-20 %% noise)\n", tableAdaptive.sequences,
                tableAdaptive.expected);
    std::printf("  adaptive: CER %.2f %%, %d of %d sequences exact\n", tableAdaptive.rate(),
                tableAdaptive.perfect, tableAdaptive.sequences);
    std::printf("  fixed:    CER %.2f %%, %d of %d sequences exact\n", tableFixed.rate(),
                tableFixed.perfect, tableFixed.sequences);

    std::mt19937 draw(2026);
    auto uniform = [&draw] { return double(draw() - draw.min()) / (double(draw.max()) + 1.0); };
    std::printf("sweep (%d sequences per noise level; 12-20 wpm with drift; start speed 12-20)\n",
                count);
    for (const double noise : {0.1, 0.2, 0.3}) {
        Tally adaptive, fixed;
        for (int i = 0; i < count; ++i) {
            const QString text = curriculum::drawWords(i % 2 ? curriculum::portugueseWords()
                                                             : curriculum::radioAbbreviations(),
                                                       4, uniform);
            test::HandTiming timing;
            timing.fromWpm = 12 + 8 * uniform();
            timing.toWpm = std::clamp(timing.fromWpm + 6 * (uniform() - 0.5), 12.0, 20.0);
            timing.noise = noise;
            timing.seed = static_cast<std::uint32_t>(draw());
            timing.sampleRate = rates[i % 2];
            const double configured = 12 + 8 * uniform();
            const auto edges = test::HandKeyer(timing).edges(text);
            const QString expected = morse::tokenize(text).join(QString());
            adaptive.add(expected, test::decodeEdges(edges, configured, timing.sampleRate));
            fixed.add(expected, decodeFixed(edges, configured, timing.sampleRate));
        }
        std::printf("  noise +-%2.0f %%: adaptive CER %5.2f %% (%d/%d exact), fixed CER %5.2f %% "
                    "(%d/%d exact), %ld characters\n",
                    noise * 100, adaptive.rate(), adaptive.perfect, adaptive.sequences,
                    fixed.rate(), fixed.perfect, fixed.sequences, adaptive.expected);
    }
    return 0;
}
