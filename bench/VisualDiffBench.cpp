// VisualDiff::compareImages of two 4000 × 3000 photos at maxSide 1024
// without text beside OpenCV doing the same grid's work: both photos
// turned gray and resized to the grid, cv::absdiff, cv::threshold and
// cv::connectedComponentsWithStats, in the same run. The goal is at most
// 2×.
#include "ComparedPhotos.h"
#include "TimesReporter.h"

#include "search/visual/VisualDiff.h"

#include <QImage>

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kWidth = bench::kPhotoWidth, kHeight = bench::kPhotoHeight, kMaxSide = 1024;

const QImage& first()
{
    // The photo is built once and kept until exit, which openCVGridDiff needs because its matrices
    // point straight into these pixels.
    static const QImage made = bench::comparedPhoto(false);
    return made;
}

const QImage& second()
{
    static const QImage made = bench::comparedPhoto(true);
    return made;
}

void compareImages(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VisualDiff::compareImages(first(), second(), kMaxSide, false));
}

void openCVGridDiff(benchmark::State& state)
{
    // The matrix borrows the QImage's memory without a copy, taking bytesPerLine as the row step.
    // The const_cast only satisfies the constructor's signature: the loop uses a and b as inputs
    // and never writes to them.
    const cv::Mat a(kHeight, kWidth, CV_8UC4, const_cast<uchar*>(first().constBits()), first().bytesPerLine());
    const cv::Mat b(kHeight, kWidth, CV_8UC4, const_cast<uchar*>(second().constBits()), second().bytesPerLine());
    // The multiplication comes first because this is integer arithmetic: 1024 * 3000 / 4000 is
    // 768, while 3000 / 4000 alone would be 0.
    const cv::Size grid(kMaxSide, kMaxSide * kHeight / kWidth);
    // Declared outside the loop so that OpenCV can reuse the buffers: after the first iteration
    // their sizes and types no longer change.
    cv::Mat grayA, grayB, smallA, smallB, difference, mask, labels, stats, centroids;
    for (auto _ : state) {
        cv::cvtColor(a, grayA, cv::COLOR_BGRA2GRAY);
        cv::cvtColor(b, grayB, cv::COLOR_BGRA2GRAY);
        cv::resize(grayA, smallA, grid, 0, 0, cv::INTER_AREA);
        cv::resize(grayB, smallB, grid, 0, 0, cv::INTER_AREA);
        cv::absdiff(smallA, smallB, difference);
        // Only differences strictly above the threshold become 255. The constant is VisualDiff's
        // own, so the baseline follows when it changes.
        cv::threshold(difference, mask, VisualDiff::kChangeThreshold, 255, cv::THRESH_BINARY);
        // With 4-connectivity, changed cells that touch only at a corner count as separate
        // components.
        benchmark::DoNotOptimize(cv::connectedComponentsWithStats(mask, labels, stats, centroids, 4));
    }
}

// Registered first, and it asks for both photos before its loop starts, so in a full run their
// making is not charged to compareImages.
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
