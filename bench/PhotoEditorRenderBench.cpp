// The photo editor's answer to an exposure change on a 24-megapixel photo
// (6000 × 4000): from the write of the edit to the accepted preview and
// histogram, the render working on the 2000-pixel preview source off the
// main thread. Beside it one plain QImage pass over the same photo, every
// pixel's RGB scaled by a factor through scanLine. The editor should take
// at most as long.
//   QT_QPA_PLATFORM=offscreen build/bench/photo_editor_render_bench
// (configured with -DTARNWICK_BENCHMARKS=ON)
#include "PaintedPhoto.h"
#include "TimesReporter.h"

#include "media/photo/PhotoEditorController.h"
#include "platform/files/NativePath.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

using namespace tarnwick;

namespace {

void plainPass(benchmark::State& state)
{
    QImage image = paintedPhoto().copy();
    const double factor = 1.1;
    for (auto _ : state) {
        for (int y = 0; y < image.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = row[x];
                row[x] = qRgb(std::min(255, int(qRed(pixel) * factor)), std::min(255, int(qGreen(pixel) * factor)),
                              std::min(255, int(qBlue(pixel) * factor)));
            }
        }
        benchmark::DoNotOptimize(image.bits());
    }
}

void exposureChange(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    paintedPhoto().save(path, "png", 100);
    PhotoEditorController editor(fileURL(path));
    QEventLoop loop;
    QObject::connect(&editor, &PhotoEditorController::previewChanged, &loop, &QEventLoop::quit);
    editor.load();
    loop.exec();
    double exposure = 0;
    for (auto _ : state) {
        PhotoEdit edit = editor.edit();
        exposure = exposure > 1 ? 0.1 : exposure + 0.1;
        edit.exposure = exposure;
        editor.setEdit(edit);
        loop.exec();
    }
}

BENCHMARK(plainPass)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(exposureChange)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    paintedPhoto(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("plainPass/repeats:5");
    const double measured = reporter.time("exposureChange/repeats:5");
    if (baseline > 0)
        std::printf("exposure change to accepted preview beside one plain pass over 24 MP: %.1f ms / %.1f ms = "
                    "%.2fx (median)\n",
                    measured, baseline, measured / baseline);
    return 0;
}
