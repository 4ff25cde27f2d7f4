// The installer's digest step over a 512 MB archive, SemanticModel::sha256,
// beside sha256sum run through ProcessRunner on the same file, in the same
// run. The goal is at most 1.2× sha256sum. The file is read once before any
// timing, so both read it from the page cache. It lies under
// $TARNWICK_BENCH_DIR (the system's temporary folder when unset).
#include "PatternedFile.h"
#include "TimesReporter.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "search/semantic/SemanticModelFiles.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr char kFolder[] = "tarnwick-model-digest";
constexpr char kName[] = "ImageEncoder.zip";
using Archive = PatternedFile<kFolder, kName, qint64(512) << 20>;
constexpr qint64 kSize = Archive::size();

void sha256sumProgram(benchmark::State& state)
{
    for (auto _ : state) {
        const ProcessRunner::Result result = ProcessRunner::run(u"/usr/bin/sha256sum"_s, {u"--"_s, Archive::shared().path()});
        if (result.stdout.size() < 64)
            state.SkipWithError("sha256sum gave no digest");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void installerDigest(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SemanticModel::sha256(fileURL(Archive::shared().path())));
    state.SetBytesProcessed(state.iterations() * kSize);
}

BENCHMARK(sha256sumProgram)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(installerDigest)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Archive::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("sha256sumProgram/repeats:5");
    const double measured = reporter.time("installerDigest/repeats:5");
    if (baseline > 0)
        std::printf("installer digest beside sha256sum over 512 MB: %.1f ms / %.1f ms = %.2fx (median)\n", measured,
                    baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
