// A delivery sheet of 5,000 rows with all 19 kinds of column, as CSV,
// loaded into a table beside csvRows splitting the same text, in one run:
// what header detection and reading every cell add to splitting.
//   build/bench/spec_sheet_load_bench
#include "TimesReporter.h"

#include "checks/specs/SpecSheet.h"
#include "files/text/CsvText.h"
#include "platform/files/NativePath.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

// Times SpecSheet::load on a generated CSV delivery sheet and, as the baseline, csvRows splitting
// the same text. The sheet is built once in memory and written once into a temporary folder, both
// kept in function-local statics, so the two benchmarks share one input. main makes the file
// before the benchmarks run, then prints the load's median as a multiple of the baseline's.
constexpr int kRows = 5'000;

const QString& text()
{
    static const QString built = [] {
        QString csv = QStringLiteral(
            "ID,Media Vendor,Naming Convention,Duration,Dimensions,Max Size,FPS,Codec,Audio,Subtitles,Logo,Note,"
            "Container,Bitrate,Loudness,True Peak,Aspect Ratio,Safe Zone,Colour Space\r\n");
        // The first arg fills both %1 places, so row 7 begins 7,Meta,SPOT_7_15s_1080x1920.mp4 and
        // even rows name TikTok. The quotes keep the comma of 23,976 inside its cell, so that a
        // row has 19 cells like the header.
        for (int row = 0; row < kRows; ++row)
            csv += QStringLiteral("%1,%2,SPOT_%1_15s_1080x1920.mp4,15–30 s,1080 × 1920 px,\"Video: 4 GB; XML: 1 MB\","
                                  "\"23,976\",H.264,AAC 48 kHz stereo,burnt in,YES,\"hook in the first 2 s\",MOV or MP4,"
                                  "8000 kbps,−23 LUFS ±1,-1 dBTP,9:16,NO,Rec.709 / sRGB\r\n")
                       .arg(row)
                       .arg(row % 2 ? QStringLiteral("Meta") : QStringLiteral("TikTok"));
        return csv;
    }();
    return built;
}

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

const QUrl& sheetFile()
{
    // The file is closed as the lambda returns, so the whole sheet is written out before anyone
    // gets its URL.
    static const QUrl url = [] {
        const QString path = folder().filePath(QStringLiteral("deliverables.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text().toUtf8()) < 0)
            std::abort();
        return fileURL(path);
    }();
    return url;
}

// Finding the separator is timed with the splitting; reading the file is not, as the text is
// already in memory.
void csvRowsOfTheText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(csvRows(text(), csvSeparator(text())));
}

void loadTheSheet(benchmark::State& state)
{
    for (auto _ : state) {
        const SpecSheet::Table table = SpecSheet::load(sheetFile(), QStringLiteral("docs.google.com"));
        // The header must not count as a row. Any other count, or a warning, ends the run rather
        // than timing a wrong table.
        if (table.rows.size() != kRows || !table.warnings.isEmpty())
            std::abort();
        benchmark::DoNotOptimize(table);
    }
}

BENCHMARK(csvRowsOfTheText)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(loadTheSheet)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    sheetFile();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Repetitions(5) puts /repeats:5 into the name, so a new count there must be changed here too.
    const double baseline = reporter.time("csvRowsOfTheText/repeats:5");
    const double measured = reporter.time("loadTheSheet/repeats:5");
    if (baseline > 0)
        std::printf("SpecSheet::load beside csvRows of 5,000 rows: %.1f ms / %.1f ms = %.2fx (median, goal 4x)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
