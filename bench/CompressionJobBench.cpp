// The compression job over 200 four-megapixel JPEGs beside
// Compressor::reducePicture called on the same files one after another, in
// the same run. The goal is at most 0.75× the one-by-one calls: the job
// reduces two pictures at once. The pictures lie under $TARNWICK_BENCH_DIR
// (the system's temporary folder when unset); each run's copies are removed
// before the next.
#include "TimesReporter.h"

#include "media/compressor/CompressionJob.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/PictureReduction.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Writes one set of JPEGs to a temporary folder, reduces all of them in two ways and prints the
// ratio of the two wall-clock times. Both benchmarks read the same file list from one shared
// fixture and delete the copies they made while the timer is paused, so each starts from a folder
// holding only the sources. The fixture is built in main ahead of the benchmarks and lasts until
// the program exits.
constexpr int kPictures = 200;

class Pictures {
public:
    static const Pictures& shared()
    {
        static const Pictures pictures;
        return pictures;
    }
    const QList<QUrl>& files() const { return files_; }

    // Finds copies purely by name. The sources are called "photo 000.jpg" to "photo 199.jpg",
    // which the pattern can't match, so they survive for the next run.
    void removeCopies() const
    {
        QDir folder(dir_.path());
        for (const QString& copy : folder.entryList({u"*(compressed)*"_s}, QDir::Files))
            folder.remove(copy);
    }

private:
    Pictures() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-compress-XXXXXX"_s)
    {
        // A photograph-like picture: smooth gradients with fine texture, so
        // the quality search has work to do.
        QImage picture(2309, 1732, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            // Writing whole rows as QRgb relies on Format_RGB32 storing 32 bits per pixel. At 2309
            // × 1732 that makes 3,999,188 pixels.
            QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb((x / 9 + (x * y) % 7) % 256, (y / 7 + (x ^ y) % 5) % 256, ((x + y) / 15) % 256);
        }
        for (int index = 0; index < kPictures; ++index) {
            const QString path = dir_.path() + u"/photo %1.jpg"_s.arg(index, 3, 10, QChar(u'0'));
            // One image is reused for all files, so these marks add up: picture 7 carries the
            // pixels set for 0 to 7. The index stays below 200 and so fits the 8-bit red channel.
            picture.setPixel(index, 0, qRgb(index, 0, 0));
            if (!picture.save(path, "jpeg", 92))
                std::abort();
            files_.append(fileURL(path));
        }
    }

    QTemporaryDir dir_;
    QList<QUrl> files_;
};

void reducePictureOneByOne(benchmark::State& state)
{
    const Pictures& pictures = Pictures::shared();
    for (auto _ : state) {
        // Each file's target is half its own size, so one of 1,000,000 bytes is asked to reach
        // 500,000.
        for (const QUrl& file : pictures.files())
            benchmark::DoNotOptimize(Compressor::reducePicture(file, Compressor::fileSize(file) / 2, true,
                                                               Compressor::ImageMethod::compression, true,
                                                               std::nullopt));
        state.PauseTiming();
        pictures.removeCopies();
        state.ResumeTiming();
    }
}

void compressionJob(benchmark::State& state)
{
    const Pictures& pictures = Pictures::shared();
    CompressionJob job;
    CompressionJob::Request request;
    request.files = pictures.files();
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&job, &CompressionJob::runningChanged, &loop, &QEventLoop::quit);
        job.start(request, nullptr, nullptr);
        // A change of the running state also quits the loop when it isn't the end of the job, so
        // the state is checked again after each wake-up. A job already finished skips the wait
        // altogether.
        while (job.running())
            loop.exec();
        if (job.outcomes().size() != kPictures)
            state.SkipWithError("the job did not reduce every picture");
        state.PauseTiming();
        pictures.removeCopies();
        state.ResumeTiming();
    }
}

// Iterations(1) and UseRealTime() both add to the reported name, and main looks the results up by
// that full name, so change them together.
BENCHMARK(reducePictureOneByOne)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(compressionJob)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Pictures::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.runTime("reducePictureOneByOne/iterations:1/real_time");
    const double measured = reporter.runTime("compressionJob/iterations:1/real_time");
    if (baseline > 0)
        std::printf("compression job beside reducePicture one by one over %d JPEGs: %.0f ms / %.0f ms = %.2fx\n",
                    kPictures, measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
