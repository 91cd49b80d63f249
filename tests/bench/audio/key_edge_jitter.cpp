// Key-edge jitter through the real path: key edges are posted to the AudioClient at irregular
// moments on the interface thread, the SDL `disk` driver records what the speakers would get,
// and each edge found in the recording is set against the sample that was rendering at the
// moment it was keyed (from every block's start time, read off the block clock as the device
// publishes it). The disk driver's pace wobbles with the machine's load, so the reference is the
// block under way, not a straight line through wall time. Two runs: edges applied at the start
// of the next block (as every message used to be) and edges placed at their own sample.
//
//   tonikey_key_edge_jitter [presses, default 200] [block frames, default 128]
#include "audio/audio_client.h"
#include "audio/engine/tone_processor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

using namespace tonikey::audio;
using Clock = std::chrono::steady_clock;

namespace {

struct Edge {
    bool down;
    Clock::time_point at;
};

struct Found {
    std::vector<double> downs; // first sounding sample
    std::vector<double> ups;   // first silent sample after the fade, less the fade
};

// Straight-key marks of 30 to 90 ms, spaces of 40 to 120 ms.
std::vector<Edge> keyAll(AudioClient &client, int presses, bool placed, std::minstd_rand &random) {
    std::vector<Edge> edges;
    edges.reserve(static_cast<std::size_t>(2 * presses));
    QEventLoop loop;
    int left = 2 * presses;
    bool down = false;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        down = !down;
        const Clock::time_point now = Clock::now();
        if (placed) {
            client.paddle('.', down, now);
        } else {
            client.post(InMessage::paddle('.', down));
        }
        edges.push_back({down, now});
        if (--left == 0) {
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            return;
        }
        timer.start(static_cast<int>(down ? 30 + random() % 61 : 40 + random() % 81));
    });
    timer.start(200);
    loop.exec();
    return edges;
}

Found edgesIn(const QString &path, double fadeSamples) {
    QFile file(path);
    Found found;
    if (!file.open(QIODevice::ReadOnly))
        return found;
    const QByteArray raw = file.readAll();
    const auto *samples = reinterpret_cast<const float *>(raw.constData());
    const std::size_t frames = static_cast<std::size_t>(raw.size()) / (2 * sizeof(float));
    bool sounding = false;
    for (std::size_t i = 0; i < frames; ++i) {
        const bool nonzero = samples[2 * i] != 0.0f;
        if (nonzero && !sounding)
            found.downs.push_back(static_cast<double>(i));
        if (!nonzero && sounding)
            found.ups.push_back(static_cast<double>(i) - fadeSamples);
        sounding = nonzero;
    }
    return found;
}

// Records every block start the device publishes, from a thread of its own.
class BlockLog {
public:
    explicit BlockLog(const BlockClock &clock) : clock_(clock) {
        points_.reserve(1 << 20);
        thread_ = std::thread([this] {
            while (!stop_.load(std::memory_order_relaxed)) {
                if (const auto point = clock_.read();
                    point && (points_.empty() || points_.back().sample != point->sample) &&
                    points_.size() < points_.capacity())
                    points_.push_back(*point);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    }
    // Stops recording and gives the blocks in order.
    std::vector<BlockClock::Point> finish() {
        stop_ = true;
        thread_.join();
        return std::move(points_);
    }

private:
    const BlockClock &clock_;
    std::vector<BlockClock::Point> points_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The sample rendering at `t`: inside the block that had begun last, never past its end.
double sampleAt(const std::vector<BlockClock::Point> &blocks, Clock::time_point t, double rate) {
    auto next = std::upper_bound(
        blocks.begin(), blocks.end(), t,
        [](Clock::time_point v, const BlockClock::Point &p) { return v < p.time; });
    if (next == blocks.begin())
        return static_cast<double>(blocks.front().sample);
    const BlockClock::Point &block = *(next - 1);
    double sample = static_cast<double>(block.sample) +
                    std::chrono::duration<double>(t - block.time).count() * rate;
    if (next != blocks.end())
        sample = std::min(sample, static_cast<double>(next->sample) - 0.5);
    return sample;
}

struct Spread {
    double mean = 0;
    double sd = 0;
    double min = 0;
    double max = 0;
};

Spread spreadOf(const std::vector<double> &delays) {
    Spread s;
    const double n = static_cast<double>(delays.size());
    for (double d : delays)
        s.mean += d / n;
    for (double d : delays)
        s.sd += (d - s.mean) * (d - s.mean) / n;
    s.sd = std::sqrt(s.sd);
    const auto [lo, hi] = std::minmax_element(delays.begin(), delays.end());
    s.min = *lo;
    s.max = *hi;
    return s;
}

bool measure(int presses, int blockFrames, bool placed) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", path.toLocal8Bit());
    std::vector<Edge> edges;
    std::vector<BlockClock::Point> blocks;
    std::minstd_rand random(200);
    double rate = 0;
    int frames = 0;
    QString driver;
    {
        AudioDevice::Options options;
        options.requestedFrames = blockFrames;
        AudioClient client(options, nullptr);
        KeyerConfig straight;
        straight.mode = 'S';
        client.configure(straight);
        auto started = client.start();
        while (!started.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!client.running()) {
            std::fprintf(stderr, "no audio: %s\n", qPrintable(client.startError()));
            return false;
        }
        rate = client.sampleRate();
        frames = client.bufferFrames();
        driver = client.driver();
        BlockLog log(*client.blockClock());
        edges = keyAll(client, presses, placed, random);
        blocks = log.finish();
    }
    const double fade = ToneProcessor::rampSeconds * rate;
    const Found found = edgesIn(path, std::round(fade) - 1);
    std::vector<double> downs, ups;
    for (const Edge &e : edges)
        (e.down ? downs : ups).push_back(sampleAt(blocks, e.at, rate));
    if (found.downs.size() != downs.size() || found.ups.size() != ups.size()) {
        std::fprintf(stderr, "found %zu downs and %zu ups for %zu presses\n", found.downs.size(),
                     found.ups.size(), downs.size());
        return false;
    }
    for (std::size_t i = 0; i < downs.size(); ++i) {
        downs[i] = found.downs[i] - downs[i];
        ups[i] = found.ups[i] - ups[i];
    }
    auto onTime = [frames](const std::vector<double> &delays) {
        return std::count_if(delays.begin(), delays.end(),
                             [frames](double d) { return std::abs(d - frames) <= 1; });
    };
    const Spread down = spreadOf(downs);
    const Spread up = spreadOf(ups);
    std::printf("%-20s %s %.0f Hz, block %d, %d presses, delay behind the key in samples:\n"
                "  key down: mean %.1f, sd %.1f, min %.1f, max %.1f (spread %.1f); "
                "%d of %d within a sample of one block\n"
                "  key up:   mean %.1f, sd %.1f, min %.1f, max %.1f (spread %.1f); "
                "%d of %d within a sample of one block\n",
                placed ? "placed to the sample" : "at the next block", qPrintable(driver), rate,
                frames, presses, down.mean, down.sd, down.min, down.max, down.max - down.min,
                static_cast<int>(onTime(downs)), presses, up.mean, up.sd, up.min, up.max,
                up.max - up.min, static_cast<int>(onTime(ups)), presses);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const int blockFrames = argc > 2 ? std::max(16, std::atoi(argv[2])) : 128;
    const bool ok = measure(presses, blockFrames, false) && measure(presses, blockFrames, true);
    return ok ? 0 : 1;
}
