// The hex viewer's search to the end of a 256 MiB file that holds no match,
// beside reading the same file in 4 MiB QFile::read calls, in the same run.
// The goal is at most 1.3× the plain reads: the search reads a few windows
// at once and adds only its comparison and the bytes each window shares
// with the next. The
// file is read once before any timing, so both read it from the page cache.
// It lies under $TARNWICK_BENCH_DIR (the system's temporary folder when
// unset) and goes when the benchmark ends.
#include "TimesReporter.h"

#include "files/hexdump/HexViewerModel.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kSize = qint64(256) << 20;
constexpr qint64 kChunk = qint64(4) << 20;

// The folder of the one file both benchmarks read.
std::unique_ptr<QTemporaryDir> scratch;

QString imagePath() { return scratch->filePath(u"disk.img"_s); }

// Every byte below 0x80 in turn, so "de ad be ef" is nowhere; then one
// pass over the file puts it in the page cache.
bool makeImage()
{
    scratch = std::make_unique<QTemporaryDir>(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath())
                                              + u"/tarnwick-hex-find-XXXXXX"_s);
    QByteArray pattern(kChunk, Qt::Uninitialized);
    for (qsizetype at = 0; at < pattern.size(); ++at)
        pattern[at] = char((at * 7) & 0x7f);
    QFile image(imagePath());
    bool written = image.open(QIODevice::WriteOnly);
    for (qint64 done = 0; written && done < kSize; done += kChunk)
        written = image.write(pattern) == kChunk;
    image.close();
    QFile warm(imagePath());
    warm.open(QIODevice::ReadOnly);
    while (warm.read(pattern.data(), kChunk) > 0) {
    }
    return written;
}

void plainReads(benchmark::State& state)
{
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(imagePath());
        qint64 total = 0;
        if (file.open(QIODevice::ReadOnly)) {
            for (qint64 got = file.read(buffer.data(), kChunk); got > 0; got = file.read(buffer.data(), kChunk))
                total += got;
        }
        if (total != kSize)
            state.SkipWithError("the file was not read whole");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void findNextToTheEnd(benchmark::State& state)
{
    HexViewerModel model;
    model.open({fileURL(imagePath())});
    if (!QTest::qWaitFor([&] { return !model.loading(); }, 60000) || model.size() != kSize)
        state.SkipWithError("the file did not open");
    model.setQuery(u"de ad be ef"_s);
    // The loop ends the moment the answer is in, not at a polling tick.
    QEventLoop answered;
    QObject::connect(&model, &HexViewerModel::changed, &answered, [&] {
        if (!model.searching())
            answered.quit();
    });
    for (auto _ : state) {
        model.findNext();
        if (model.searching())
            answered.exec();
        if (model.message() != u"Not found after 1"_s)
            state.SkipWithError("the search did not reach the end");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

BENCHMARK(plainReads)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(findNextToTheEnd)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (!makeImage())
        return 1;
    benchmark::Initialize(&argc, argv);
    TimesReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    const double reads = times.time("plainReads/repeats:5");
    if (reads > 0) {
        const double search = times.time("findNextToTheEnd/repeats:5");
        std::printf("findNext to the end of 256 MiB: %.1f ms, 4 MiB QFile reads: %.1f ms, ratio %.2fx (medians)\n",
                    search, reads, search / reads);
    }
    scratch.reset();
    return 0;
}
