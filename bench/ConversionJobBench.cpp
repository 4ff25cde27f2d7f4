// The convert tool's job over 200 small PNGs to JPEG, beside calling
// ImageConvert::convert on the same files in a loop, in the same run. The
// goal is at most 1.1× the loop: the job adds one thread hop and a few
// main-thread field updates per file. Each iteration writes into an empty
// folder (emptied outside the timing). The files lie under
// $TARNWICK_BENCH_DIR (the system's temporary folder when unset).
#include "TimesReporter.h"

#include "media/convert/ConversionJob.h"
#include "media/images/PictureConversion.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Converts one set of small PNGs to JPEG, first by direct calls and then through the job, and
// prints the ratio of the two median times. Sources, output folder and journal live side by side
// in one temporary folder owned by the shared fixture. Both benchmarks write to the same output
// folder, so each iteration has to empty it first, with the timer paused.
constexpr int kPictures = 200;

class Pictures {
public:
    static const Pictures& shared()
    {
        static const Pictures pictures;
        return pictures;
    }
    const QList<QUrl>& files() const { return files_; }
    // The constructor makes only the input folder; this one exists once clearOutput() has run.
    QUrl output() const { return fileURL(dir_.path() + u"/out"_s); }
    QString journalFile() const { return dir_.path() + u"/journal.json"_s; }

    // Empties the output folder.
    void clearOutput() const
    {
        // removeRecursively() deletes the folder itself along with its contents, so it has to be
        // made again before anything can be written there.
        QDir out(dir_.path() + u"/out"_s);
        out.removeRecursively();
        if (!QDir().mkpath(out.path()))
            std::abort();
    }

private:
    Pictures() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-convert-job-XXXXXX"_s)
    {
        QDir().mkpath(dir_.path() + u"/in"_s);
        for (int index = 0; index < kPictures; ++index) {
            QImage picture(96, 64, QImage::Format_RGB32);
            // The masks keep each channel within 0 to 255: for picture 199 the blue value is 199 ×
            // 7 = 1393, which becomes 113.
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb((x * 3 + index) & 0xff, (y * 4) & 0xff, (index * 7) & 0xff));
            }
            const QString path = dir_.path() + u"/in/picture %1.png"_s.arg(index);
            if (!picture.save(path, "PNG"))
                std::abort();
            files_.append(fileURL(path));
        }
    }

    QTemporaryDir dir_;
    QList<QUrl> files_;
};

void convertInALoop(benchmark::State& state)
{
    const Pictures& pictures = Pictures::shared();
    for (auto _ : state) {
        state.PauseTiming();
        pictures.clearOutput();
        state.ResumeTiming();
        // Format, destination and the 0.9 match what conversionJob passes, which keeps the two
        // times comparable.
        for (const QUrl& file : pictures.files())
            benchmark::DoNotOptimize(ImageConvert::convert(file, ImageFormat::jpeg, pictures.output(), 0.9));
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

void conversionJob(benchmark::State& state)
{
    const Pictures& pictures = Pictures::shared();
    // Declared before the job that is given it, so it is destroyed after the job.
    OperationJournal journal(pictures.journalFile());
    ConversionJob job(ConversionJob::Engines::standard(), journal);
    for (auto _ : state) {
        state.PauseTiming();
        pictures.clearOutput();
        state.ResumeTiming();
        // The completion callback captures loop and wentWell by reference, which holds because
        // exec() keeps this scope alive until the callback quits the loop. The callback has to
        // arrive while exec() is running, since a quit() before it has no effect.
        QEventLoop loop;
        bool wentWell = false;
        // The sources must stay in place, as later iterations and repetitions convert the same
        // files again.
        job.start({.task = {ConversionJob::Task::Image{ImageFormat::jpeg, {0.9, false}}},
                   .files = pictures.files(),
                   .destination = pictures.output(),
                   .trashSources = false,
                   .destinationTab = {},
                   .sourceTab = {},
                   .completion = [&](bool well) {
                       wentWell = well;
                       loop.quit();
                   }});
        loop.exec();
        if (!wentWell || job.outputs().size() != kPictures)
            state.SkipWithError("the job did not convert every picture");
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

// Real time is compared because the job's work leaves the main thread, whose CPU time alone would
// miss it. The 5 repetitions are part of the names main looks up.
BENCHMARK(convertInALoop)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(conversionJob)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Pictures::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("convertInALoop/repeats:5");
    const double measured = reporter.time("conversionJob/repeats:5");
    // A baseline of zero prints nothing, which avoids dividing by it. With 220 ms for the job and
    // 200 ms for the loop the line ends in 1.10x, just at the goal.
    if (baseline > 0)
        std::printf("conversion job beside ImageConvert::convert in a loop, 200 PNGs to JPEG: %.1f ms / %.1f ms = "
                    "%.2fx (median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
