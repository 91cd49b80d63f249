#pragma once

// Hand-keyed timing for a text, as a learner on a straight key produces it: every mark and space
// stretched or shrunk by its own random factor, and the speed drifting from a first to a last
// value across the text. Seeded, so a sequence is the same on every run and platform.

#include "audio/element_decoder.h"
#include "audio/straight_key_decoder.h"
#include "morse/morse.h"

#include <QString>
#include <cstdint>
#include <random>
#include <vector>

namespace tonikey::test {

struct HandTiming {
    double fromWpm = 15;
    double toWpm = 15;
    double noise = 0.2; // each duration times a factor drawn from [1 - noise, 1 + noise]
    std::uint32_t seed = 1;
    double sampleRate = 48000;
    double letterGapUnits = 3;
    double wordGapUnits = 7;
};

struct KeyEdge {
    std::uint64_t sample;
    bool down;
};

class HandKeyer {
public:
    explicit HandKeyer(const HandTiming &timing) : timing_(timing), random_(timing.seed) {}

    std::vector<KeyEdge> edges(const QString &text) {
        const QStringList tokens = morse::tokenize(text);
        int elementCount = 0;
        for (const QString &token : tokens)
            elementCount += static_cast<int>(morse::patternOf(token).value_or(QString()).size());

        std::vector<KeyEdge> edges;
        double at = timing_.sampleRate; // a second of silence first
        int element = 0;
        bool first = true;
        for (const QString &token : tokens) {
            if (token == morse::wordSeparator) {
                at += vary(timing_.wordGapUnits - timing_.letterGapUnits, element, elementCount);
                continue;
            }
            if (!first)
                at += vary(timing_.letterGapUnits, element, elementCount);
            first = false;
            const QString pattern = morse::patternOf(token).value_or(QString());
            for (qsizetype i = 0; i < pattern.size(); ++i, ++element) {
                if (i > 0)
                    at += vary(1, element, elementCount);
                edges.push_back({static_cast<std::uint64_t>(at), true});
                at += vary(pattern[i] == u'-' ? 3 : 1, element, elementCount);
                edges.push_back({static_cast<std::uint64_t>(at), false});
            }
        }
        return edges;
    }

private:
    // `units` of the speed reached at this element, each with its own error.
    double vary(double units, int element, int elementCount) {
        const double progress = elementCount > 1 ? double(element) / (elementCount - 1) : 0;
        const double wpm = timing_.fromWpm + (timing_.toWpm - timing_.fromWpm) * progress;
        const double unit = 1.2 / wpm * timing_.sampleRate;
        const double u = double(random_() - random_.min()) / double(random_.max() - random_.min());
        return units * unit * (1 + timing_.noise * (2 * u - 1));
    }

    HandTiming timing_;
    std::mt19937 random_;
};

// Hand-timed sequences the decoder must read: each with +-20 % noise on every mark and space,
// several drifting in speed, and a configured start speed that is not always the hand's.
struct HandCase {
    const char *text;
    double fromWpm;
    double toWpm;
    double configuredWpm;
    std::uint32_t seed;
};

inline constexpr HandCase handKeyedTable[] = {
    {"CQ CQ DE PY2XYZ K", 15, 15, 15, 1},
    {"PARIS PARIS PARIS", 20, 20, 15, 2},
    {"73 TU 5NN", 12, 12, 15, 3},
    {"QTH SAO PAULO", 18, 12, 18, 4},
    {"THE QUICK BROWN FOX JUMPS", 12, 20, 12, 5},
    {"RST 599 OP JOAO", 20, 16, 20, 6},
    {"EISH 5 HI", 16, 16, 14, 7}, // dots only: the dash ratio idles
    {"TMO 0 OTM", 14, 14, 16, 8}, // dashes only
    {"BOM DIA 73 <SK>", 13, 17, 15, 9},
    {"QRL? QRZ? QSL", 17, 13, 12, 10},
};

// The text the decoder makes of the edges, with the configured speed as its start.
inline QString decodeEdges(const std::vector<KeyEdge> &edges, double configuredWpm,
                           double sampleRate = 48000) {
    audio::KeyerConfig config;
    config.wpm = configuredWpm;
    audio::StraightKeyDecoder decoder(sampleRate, config);
    audio::ElementDecoder text;
    std::vector<audio::KeyerEvent> events;
    for (const KeyEdge &edge : edges) {
        if (edge.down)
            decoder.keyDown(edge.sample, events);
        else
            decoder.keyUp(edge.sample, events);
    }
    const std::uint64_t end = edges.empty() ? 0 : edges.back().sample;
    decoder.advanceTo(end + static_cast<std::uint64_t>(60 * sampleRate), events);
    for (const auto &event : events)
        text.push(event);
    return text.text().trimmed();
}

} // namespace tonikey::test
