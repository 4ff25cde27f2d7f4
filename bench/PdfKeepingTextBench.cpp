// reducePDF on a 20-page PDF of photos at a target its first level meets,
// so it writes once, beside the Ghostscript program run alone with the very
// same arguments. The reduction adds opening the document, comparing its
// links and bookmarks with the copy's and publishing the copy, so it should
// take no more than 1.1 times the program alone. On a shared machine run it
// with --benchmark_enable_random_interleaving=true, so the load falls on
// both alike.
#include "TimesReporter.h"

#include "media/compressor/FilteredPdf.h"
#include "media/compressor/PdfKeepingText.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// The source PDF, the program and the target, made once before any timing.
class Place {
public:
    static const Place& shared()
    {
        static const Place place;
        return place;
    }

    QString source() const { return dir_.path() + u"/photos.pdf"_s; }
    QString alone() const { return dir_.path() + u"/alone.pdf"_s; }
    QString copy() const { return dir_.path() + u"/photos (compressed).pdf"_s; }
    QString program() const { return program_; }
    QStringList arguments() const
    {
        return Compressor::ghostscriptArguments(Compressor::PDFLevel::ladder().first(), nativePath(source()),
                                                nativePath(alone()));
    }
    qint64 target() const { return target_; }

private:
    Place()
    {
        const std::optional<QUrl> gs = MediaConvert::toolURL(u"gs"_s);
        if (!gs) {
            std::fprintf(stderr, "Ghostscript is not installed — sudo apt install ghostscript\n");
            std::exit(1);
        }
        program_ = gs->toLocalFile();
        {
            QPdfWriter writer(source());
            writer.setResolution(300);
            QPainter painter(&writer);
            QImage photo(1600, 1200, QImage::Format_RGB32);
            QRandomGenerator random(3);
            for (int page = 0; page < 20; ++page) {
                if (page > 0)
                    writer.newPage();
                // Smooth colour with a little grain, as photos have.
                for (int y = 0; y < photo.height(); ++y)
                    for (int x = 0; x < photo.width(); ++x)
                        photo.setPixel(x, y, qRgb((x / 7 + page * 13) % 256, (y / 5) % 256,
                                                  int(random.bounded(32)) + 96));
                painter.drawText(QPointF(100, 100), u"Page %1"_s.arg(page + 1));
                painter.drawImage(QRectF(100, 200, 1600, 1200), photo);
            }
        }
        QProcess run;
        run.start(program_, arguments());
        if (!run.waitForFinished(600'000) || run.exitCode() != 0) {
            std::fprintf(stderr, "Ghostscript could not re-save the PDF\n");
            std::exit(1);
        }
        target_ = QFileInfo(alone()).size();
        QFile::remove(alone());
    }

    QTemporaryDir dir_;
    QString program_;
    qint64 target_ = 0;
};

void ghostscriptAlone(benchmark::State& state)
{
    const Place& place = Place::shared();
    for (auto _ : state) {
        QProcess process;
        process.start(place.program(), place.arguments());
        if (!process.waitForFinished(600'000) || process.exitCode() != 0)
            state.SkipWithError("gs failed");
        state.PauseTiming();
        QFile::remove(place.alone());
        state.ResumeTiming();
    }
}

void reducePDF(benchmark::State& state)
{
    const Place& place = Place::shared();
    for (auto _ : state) {
        try {
            Compressor::reducePDF(QUrl::fromLocalFile(place.source()), place.target(), std::nullopt, false, nullptr);
        } catch (const std::exception&) {
            state.SkipWithError("the reduction failed");
        }
        state.PauseTiming();
        QFile::remove(place.copy());
        state.ResumeTiming();
    }
}

BENCHMARK(ghostscriptAlone)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(reducePDF)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // QPdfWriter draws text, which needs a font database.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    Place::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("ghostscriptAlone/iterations:1/repeats:5");
    const double measured = reporter.time("reducePDF/iterations:1/repeats:5");
    if (baseline > 0 && measured > 0)
        std::printf("reducePDF %.0f ms beside gs alone %.0f ms (medians): %.3fx (goal: at most 1.1x)\n", measured,
                    baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
