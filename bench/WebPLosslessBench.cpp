// WebPEncoder::encodeLossless of a 2048 × 2048 photo-like picture beside
// libwebp's own lossless encoder (WebPEncodeLosslessRGBA, its default
// method) on the same pixels in the same run. The goal is at most 1.5×;
// the file sizes are printed, not judged.
#include "TimesReporter.h"

#include "media/webp/WebPEncoder.h"

#include <QRandomGenerator>

#include <webp/encode.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace tarnwick;

namespace {

constexpr int kSide = 2048;

// Smooth shading in every channel with grain and a few hard edges, as a
// photograph has.
const std::vector<quint32>& photo()
{
    // Built once, on the first call, and shared by both benchmarks. The fixed seed repeats the
    // same grain in each run, so timings and file sizes can be compared between runs.
    static const std::vector<quint32> words = [] {
        std::vector<quint32> made;
        made.reserve(std::size_t(kSide) * kSide);
        QRandomGenerator random(17);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // The sum's parity makes a checkerboard of tiles 300 wide and 420 high: x = 0, y =
                // 0 gives -40, and x = 300, y = 0 gives 40.
                const double edge = (x / 300 + y / 420) % 2 ? 40 : -40;
                auto shade = [&](double phase) {
                    const double value = 128 + edge + 70 * std::sin(x * 0.004 + phase) * std::cos(y * 0.006 - phase);
                    // The grain runs from -4 to 4. The extremes before clamping are 128 - 40 - 70
                    // - 4 = 14 and 128 + 40 + 70 + 4 = 242, so the clamp matters only if these
                    // constants grow.
                    return quint32(std::clamp(int(value) + int(random.bounded(9)) - 4, 0, 255));
                };
                made.push_back(0xff000000u | shade(0) << 16 | shade(1.1) << 8 | shade(2.3));
            }
        return made;
    }();
    return words;
}

std::vector<uint8_t> rgbaBytes()
{
    std::vector<uint8_t> rgba;
    rgba.reserve(photo().size() * 4);
    for (quint32 word : photo())
        rgba.insert(rgba.end(), {uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word), uint8_t(word >> 24)});
    return rgba;
}

std::size_t ourSize = 0;
std::size_t theirSize = 0;

void encodeLossless(benchmark::State& state)
{
    for (auto _ : state) {
        const QByteArray file = WebPEncoder::encodeLossless(kSide, kSide, photo());
        ourSize = std::size_t(file.size());
        benchmark::DoNotOptimize(file.constData());
    }
}

void libwebpLossless(benchmark::State& state)
{
    const std::vector<uint8_t> rgba = rgbaBytes();
    for (auto _ : state) {
        uint8_t* output = nullptr;
        // libwebp allocates the output, so each iteration must free it with WebPFree. The stride
        // is in bytes: 2048 * 4 = 8192 a row.
        theirSize = WebPEncodeLosslessRGBA(rgba.data(), kSide, kSide, kSide * 4, &output);
        benchmark::DoNotOptimize(output);
        WebPFree(output);
    }
}

// Registered first: its setup calls photo(), so the picture is made before the timed loop of
// encodeLossless asks for it.
BENCHMARK(libwebpLossless)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(encodeLossless)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The suffix repeats the count given to Repetitions, so the two must change together.
    const double baseline = reporter.time("libwebpLossless/repeats:5");
    const double measured = reporter.time("encodeLossless/repeats:5");
    if (baseline > 0)
        std::printf("encodeLossless beside WebPEncodeLosslessRGBA: %.1f ms / %.1f ms = %.2fx (median); "
                    "files %zu and %zu bytes\n",
                    measured, baseline, measured / baseline, ourSize, theirSize);
    benchmark::Shutdown();
    return 0;
}
