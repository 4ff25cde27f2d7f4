// Twelve pages of text drawn as PNG pictures at 150 dpi into a folder
// (pdfPages: drawing, encoding and writing each page), beside Poppler's
// renderToImage of the same pages at the same resolution with nothing
// encoded: the least any page picture must cost. The pictures should stay
// within 2 times that.
//   QT_QPA_PLATFORM=offscreen build/bench/pdf_pages_bench
// (configured with -DTARNWICK_BENCHMARKS=ON)
#include "TimesReporter.h"

#include "media/documents/PdfPictures.h"
#include "platform/files/NativePath.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kDpi = 150;

const QTemporaryDir& folder()
{
    static const QTemporaryDir made;
    return made;
}

QString source()
{
    return folder().filePath(QStringLiteral("report.pdf"));
}

// A report of twelve A4 pages of text lines, a heading and a grey box.
void writeSource()
{
    QPdfWriter writer(source());
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 1; page <= 12; ++page) {
        if (page > 1)
            writer.newPage();
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 18));
        painter.drawText(QPointF(60, 70), QStringLiteral("Quarterly report, page %1").arg(page));
        painter.fillRect(QRectF(60, 90, 470, 120), QColor(230, 230, 230));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        for (int line = 0; line < 45; ++line)
            painter.drawText(QPointF(60, 240 + line * 12),
                             QStringLiteral("Line %1 with the figures of the month and a few words about them.").arg(line));
    }
}

void popplerRenderToImage(benchmark::State& state)
{
    for (auto _ : state) {
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(source());
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        for (int index = 0; index < document->numPages(); ++index)
            benchmark::DoNotOptimize(document->page(index)->renderToImage(kDpi, kDpi).bits());
    }
}

void pdfPagesToPng(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        const QString out = folder().filePath(QStringLiteral("run %1").arg(run++));
        QDir().mkpath(out);
        benchmark::DoNotOptimize(
            DocumentConvert::pdfPages(fileURL(source()), ImageFormat::png, fileURL(out), 0.9, kDpi).size());
        state.PauseTiming();
        QDir(out).removeRecursively();
        state.ResumeTiming();
    }
}

BENCHMARK(popplerRenderToImage)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pdfPagesToPng)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    writeSource();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("popplerRenderToImage/repeats:3");
    const double measured = reporter.time("pdfPagesToPng/repeats:3");
    if (baseline > 0)
        std::printf("pdfPages to PNG beside renderToImage of 12 pages at %d dpi: %.1f ms / %.1f ms = %.2fx (median)\n",
                    kDpi, measured, baseline, measured / baseline);
    return 0;
}
