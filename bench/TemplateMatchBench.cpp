// TemplateMatch::find of a logo of 64 and of 96 pixels in a 256-pixel plane
// (32 sizes, the FFT correlation and the refinement) beside OpenCV's
// matchTemplate with TM_CCOEFF_NORMED over the same plane, once per size of
// the ladder, in the same run. The goals are at most 2× for the 64-pixel
// logo and at most 1× for the 96-pixel one.
#include "BusyScene.h"
#include "TimesReporter.h"

#include "media/tools/TemplateMatch.h"

#include <QGuiApplication>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace tarnwick;

namespace {

// Draws a red ring and a blue bar on opaque white in coordinates of a 64-pixel square, which the
// painter scales to the side asked for. At 96 the scale is 1.5, so the ring's box from 6 to 38
// lands on 9 to 57 and the mark keeps its proportions.
QImage logo(int side = 64)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 64.0, side / 64.0);
    painter.setPen(QPen(QColor(200, 40, 30), 6));
    painter.drawEllipse(QRectF(6, 6, 32, 32));
    painter.fillRect(QRectF(42, 10, 12, 44), QColor(30, 90, 200));
    return image;
}

// The logo is pasted at 64 pixels with its corner at (150, 90), so it ends at (213, 153), well
// inside the picture. The runs with a 96-pixel sample search this same scene, where the mark is
// smaller than their sample.
QImage scene()
{
    QImage image = busyScene(256, 256, 40, 8, 3);
    QPainter painter(&image);
    painter.drawImage(QPoint(150, 90), logo());
    return image;
}

const TemplateMatch::Plane& plane()
{
    static const TemplateMatch::Plane made = *TemplateMatch::grayPlane(scene(), 256, 0, 0, true);
    return made;
}

void templateMatchFind(benchmark::State& state)
{
    const QImage sample = logo(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TemplateMatch::find(sample, plane()));
}

void matchTemplateAtEachSize(benchmark::State& state)
{
    // The Mat is a view of the plane's floats, not a copy, and relies on rows without padding. The
    // const_cast serves the constructor's signature; matchTemplate only reads the picture, and the
    // static plane outlives the view.
    cv::Mat picture(plane().height, plane().width, CV_32F, const_cast<float*>(plane().values.data()));
    std::vector<cv::Mat> templates;
    // Each side is 5 percent shorter than the one before: 256, 243, 231 and so on down to 52 at k
    // = 31. All templates are rendered ahead of the loop, so the baseline's time is matching
    // alone.
    for (int k = 0; k < 32; ++k) {
        const int side = int(std::round(256 * std::pow(0.95, k)));
        if (side < 28)
            continue;
        const TemplateMatch::Plane rendered =
            *TemplateMatch::grayPlane(logo(int(state.range(0))), 0, side, side, false);
        // The clone is needed because `rendered` ends with this pass and a bare view would point
        // at freed floats.
        templates.push_back(cv::Mat(side, side, CV_32F, const_cast<float*>(rendered.values.data())).clone());
    }
    cv::Mat result;
    for (auto _ : state) {
        for (const cv::Mat& each : templates) {
            // The result has 256 - side + 1 places each way: a single one for the template of 256,
            // 205 by 205 for that of 52.
            cv::matchTemplate(picture, each, result, cv::TM_CCOEFF_NORMED);
            double best = 0;
            cv::minMaxLoc(result, nullptr, &best);
            benchmark::DoNotOptimize(best);
        }
    }
}

BENCHMARK(matchTemplateAtEachSize)->Arg(64)->Arg(96)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(templateMatchFind)->Arg(64)->Arg(96)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* side : {"64", "96"}) {
        // The argument and the repetitions are part of a run's name, as in
        // "templateMatchFind/96/repeats:5", so a change to the registrations must be made here
        // too. 12 ms beside 8 ms prints 1.50x, which meets the goal for 64 pixels but not the one
        // for 96.
        const double baseline = reporter.time(std::string("matchTemplateAtEachSize/") + side + "/repeats:5");
        const double measured = reporter.time(std::string("templateMatchFind/") + side + "/repeats:5");
        if (baseline > 0)
            std::printf("TemplateMatch::find of a %s-pixel logo beside matchTemplate at each ladder size: "
                        "%.1f ms / %.1f ms = %.2fx (median)\n",
                        side, measured, baseline, measured / baseline);
    }
    benchmark::Shutdown();
    return 0;
}
