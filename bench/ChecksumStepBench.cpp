// A plan run's checksum step over one 1 GiB file with SHA-256, beside
// `sha256sum` of the same file in the same run. The goal is at most 1.1×
// the system tool. The file is read once before any timing, so both read it
// from the page cache. It lies under $TARNWICK_BENCH_DIR (the system's
// temporary folder when unset).
#include "PatternedFile.h"
#include "TimesReporter.h"

#include "agent/run/AgentRun.h"
#include "platform/files/NativePath.h"

#include <QGuiApplication>
#include <QProcess>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr char kFolder[] = "tarnwick-checksum";
constexpr char kName[] = "Interview.mov";
using BigFile = PatternedFile<kFolder, kName, qint64(1) << 30>;
constexpr qint64 kSize = BigFile::size();

void sha256sumOfTheFile(benchmark::State& state)
{
    const QString path = BigFile::shared().path();
    for (auto _ : state) {
        if (QProcess::execute(u"sha256sum"_s, {path}) != 0)
            state.SkipWithError("sha256sum failed");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void checksumStepOfTheFile(benchmark::State& state)
{
    Agent::Step step(Agent::Tool::checksum);
    step.source = Agent::Source::selection;
    step.options.format = u"sha256"_s;
    Agent::Preview preview(step);
    preview.targets = {fileURL(BigFile::shared().path())};
    for (auto _ : state) {
        Agent::AgentRun run({preview}, nullptr, Agent::Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr);
        const Agent::Report report = QCoro::waitFor(run.run());
        if (report.lines.size() != 2)
            state.SkipWithError("the checksum step did not hash the file");
        benchmark::DoNotOptimize(report);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

BENCHMARK(sha256sumOfTheFile)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(checksumStepOfTheFile)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The step puts its list on the clipboard, which needs the GUI side.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    BigFile::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("sha256sumOfTheFile/repeats:5");
    const double measured = reporter.time("checksumStepOfTheFile/repeats:5");
    if (baseline > 0)
        std::printf("checksum step beside sha256sum of 1 GiB: %.1f ms / %.1f ms = %.2fx (median)\n", measured,
                    baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
