#pragma once

// The sidetone in a recording of SDL's disk audio driver (interleaved 32-bit float frames), as
// runs of tone and silence in samples.
//
// The sidetone's envelope is a raised cosine whose half-way point lies exactly half a ramp after
// each switch, on the way up as on the way down, so measuring between half-amplitude crossings
// gives each tone's keyed length to the sample. The envelope is recovered per sample from two
// consecutive samples of the sine at the known pitch.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace tonikey::test {

struct ToneRun {
    bool tone = false;
    std::size_t samples = 0;
};

struct ToneRuns {
    std::vector<ToneRun> runs; // from the first sample to the last
    double peak = 0;           // 0 for a silent recording
};

// The first channel of every frame of a raw recording; empty when the file cannot be read.
inline std::vector<double> readFirstChannel(const std::string &path, int channels) {
    std::ifstream in(path, std::ios::binary);
    if (!in || channels <= 0)
        return {};
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    const std::size_t frameBytes = sizeof(float) * std::size_t(channels);
    std::vector<double> x(bytes.size() / frameBytes);
    for (std::size_t i = 0; i < x.size(); ++i) {
        float v;
        std::memcpy(&v, bytes.data() + i * frameBytes, sizeof v);
        x[i] = v;
    }
    return x;
}

inline ToneRuns toneRuns(const std::vector<double> &x, double rate, double hz) {
    ToneRuns result;
    const std::size_t frames = x.size();
    if (frames < 2)
        return result;
    const double w = 2 * std::numbers::pi * hz / rate;
    const double c = std::cos(w), s2 = std::sin(w) * std::sin(w);
    std::vector<double> env(frames, 0.0);
    for (std::size_t i = 1; i < frames; ++i) {
        const double a2 = (x[i] * x[i] - 2 * c * x[i] * x[i - 1] + x[i - 1] * x[i - 1]) / s2;
        env[i] = std::sqrt(std::max(0.0, a2));
        result.peak = std::max(result.peak, env[i]);
    }
    if (result.peak < 1e-4) {
        result.peak = 0;
        result.runs.push_back({false, frames});
        return result;
    }
    const double half = result.peak / 2;
    bool on = false;
    std::size_t since = 0;
    for (std::size_t i = 1; i < frames; ++i) {
        const bool now = env[i] >= half;
        if (now != on) {
            result.runs.push_back({on, i - since});
            on = now;
            since = i;
        }
    }
    result.runs.push_back({on, frames - since});
    return result;
}

// The keyed switches themselves, exact whatever the pitch: the output is exactly silent only while
// the sidetone is off and its fade-out is over. A tone switched on at sample s sounds from s; one
// switched off at e fades for `rampSamples` and is silent from e + rampSamples - 1. So each
// sounding run is its tone plus rampSamples - 1, and each silent run its gap less as much. The
// sine itself passes through zero now and then: a silent sample or two inside a tone are part of
// it (every real gap is far longer).
inline std::vector<ToneRun> switchRuns(const std::vector<double> &x, std::size_t rampSamples) {
    constexpr std::size_t zeroCrossing = 2;
    std::vector<ToneRun> runs;
    for (std::size_t i = 0; i < x.size();) {
        const bool on = x[i] != 0.0;
        std::size_t j = i;
        while (j < x.size() && (x[j] != 0.0) == on)
            ++j;
        const std::size_t length = j - i;
        if (!runs.empty() && runs.back().tone && !on && length <= zeroCrossing && j < x.size())
            runs.back().samples += length;
        else if (!runs.empty() && runs.back().tone == on)
            runs.back().samples += length;
        else
            runs.push_back({on, length});
        i = j;
    }
    const std::size_t tail = rampSamples > 0 ? rampSamples - 1 : 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        ToneRun &run = runs[k];
        if (run.tone)
            run.samples -= std::min(run.samples, tail);
        else if (k > 0) // the leading silence was never preceded by a tone
            run.samples += tail;
    }
    return runs;
}

} // namespace tonikey::test
