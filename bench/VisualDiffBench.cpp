// VisualDiff::compareImages of two 4000 × 3000 photos at maxSide 1024
// without text beside OpenCV doing the same grid's work: both photos
// turned gray and resized to the grid, cv::absdiff, cv::threshold and
// cv::connectedComponentsWithStats, in the same run. The goal is at most
// 2×.
#include "TimesReporter.h"

#include "search/visual/VisualDiff.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kMaxSide = 1024;

// Soft shapes on a gradient, the second with some of them moved.
QImage photo(bool changed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(1, QColor(220, 200, 160));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QRandomGenerator random(5);
    for (int shape = 0; shape < 60; ++shape) {
        painter.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
        const QPointF at(random.bounded(kWidth), random.bounded(kHeight));
        painter.drawEllipse(changed && shape % 7 == 0 ? at + QPointF(180, 90) : at, 60 + random.bounded(300),
                            60 + random.bounded(300));
    }
    return image;
}

const QImage& first()
{
    static const QImage made = photo(false);
    return made;
}

const QImage& second()
{
    static const QImage made = photo(true);
    return made;
}

void compareImages(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VisualDiff::compareImages(first(), second(), kMaxSide, false));
}

void openCVGridDiff(benchmark::State& state)
{
    const cv::Mat a(kHeight, kWidth, CV_8UC4, const_cast<uchar*>(first().constBits()), first().bytesPerLine());
    const cv::Mat b(kHeight, kWidth, CV_8UC4, const_cast<uchar*>(second().constBits()), second().bytesPerLine());
    const cv::Size grid(kMaxSide, kMaxSide * kHeight / kWidth);
    cv::Mat grayA, grayB, smallA, smallB, difference, mask, labels, stats, centroids;
    for (auto _ : state) {
        cv::cvtColor(a, grayA, cv::COLOR_BGRA2GRAY);
        cv::cvtColor(b, grayB, cv::COLOR_BGRA2GRAY);
        cv::resize(grayA, smallA, grid, 0, 0, cv::INTER_AREA);
        cv::resize(grayB, smallB, grid, 0, 0, cv::INTER_AREA);
        cv::absdiff(smallA, smallB, difference);
        cv::threshold(difference, mask, VisualDiff::kChangeThreshold, 255, cv::THRESH_BINARY);
        benchmark::DoNotOptimize(cv::connectedComponentsWithStats(mask, labels, stats, centroids, 4));
    }
}

BENCHMARK(openCVGridDiff)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(compareImages)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("openCVGridDiff/repeats:5");
    const double measured = reporter.time("compareImages/repeats:5");
    if (baseline > 0)
        std::printf("compareImages beside OpenCV's gray, resize, absdiff, threshold and components: "
                    "%.1f ms / %.1f ms = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
