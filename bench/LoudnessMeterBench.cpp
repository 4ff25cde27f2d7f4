// The loudness meter over 10 minutes of 48 kHz stereo floats, beside
// libebur128 measuring integrated loudness, range and true peak of the same
// samples in the same run. Goal: at most 1.5 times libebur128's time.

#include "TimesReporter.h"

#include "media/audio/LoudnessMeter.h"

#include <ebur128.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Feeds the same interleaved stereo samples to two loudness meters in equal chunks and prints the
// ratio of their times. The samples are made once, before the benchmarks run, and only read after
// that. Each iteration creates a fresh meter and asks for its results, so setup and the final sums
// are timed along with the feeding.
constexpr std::size_t kFrames = 48000 * 600;
// Fed as a reader hands it over: a few thousand frames at a time.
constexpr std::size_t kChunkFrames = 4096;

// Holds 57,600,000 floats, about 220 MiB, until the program ends. The fixed seed repeats the same
// noise on each run.
const std::vector<float>& programme()
{
    static const std::vector<float> samples = [] {
        std::vector<float> made(kFrames * 2);
        std::mt19937 random(11);
        std::normal_distribution<float> noise(0, 0.05f);
        for (std::size_t frame = 0; frame < kFrames; ++frame) {
            const double t = double(frame) / 48000;
            // The last factor swings between 0 and 1 about every 44 seconds (2π × 7), so the level
            // varies and the loudness range has something to measure.
            const float tone = float(0.3 * std::sin(2 * std::numbers::pi * 440 * t) * (1 + std::sin(t / 7)) / 2);
            made[frame * 2] = tone + noise(random);
            made[frame * 2 + 1] = 0.8f * tone + noise(random);
        }
        return made;
    }();
    return samples;
}

void loudnessMeter(benchmark::State& state)
{
    const std::vector<float>& samples = programme();
    for (auto _ : state) {
        tarnwick::MediaConvert::LoudnessMeter meter({2, 48000});
        // `at` counts floats, not frames: 8,192 a step. The last chunk has only 2,048 left, which
        // the min keeps within the buffer.
        for (std::size_t at = 0; at < samples.size(); at += kChunkFrames * 2)
            meter.process(samples.data() + at, std::min(kChunkFrames * 2, samples.size() - at));
        benchmark::DoNotOptimize(meter.finish());
    }
}
BENCHMARK(loudnessMeter)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void libebur128(benchmark::State& state)
{
    const std::vector<float>& samples = programme();
    for (auto _ : state) {
        ebur128_state* meter = ebur128_init(2, 48000, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
        // libebur128 counts frames, hence the division by 2: the last 2,048 floats are 1,024
        // frames.
        for (std::size_t at = 0; at < samples.size(); at += kChunkFrames * 2)
            ebur128_add_frames_float(meter, samples.data() + at, std::min(kChunkFrames * 2, samples.size() - at) / 2);
        double integrated = 0;
        double range = 0;
        double peak = 0;
        ebur128_loudness_global(meter, &integrated);
        ebur128_loudness_range(meter, &range);
        // The peaks of both channels are tracked while frames are added, so reading one channel
        // leaves out no measuring work.
        ebur128_true_peak(meter, 0, &peak);
        benchmark::DoNotOptimize(integrated + range + peak);
        ebur128_destroy(&meter);
    }
}
BENCHMARK(libebur128)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    programme();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("libebur128/repeats:3");
    const double measured = reporter.time("loudnessMeter/repeats:3");
    if (baseline > 0)
        std::printf("loudness meter beside libebur128 over 10 min of 48 kHz stereo: %.1f ms / %.1f ms = %.2fx "
                    "(goal at most 1.5)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
