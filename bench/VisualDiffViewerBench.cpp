// The visual diff viewer painting the swipe mode at 1600 × 1000 with two
// 4000 × 3000 pictures, 100 frames (the divider moving), beside
// QPainter::drawImage of the same two pictures scaled beforehand to the
// fitted size and clipped the same way, in the same run. The goal is at
// most 1.3×.
#include "TimesReporter.h"

#include "core/theme/ThemeRoles.h"
#include "ui/visualdiff/VisualDiffViewer.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kFrames = 100;
constexpr QSize kViewer(1600, 1000);

QImage photo(QColor top)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, top);
    sky.setColorAt(1, QColor(220, 200, 160));
    painter.fillRect(image.rect(), sky);
    return image;
}

const QImage& first()
{
    static const QImage made = photo(QColor(70, 120, 200));
    return made;
}

const QImage& second()
{
    static const QImage made = photo(QColor(200, 90, 70));
    return made;
}

double swipeAt(int frame)
{
    // Frame 0 gives 0, frame 50 gives 0.5 and frame 99 gives 0.99, so the divider sweeps from the
    // left edge and never quite gets to the right one. Both benchmarks take their positions from
    // here and so draw the same 100 states.
    return double(frame % kFrames) / kFrames;
}

void viewerSwipe(benchmark::State& state)
{
    // The loop below changes sheet.swipe and renders again without telling the viewer, which
    // relies on the viewer reading this very object. Declared before the viewer, the sheet also
    // outlives it.
    VisualDiff::SheetState sheet;
    sheet.mode = VisualDiffSheet::Mode::swipe;
    sheet.imageA = first();
    sheet.imageB = second();
    VisualDiffViewer viewer(sheet);
    viewer.resize(kViewer);
    QImage target(kViewer, QImage::Format_ARGB32_Premultiplied);
    // As on screen: a child widget without its own fill gets no background.
    const QWidget::RenderFlags flags = QWidget::DrawChildren;
    // Rendering once before the loop keeps the making of those copies out of the timed frames.
    viewer.render(&target, {}, {}, flags);  // the scaled copies are made once per size
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            sheet.swipe = swipeAt(frame);
            viewer.render(&target, {}, {}, flags);
        }
    }
}

void drawPrescaled(benchmark::State& state)
{
    // The rectangle comes from the viewer's own function, so both sides cover the same area even
    // if the viewer's layout changes.
    const QRectF fitted = VisualDiffViewer::fitted(first().size(), QRectF(QPointF(), QSizeF(kViewer)));
    // The fitted size already carries the proportions, so they are ignored here to get exactly the
    // rounded size. Scaling before the loop leaves only the drawing to be timed.
    const QImage a = first().scaled(fitted.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = second().scaled(fitted.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage target(kViewer, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            QPainter painter(&target);
            // At frame 50 the divider stands at 1600 * 0.5 = 800 pixels.
            const double x = kViewer.width() * swipeAt(frame);
            painter.drawImage(fitted.topLeft(), a);
            // The clip must hold for the second picture only. It ends at x, just where the divider
            // begins, so without the restore below the divider line would be cut away.
            painter.save();
            painter.setClipRect(QRectF(0, 0, x, kViewer.height()));
            painter.drawImage(fitted.topLeft(), b);
            painter.restore();
            painter.fillRect(QRectF(x, 0, 2, kViewer.height()), Theme::accent());
        }
    }
}

// One iteration is a whole sweep, so the reported milliseconds are for 100 frames and not for one.
BENCHMARK(drawPrescaled)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(viewerSwipe)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The viewer is a QWidget, and widgets need a QApplication to exist first; a QGuiApplication
    // would not be enough.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("drawPrescaled/repeats:5");
    const double measured = reporter.time("viewerSwipe/repeats:5");
    if (baseline > 0)
        std::printf("100 swipe frames of the viewer beside drawImage of the pre-scaled pair: "
                    "%.1f ms / %.1f ms = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
