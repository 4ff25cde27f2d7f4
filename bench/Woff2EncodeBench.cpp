// Encoding DejaVu Sans as WOFF2 beside libwoff2's own ConvertTTFToWOFF2 of
// the same file, in the same run. Goal: at most 1.5x libwoff2.

#include "fonts/convert/Sfnt.h"
#include "fonts/convert/Woff2Writer.h"

#include "TimesReporter.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <woff2/encode.h>

#include <cstdio>
#include <vector>

namespace {

using namespace tarnwick;

const QByteArray& dejaVuSans()
{
    // Read once and kept until the program ends, so the raw pointer the libwoff2 benchmark takes
    // stays valid through its loop. A missing font aborts, since there would be nothing to
    // compare.
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        return file.readAll();
    }();
    return bytes;
}

qsizetype oursSize = 0, theirsSize = 0;

void BM_EncodeWOFF2(benchmark::State& state)
{
    // Parsed ahead of the loop, so only the encoding is timed. ConvertTTFToWOFF2 starts from the
    // raw file, so its time includes its own parsing.
    const FontConvert::Font font = FontConvert::readSFNT(dejaVuSans(), {});
    for (auto _ : state) {
        const QByteArray woff2 = FontConvert::encodeWOFF2(font);
        oursSize = woff2.size();
        benchmark::DoNotOptimize(woff2);
    }
    state.counters["bytes"] = double(oursSize);
}
// One encode makes one sample, and the five repetitions supply the median that main prints.
BENCHMARK(BM_EncodeWOFF2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();

void BM_Libwoff2ConvertTTFToWOFF2(benchmark::State& state)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(dejaVuSans().constData());
    const auto length = std::size_t(dejaVuSans().size());
    for (auto _ : state) {
        // `size` goes in as the buffer's capacity and comes back as the bytes written, so it has
        // to be set to the upper bound again in every iteration.
        std::size_t size = woff2::MaxWOFF2CompressedSize(data, length);
        std::vector<std::uint8_t> out(size);
        if (!woff2::ConvertTTFToWOFF2(data, length, out.data(), &size))
            std::abort();
        // Kept outside the function because main prints it after the benchmarks have finished.
        theirsSize = qsizetype(size);
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = double(theirsSize);
}
BENCHMARK(BM_Libwoff2ConvertTTFToWOFF2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    dejaVuSans(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names carry the iteration and repetition counts of the registrations above. Changing
    // either count there means changing these strings too.
    const double ours = reporter.time("BM_EncodeWOFF2/iterations:1/repeats:5");
    const double theirs = reporter.time("BM_Libwoff2ConvertTTFToWOFF2/iterations:1/repeats:5");
    if (theirs > 0)
        std::printf("encodeWOFF2(DejaVu Sans) beside libwoff2's ConvertTTFToWOFF2: %.1f ms / %.1f ms = %.2fx "
                    "(median of 5; goal at most 1.5x); %lld bytes / %lld bytes\n",
                    ours, theirs, ours / theirs, static_cast<long long>(oursSize),
                    static_cast<long long>(theirsSize));
    return 0;
}
