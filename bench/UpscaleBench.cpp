// Upscaler::upscale of a 1000 × 800 picture (20 tiles) through the tiny
// ONNX network beside one cv::dnn::Net::forward per tile of the same network
// in the same run: the ratio is what tiling, blending, back-projection and
// the halving-free ×4 result cost over the network itself. The tiny network
// only repeats pixels, so any tiling at all costs more than it; the second
// reference adds what any tiling must do with the pixels, done plainly with
// OpenCV: each window cut out as float planes, each tile's own part of the
// output placed as bytes in a fresh 4000 × 3200 result.
// Each runs at OpenCV's full thread count and on one thread (the "threads"
// argument): the upscaler spreads its rows over as many threads as OpenCV
// may use, so at one thread both sides have the same means. The measured
// work of each sits in a function of its own, so callgrind's
// --toggle-collect can count it alone.
#include "media/upscaler/Upscale.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/dnn.hpp>


namespace {

using namespace tarnwick;

constexpr int kAcross = 5;
constexpr int kDown = 4;
constexpr int kTiles = kAcross * kDown;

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

cv::dnn::Net tinyNetwork()
{
    cv::dnn::Net net = cv::dnn::readNetFromONNX(TARNWICK_TINY_NETWORK);
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    return net;
}

// OpenCV's thread count set to the benchmark's argument while it runs.
class Threads {
public:
    explicit Threads(const benchmark::State& state) : before_(cv::getNumThreads())
    {
        cv::setNumThreads(int(state.range(0)));
    }
    ~Threads() { cv::setNumThreads(before_); }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;

private:
    int before_;
};

[[gnu::noinline]] QImage enlarged(const QImage& picture)
{
    return Upscaler::upscale(picture, 4, Upscaler::Mode::photo, Upscaler::Denoise::medium,
                             QStringLiteral("bench.png"), [](double) {}, [] { return false; });
}

[[gnu::noinline]] void forwards(cv::dnn::Net& net, const cv::Mat& input)
{
    for (int tile = 0; tile < kTiles; ++tile) {
        net.setInput(input, "input");
        const cv::Mat output = net.forward("output");
        benchmark::DoNotOptimize(output.data);
    }
}

[[gnu::noinline]] cv::Mat tiledForwards(cv::dnn::Net& net, const cv::Mat& source, const cv::Mat& bordered,
                                        cv::Mat& input)
{
    cv::Mat result(source.rows * 4, source.cols * 4, CV_8UC4);
    for (int ty = 0; ty < kDown; ++ty) {
        for (int tx = 0; tx < kAcross; ++tx) {
            cv::Mat channels[4];
            cv::split(bordered(cv::Rect(tx * 224, ty * 224, 256, 256)), channels);
            for (int c = 0; c < 3; ++c)
                channels[c].convertTo(cv::Mat(256, 256, CV_32F, input.ptr(0, c)), CV_32F, 1.0 / 255.0);
            net.setInput(input, "input");
            const cv::Mat output = net.forward("output");
            const cv::Rect own(tx * 896, ty * 896, std::min(896, result.cols - tx * 896),
                               std::min(896, result.rows - ty * 896));
            cv::Mat bytes[4];
            for (int c = 0; c < 3; ++c)
                cv::Mat(1024, 1024, CV_32F, const_cast<uchar*>(output.ptr(0, c)))(
                    cv::Rect(64, 64, own.width, own.height))
                    .convertTo(bytes[c], CV_8U, 255.0);
            bytes[3] = cv::Mat(own.size(), CV_8U, cv::Scalar(255));
            cv::Mat placed = result(own);
            cv::merge(bytes, 4, placed);
        }
    }
    return result;
}

void upscaleWhole(benchmark::State& state)
{
    installNetwork();
    const QImage picture = noise();
    const Threads threads(state);
    for (auto _ : state) {
        const QImage result = enlarged(picture);
        benchmark::DoNotOptimize(result.constBits());
    }
}

void networkAlone(benchmark::State& state)
{
    cv::dnn::Net net = tinyNetwork();
    const int shape[] = {1, 3, 256, 256};
    const cv::Mat input(4, shape, CV_32F, cv::Scalar(0.5));
    const Threads threads(state);
    for (auto _ : state)
        forwards(net, input);
}

void networkWithTiling(benchmark::State& state)
{
    cv::dnn::Net net = tinyNetwork();
    const QImage picture = noise().convertToFormat(QImage::Format_RGBA8888);
    const cv::Mat source(picture.height(), picture.width(), CV_8UC4, const_cast<uchar*>(picture.constBits()),
                         picture.bytesPerLine());
    // Edges repeated far enough for every window, once.
    cv::Mat bordered;
    cv::copyMakeBorder(source, bordered, 16, kDown * 224 + 16 - source.rows, 16, kAcross * 224 + 16 - source.cols,
                       cv::BORDER_REPLICATE);
    const int shape[] = {1, 3, 256, 256};
    cv::Mat input(4, shape, CV_32F);
    const Threads threads(state);
    for (auto _ : state) {
        const cv::Mat result = tiledForwards(net, source, bordered, input);
        benchmark::DoNotOptimize(result.data);
    }
}

// OpenCV's own count, and one thread.
void threadCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("threads")->Arg(cv::getNumThreads())->Arg(1);
}

BENCHMARK(networkAlone)->Apply(threadCounts)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(networkWithTiling)->Apply(threadCounts)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(upscaleWhole)->Apply(threadCounts)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
