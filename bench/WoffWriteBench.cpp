// Writing DejaVu Sans as WOFF 1.0 beside zlib's compress2 of the same
// tables at the same level, in the same run. Goal: at most 1.2x zlib.

#include "fonts/convert/Sfnt.h"
#include "fonts/convert/Woff.h"

#include "TimesReporter.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>

namespace {

using namespace tarnwick;

const FontConvert::Font& dejaVuSans()
{
    // Parsing and normalizing happen once, so the timed loops work from the same tables and pay
    // for neither step.
    static const FontConvert::Font font = [] {
        QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        return FontConvert::normalized(FontConvert::readSFNT(file.readAll(), {}));
    }();
    return font;
}

void BM_WriteWOFF(benchmark::State& state)
{
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray woff = FontConvert::writeWOFF(dejaVuSans());
        size = woff.size();
        benchmark::DoNotOptimize(woff);
    }
    // This is the whole WOFF file, whereas the zlib benchmark's counter adds up compressed tables
    // alone, with no header or table directory.
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_WriteWOFF)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

void BM_ZlibCompress2(benchmark::State& state)
{
    qsizetype size = 0;
    for (auto _ : state) {
        // Reset for each pass, so the counter reports one pass over the tables and not the sum of
        // all iterations.
        size = 0;
        for (const FontConvert::Table& table : dejaVuSans().tables) {
            // compress2 reads `length` as the room available and overwrites it with the bytes
            // produced. compressBound gives enough room for the worst case, so data that does not
            // shrink still fits.
            uLongf length = compressBound(uLong(table.data.size()));
            QByteArray out(qsizetype(length), Qt::Uninitialized);
            // Each table is its own zlib stream at the level constant that the report also prints.
            // Any result but Z_OK aborts, so a failed call cannot pass for a fast one.
            if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                          reinterpret_cast<const Bytef*>(table.data.constData()), uLong(table.data.size()),
                          FontConvert::kWoffDeflateLevel)
                != Z_OK)
                std::abort();
            size += qsizetype(length);
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    dejaVuSans(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The lookup names include the minimum time with three decimals, so MinTime(1.0) appears as
    // min_time:1.000. Both it and the repetition count must match the registrations.
    const double ours = reporter.time("BM_WriteWOFF/min_time:1.000/repeats:5");
    const double zlib = reporter.time("BM_ZlibCompress2/min_time:1.000/repeats:5");
    if (zlib > 0)
        std::printf("writeWOFF(DejaVu Sans) beside zlib compress2 of its tables at level %d: "
                    "%.3f ms / %.3f ms = %.2fx (median of 5; goal at most 1.2x)\n",
                    FontConvert::kWoffDeflateLevel, ours, zlib, ours / zlib);
    return 0;
}
