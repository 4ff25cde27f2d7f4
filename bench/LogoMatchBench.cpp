// LogoMatch::find of one prepared logo (21 widths) in a 512 × 288 plane
// beside OpenCV's matchTemplate (TM_CCORR_NORMED) of templates of the same
// 21 sizes over the same plane, in the same run; goal at most 1×. After the
// table: the resident memory that preparing two logos and searching a frame
// with both adds at its peak.
#include "BusyScene.h"
#include "TimesReporter.h"

#include "checks/safezone/LogoMatch.h"
#include "support/PeakMemory.h"

#include <QGuiApplication>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

// Draws a logo, sets it into a busy scene and times two searches for it over the same gray plane.
// The plane and the prepared logo are statics made on first use and shared by both benchmarks. The
// OpenCV side takes its template sizes from the prepared logo's scales, so both sides cover the
// same widths. main compares the two times by benchmark name, then measures memory in a separate
// pass outside the timing.
QImage logo(QColor ring, QColor bar)
{
    QImage image(240, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring, 12));
    painter.drawEllipse(QRectF(12, 12, 96, 96));
    painter.fillRect(QRectF(130, 10, 24, 100), bar);
    painter.fillRect(QRectF(170, 50, 60, 24), bar);
    return image;
}

// The 240 × 120 logo is drawn at 200 × 100, about 107 pixels wide once the 960-pixel scene is
// scaled to the 512-pixel plane (200 × 512 / 960), so there is a match to find.
QImage frame()
{
    QImage image = busyScene(960, 540, 120, 14, 5);
    QPainter painter(&image);
    painter.drawImage(QRectF(500, 260, 200, 100), logo(QColor(220, 40, 40), QColor(30, 90, 220)));
    return image;
}

const TemplateMatch::Plane& plane()
{
    static const TemplateMatch::Plane made = *TemplateMatch::grayPlane(frame(), 512, 0, 0, true);
    return made;
}

const LogoMatch::Prepared& prepared()
{
    // The size must be that of plane(): 960 × 540 scaled to a width of 512 is 288 high. The
    // colours must be those frame() draws.
    static const LogoMatch::Prepared made = *LogoMatch::prepare(logo(QColor(220, 40, 40), QColor(30, 90, 220)), 512, 288);
    return made;
}

void logoMatchFind(benchmark::State& state)
{
    const QImage picture = frame();
    for (auto _ : state)
        benchmark::DoNotOptimize(LogoMatch::find(prepared(), plane(), picture));
}

void matchTemplateAtEachWidth(benchmark::State& state)
{
    // Wraps the plane's floats without copying them, which holds because the static plane outlives
    // the benchmark and matchTemplate only reads its input.
    cv::Mat picture(plane().height, plane().width, CV_32F, const_cast<float*>(plane().values.data()));
    const QImage source = logo(QColor(220, 40, 40), QColor(30, 90, 220));
    std::vector<cv::Mat> templates;
    for (const LogoMatch::Scale& scale : prepared().scales) {
        const TemplateMatch::Plane drawn = *TemplateMatch::grayPlane(source, 0, scale.w, scale.h, false);
        // The clone is needed: the wrapped floats belong to `drawn`, which is gone at the end of
        // this turn.
        templates.push_back(cv::Mat(scale.h, scale.w, CV_32F, const_cast<float*>(drawn.values.data())).clone());
    }
    cv::Mat result;
    for (auto _ : state) {
        for (const cv::Mat& each : templates) {
            cv::matchTemplate(picture, each, result, cv::TM_CCORR_NORMED);
            double best = 0;
            // With TM_CCORR_NORMED the highest score is the best match, so only the maximum is
            // asked for.
            cv::minMaxLoc(result, nullptr, &best);
            benchmark::DoNotOptimize(best);
        }
    }
}

BENCHMARK(matchTemplateAtEachWidth)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(logoMatchFind)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library appends /repeats:5 for Repetitions(5), so a changed count must be changed in
    // these names too.
    const double baseline = reporter.time("matchTemplateAtEachWidth/repeats:5");
    const double measured = reporter.time("logoMatchFind/repeats:5");
    if (baseline > 0)
        std::printf("LogoMatch::find beside matchTemplate at each of its %zu widths: %.1f ms / %.1f ms = %.2fx (median)\n",
                    prepared().scales.size(), measured, baseline, measured / baseline);

    // Two logos prepared as a scan prepares them, and one frame searched
    // with each.
    const QImage picture = frame();
    // Made before the watch starts, so its memory is not counted as growth.
    const TemplateMatch::Plane& searched = plane();
    test::PeakMemory watch;
    {
        // Both logos stay alive to the end of the block, so the peak includes the two together.
        const std::optional<LogoMatch::Prepared> first = LogoMatch::prepare(logo(QColor(20, 160, 60), QColor(90, 30, 200)), 512, 288);
        const std::optional<LogoMatch::Prepared> second = LogoMatch::prepare(logo(QColor(250, 200, 40), Qt::black), 512, 288);
        if (first && second) {
            benchmark::DoNotOptimize(LogoMatch::find(*first, searched, picture));
            benchmark::DoNotOptimize(LogoMatch::find(*second, searched, picture));
        }
    }
    if (watch.works())
        std::printf("Peak resident memory added by two prepared logos and a search with each: %.1f MiB\n",
                    double(watch.growth()) / (1024.0 * 1024.0));
    benchmark::Shutdown();
    return 0;
}
