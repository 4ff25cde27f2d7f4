// The photo editor's preview of a 24-megapixel photo (scaled to 2000
// pixels, then exposure, a curve, saturation, blur 0.5 and one text
// layer), beside QImage::scaled of the same photo to 2000 pixels,
// smoothly: the least any preview must do. The preview should stay within
// 6 times that.
//   QT_QPA_PLATFORM=offscreen build/bench/photo_preview_bench
// (configured with -DTARNWICK_BENCHMARKS=ON)
#include "PaintedPhoto.h"
#include "TimesReporter.h"

#include "media/photo/PhotoRenderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

PhotoEdit edit()
{
    PhotoEdit edit;
    edit.exposure = 0.4;
    edit.curve = {0, 0.2, 0.5, 0.8, 1};
    edit.saturation = 0.3;
    edit.blur = 0.5;
    PhotoLayer caption;
    caption.id = QUuid::createUuid();
    caption.kind = PhotoLayer::TextStyle{QStringLiteral("Harbour at dusk"), QStringLiteral("DejaVu Sans"), 120,
                                         0xFFFFFF, true};
    caption.center = {3000, 3500};
    caption.size = {3000, 400};
    edit.layers = {caption};
    return edit;
}

void qimageScaled(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(paintedPhoto().scaled(2000, 2000, Qt::KeepAspectRatio, Qt::SmoothTransformation).bits());
}

void photoPreview(benchmark::State& state)
{
    const PhotoEdit changes = edit();
    const PhotoAssets assets;
    for (auto _ : state)
        benchmark::DoNotOptimize(PhotoRenderer::preview(changes, paintedPhoto(), assets));
}

BENCHMARK(qimageScaled)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(photoPreview)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    paintedPhoto(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("qimageScaled/repeats:5");
    const double measured = reporter.time("photoPreview/repeats:5");
    if (baseline > 0)
        std::printf("preview beside QImage::scaled of 24 MP to 2000 px: %.1f ms / %.1f ms = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    return 0;
}
