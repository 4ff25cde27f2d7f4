// Upscaler::upscale of a 1000 × 800 picture (20 tiles) through the tiny
// ONNX network beside one cv::dnn::Net::forward per tile of the same network
// in the same run: the ratio is what tiling, blending, back-projection and
// the halving-free ×4 result cost over the network itself.
#include "media/upscaler/Upscale.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <opencv2/dnn.hpp>


namespace {

using namespace tarnwick;

constexpr int kTiles = 20;

QImage noise()
{
    QImage picture(1000, 800, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, random.generate() | 0xff000000u);
    return picture;
}

// The network installed where the upscaler looks, for this process; the
// folder goes when the process ends.
void installNetwork()
{
    static const QTemporaryDir folder;
    static const bool installed = [] {
        QFile::copy(QStringLiteral(TARNWICK_TINY_NETWORK), folder.filePath(QStringLiteral("RealESRGANx4.onnx")));
        return qputenv("VELLORAN_MODELS", QFile::encodeName(folder.path()));
    }();
    (void)installed;
}

void upscaleWhole(benchmark::State& state)
{
    installNetwork();
    const QImage picture = noise();
    for (auto _ : state) {
        const QImage result = Upscaler::upscale(picture, 4, Upscaler::Mode::photo, Upscaler::Denoise::medium,
                                                QStringLiteral("bench.png"), [](double) {}, [] { return false; });
        benchmark::DoNotOptimize(result.constBits());
    }
}

void networkAlone(benchmark::State& state)
{
    cv::dnn::Net net = cv::dnn::readNetFromONNX(TARNWICK_TINY_NETWORK);
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    const int shape[] = {1, 3, 256, 256};
    cv::Mat input(4, shape, CV_32F, cv::Scalar(0.5));
    for (auto _ : state) {
        for (int tile = 0; tile < kTiles; ++tile) {
            net.setInput(input, "input");
            const cv::Mat output = net.forward("output");
            benchmark::DoNotOptimize(output.data);
        }
    }
}

BENCHMARK(networkAlone)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(upscaleWhole)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
