// The checksum sheet's job over one 1 GiB file with SHA-256, beside
// Checksum::digest of the same file called directly, in the same run. The
// goal is at most 1.05× the direct call: the job adds only its thread hop and
// one queued progress call per 4 MiB. The file is read once before any
// timing, so both read it from the page cache. It lies under
// $TARNWICK_BENCH_DIR (the system's temporary folder when unset).
#include "PatternedFile.h"
#include "TimesReporter.h"

#include "core/panes/ToolTab.h"
#include "files/checksum/ChecksumDigest.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/checksum/ChecksumSheetModel.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr char kFolder[] = "tarnwick-checksum-sheet";
constexpr char kName[] = "Interview.mov";
using BigFile = PatternedFile<kFolder, kName, qint64(1) << 30>;
constexpr qint64 kSize = BigFile::size();

void digestOfTheFile(benchmark::State& state)
{
    const QUrl file = fileURL(BigFile::shared().path());
    for (auto _ : state)
        benchmark::DoNotOptimize(Checksum::digest(file, Checksum::Algorithm::sha256, [](double) {}, [] { return false; }));
    state.SetBytesProcessed(state.iterations() * kSize);
}

void sheetJobOfTheFile(benchmark::State& state)
{
    Defaults defaults(BigFile::shared().folder() + u"/defaults.json"_s);
    AppState app(Clock::system(), defaults);
    ToolTab tool(ToolTab::Kind::checksum, {fileURL(BigFile::shared().path())});
    ChecksumSheetModel model(app, &tool);
    model.open();
    if (!QTest::qWaitFor([&] { return !model.running(); }, 120000))
        state.SkipWithError("the first job did not end");
    for (auto _ : state) {
        model.restart();
        if (!QTest::qWaitFor([&] { return !model.running(); }, 120000) || model.results().size() != 1)
            state.SkipWithError("the job did not hash the file");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

BENCHMARK(digestOfTheFile)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sheetJobOfTheFile)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    BigFile::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("digestOfTheFile/repeats:5");
    const double measured = reporter.time("sheetJobOfTheFile/repeats:5");
    if (baseline > 0)
        std::printf("checksum sheet job beside Checksum::digest of 1 GiB: %.1f ms / %.1f ms = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
