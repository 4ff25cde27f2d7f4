// Thumbnails of 500 large JPEGs at bucket 128 beside a plain scaled-decode
// loop of QImageReader over the same files; and the helper's time per PDF page.
#include "core/files/ThumbnailCache.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

constexpr int kPhotos = 500;

// The folder for the photos and the PDF page, made at the first call and deleted with its files at
// exit.
const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// 500 JPEGs of 3000 × 2000 pixels and a one-page PDF, made once.
const QStringList& photos()
{
    // The gradient is painted once and encoded 500 times, so the files differ in path but not in
    // pixels.
    static const QStringList paths = [] {
        QImage image(3000, 2000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 3000, 2000);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(image.rect(), gradient);
        // Ends the drawing before the image is saved.
        painter.end();
        QStringList list;
        for (int index = 0; index < kPhotos; ++index) {
            const QString path = folder().filePath(QStringLiteral("photo%1.jpg").arg(index));
            image.save(path, "JPEG", 85);
            list.append(path);
        }
        return list;
    }();
    return paths;
}

QString page()
{
    const QString path = folder().filePath(QStringLiteral("page.pdf"));
    if (!QFile::exists(path)) {
        QPdfWriter writer(path);
        // The painter and then the writer are destroyed at the closing brace, which completes the
        // PDF before its path is returned.
        QPainter painter(&writer);
        painter.drawText(QPoint(500, 500), QStringLiteral("A page of text"));
    }
    return path;
}

void BM_ThumbnailCacheJpegs(benchmark::State& state)
{
    // Fetched ahead of the loop, so that encoding the photos is not timed.
    const QStringList& paths = photos();
    for (auto _ : state) {
        // A new cache for each iteration, so that thumbnails held by the last one's object cannot
        // answer for this one.
        ThumbnailCache cache;
        for (const QString& path : paths) {
            // Each thumbnail is waited for before the next is asked for, so the time is that of
            // 500 requests in a row, as in the baseline's loop, with no overlap between them.
            auto image = QCoro::waitFor(cache.thumbnail(FileItem(QUrl::fromLocalFile(path)), 128));
            benchmark::DoNotOptimize(image);
        }
    }
}
BENCHMARK(BM_ThumbnailCacheJpegs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: scaled decodes in a loop, nothing else.
void BM_QImageReaderScaledLoop(benchmark::State& state)
{
    const QStringList& paths = photos();
    for (auto _ : state) {
        for (const QString& path : paths) {
            QImageReader reader(path);
            // 128 pixels wide at 3:2 is 85.3 high, hence 85. The size has to be set before read(),
            // since it lets the JPEG decoder scale while decoding instead of building all 3000 ×
            // 2000 pixels.
            reader.setScaledSize(QSize(128, 85));
            benchmark::DoNotOptimize(reader.read());
        }
    }
}
BENCHMARK(BM_QImageReaderScaledLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HelperPdfPage(benchmark::State& state)
{
    const QString path = page();
    // Calls the generator directly, past ThumbnailCache, so each iteration asks for the page anew.
    // The size here is 256, not the photos' 128, so the times are not comparable.
    for (auto _ : state)
        benchmark::DoNotOptimize(ThumbnailGenerator::system()->generate(path, 256));
}
BENCHMARK(BM_HelperPdfPage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Drawing text into the PDF needs the fonts of a QGuiApplication, so it must exist before
    // page() runs.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
