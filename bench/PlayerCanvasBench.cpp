// One render-and-paint cycle of the player's canvas for a decoded 2048 ×
// 1080 frame after an exposure change (FrameRenderer::render, then the
// canvas painting the new picture at 1:1), beside QPainter::drawImage of
// the same picture, already rendered, into a picture of the same size, in
// the same run. The goal is at most 3×.
#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include "media/player/FrameRenderer.h"
#include "ui/player/FrameCanvas.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1080;

const FramePtr& decodedFrame()
{
    static const FramePtr frame = [] {
        std::vector<float> pixels(std::size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float* p = pixels.data() + (std::size_t(y) * kWidth + x) * 4;
                p[0] = float(x) / kWidth;
                p[1] = float(y) / kHeight * 2;
                p[2] = float((x + y) % 256) / 256.0F;
                p[3] = 1;
            }
        return std::make_shared<const Frame>(kWidth, kHeight, std::move(pixels), QUrl(), 0);
    }();
    return frame;
}

void renderAndPaint(benchmark::State& state)
{
    const FrameRenderer renderer;
    FrameCanvas canvas;
    canvas.resize(kWidth, kHeight);
    canvas.setZoom(1, QSizeF(0, 0));
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    FrameRenderer::Settings settings;
    double exposure = 0;
    for (auto _ : state) {
        // A new exposure each time, as the slider sends them.
        exposure = exposure > 0.5 ? 0 : exposure + 0.1;
        settings.exposure = exposure;
        canvas.setImage(renderer.render(decodedFrame(), nullptr, settings).value_or(QImage()));
        canvas.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void drawImageOfTheRenderedPicture(benchmark::State& state)
{
    const FrameRenderer renderer;
    const QImage picture = *renderer.render(decodedFrame(), nullptr, FrameRenderer::Settings{});
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QRectF(0, 0, kWidth, kHeight), picture);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

BENCHMARK(drawImageOfTheRenderedPicture)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(renderAndPaint)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public TimesReporter {
public:
    void printRatios() const
    {
        const double baseline = time("drawImageOfTheRenderedPicture/repeats:5");
        const double measured = time("renderAndPaint/repeats:5");
        if (baseline > 0)
            std::printf("Render and paint beside drawImage, 2048x1080: %.2f ms / %.2f ms = %.2fx (median)\n", measured,
                        baseline, measured / baseline);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return runViewBenchmarks<RatioReporter>(argc, argv);
}
