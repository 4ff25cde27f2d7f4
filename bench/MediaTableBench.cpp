// Filling 200 rows of the image table from a cold cache (three media cells
// a row, each asking the cache, which does not merge a row's requests)
// beside a plain QImageReader size loop over the same files.
#include "ui/fileviews/MediaMetaCell.h"

#include "TimesReporter.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tarnwick;

namespace {

constexpr int kRows = 200;

const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// 200 PNGs of 1200 × 800 pixels at 300 dpi, made once.
const std::vector<FileItem>& pictures()
{
    static const std::vector<FileItem> items = [] {
        QImage image(1200, 800, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        std::vector<FileItem> list;
        for (int index = 0; index < kRows; ++index) {
            const QString path = folder().filePath(QStringLiteral("picture%1.png").arg(index));
            image.save(path, "PNG");
            list.emplace_back(QUrl::fromLocalFile(path));
        }
        return list;
    }();
    return items;
}

void BM_ImageTableRowsColdCache(benchmark::State& state)
{
    const std::vector<FileItem>& items = pictures();
    // Counts on across repetitions, which call this function anew.
    static qint64 version = 0;
    for (auto _ : state) {
        // Another modification date for every run: the cache has none of them.
        ++version;
        std::vector<std::unique_ptr<MediaMetaCell>> cells;
        for (FileItem item : items) {
            item.dateModified = item.dateModified.addSecs(version);
            for (const ImageField field : {ImageField::dimensions, ImageField::dpi, ImageField::color}) {
                cells.push_back(std::make_unique<MediaMetaCell>(field));
                cells.back()->show(item);
            }
        }
        for (const auto& cell : cells) {
            while (!cell->resolved())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            benchmark::DoNotOptimize(cell->valueText());
        }
    }
}
BENCHMARK(BM_ImageTableRowsColdCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// The baseline: the size of each file, nothing else.
void BM_QImageReaderSizeLoop(benchmark::State& state)
{
    const std::vector<FileItem>& items = pictures();
    for (auto _ : state) {
        for (const FileItem& item : items)
            benchmark::DoNotOptimize(QImageReader(item.path()).size());
    }
}
BENCHMARK(BM_QImageReaderSizeLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    pictures(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double table = reporter.time("BM_ImageTableRowsColdCache/repeats:5");
    const double plain = reporter.time("BM_QImageReaderSizeLoop/repeats:5");
    if (table > 0 && plain > 0)
        std::printf("Image table rows / QImageReader sizes: %.2f (goal at most 1.3)\n", table / plain);
    benchmark::Shutdown();
    return 0;
}
