// Prints the sidetone of a recording of SDL's disk audio driver as runs of tone and silence, in
// samples: "tone N" / "gap N" per line, then the peak; "silent N" for a silent recording.
//
// Usage: tone-runs FILE RATE TONE_HZ [CHANNELS]
#include "support/tone_runs.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: tone-runs FILE RATE TONE_HZ [CHANNELS]\n");
        return 2;
    }
    const double rate = std::atof(argv[2]);
    const double hz = std::atof(argv[3]);
    const int channels = argc > 4 ? std::atoi(argv[4]) : 2;
    std::ifstream probe(argv[1], std::ios::binary);
    if (!probe || rate <= 0 || hz <= 0 || channels <= 0) {
        std::fprintf(stderr, "tone-runs: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::vector<double> x = tonikey::test::readFirstChannel(argv[1], channels);
    const tonikey::test::ToneRuns result = tonikey::test::toneRuns(x, rate, hz);
    if (result.peak == 0) {
        std::printf("silent %zu\n", x.size());
        return 0;
    }
    for (const tonikey::test::ToneRun &run : result.runs)
        std::printf("%s %zu\n", run.tone ? "tone" : "gap", run.samples);
    std::printf("peak %.4f\n", result.peak);
    return 0;
}
