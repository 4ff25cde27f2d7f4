// The file diff of two equal 512 MiB files beside `cmp` of the same files
// through the process runner, in the same run. The goal is at most 1.5×
// the system tool. Both files are read once before any timing, so both
// sides read them from the page cache. They lie under $TARNWICK_BENCH_DIR
// (the system's temporary folder when unset) and go with the run.
#include "TimesReporter.h"

#include "core/jobs/CancelFlag.h"
#include "files/compare/FileDiff.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kSize = qint64(512) << 20;

class EqualFiles {
public:
    static const EqualFiles& shared()
    {
        static const EqualFiles files;
        return files;
    }
    const QString& left() const { return left_; }
    const QString& right() const { return right_; }

private:
    EqualFiles() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-file-diff-XXXXXX"_s)
    {
        left_ = dir_.path() + u"/Master.mov"_s;
        right_ = dir_.path() + u"/Master copy.mov"_s;
        QByteArray block(8 * 1024 * 1024, Qt::Uninitialized);
        for (const QString& path : {left_, right_}) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            for (qint64 written = 0; written < kSize; written += block.size()) {
                for (qsizetype at = 0; at < block.size(); at += 8)
                    block[at] = char((written + at) >> 3);
                if (file.write(block) != block.size())
                    std::abort();
            }
        }
        // Into the page cache.
        ProcessRunner::run(u"/usr/bin/cat"_s, {u"--"_s, left_, right_}, {.output = ProcessRunner::Output::discard()});
    }

    QTemporaryDir dir_;
    QString left_;
    QString right_;
};

void cmpOfTheFiles(benchmark::State& state)
{
    const EqualFiles& files = EqualFiles::shared();
    for (auto _ : state) {
        const auto result = ProcessRunner::run(u"/usr/bin/cmp"_s, {u"--"_s, files.left(), files.right()},
                                               {.output = ProcessRunner::Output::discard()});
        if (result.status != 0)
            state.SkipWithError("cmp found the files different");
    }
    state.SetBytesProcessed(state.iterations() * 2 * kSize);
}

void fileDiffOfTheFiles(benchmark::State& state)
{
    const EqualFiles& files = EqualFiles::shared();
    const CancelFlag cancel;
    for (auto _ : state) {
        const FileDiff::Report report = FileDiff::compare(fileURL(files.left()), fileURL(files.right()), 8, cancel);
        if (report.differingBytes != 0 || report.leftSize != kSize)
            state.SkipWithError("the diff found the files different");
        benchmark::DoNotOptimize(report);
    }
    state.SetBytesProcessed(state.iterations() * 2 * kSize);
}

BENCHMARK(cmpOfTheFiles)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fileDiffOfTheFiles)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    EqualFiles::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("cmpOfTheFiles/repeats:5");
    const double measured = reporter.time("fileDiffOfTheFiles/repeats:5");
    if (baseline > 0)
        std::printf("file diff beside cmp of two equal 512 MiB files: %.1f ms / %.1f ms = %.2fx (median)\n", measured,
                    baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
