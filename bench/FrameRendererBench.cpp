// FrameRenderer::render of a 1920 × 1080 float frame with exposure, gamma
// and the sRGB transform, beside OpenCV doing the same curve on the same
// cv::Mat (cv::pow after the gain, then cv::convertScaleAbs to 8 bits), in
// the same run; the goal is at most 1.5×. Then the player's sustained rate
// on a sequence of 40 PNG frames of that size, played at 24 frames per
// second from a new player and, to show what decoding allows, at 240.
#include "TimesReporter.h"

#include "core/listing/ImageSequence.h"
#include "media/player/FrameRenderer.h"
#include "media/player/SequencePlayer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/core.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kExposure = 0.5;
constexpr double kGamma = 2.2;

const Frame& floatFrame()
{
    static const Frame frame = [] {
        std::vector<float> pixels(std::size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float* p = pixels.data() + (std::size_t(y) * kWidth + x) * 4;
                p[0] = float(x) / kWidth * 1.5F;
                p[1] = float(y) / kHeight;
                p[2] = float((x * 7 + y * 3) % 1000) / 1000.0F;
                p[3] = 1;
            }
        return Frame(kWidth, kHeight, std::move(pixels), QUrl(), 0);
    }();
    return frame;
}

void frameRendererRender(benchmark::State& state)
{
    const FrameRenderer renderer;
    FrameRenderer::Settings settings;
    settings.exposure = kExposure;
    settings.gamma = kGamma;
    settings.transform = SequencePlayer::DisplayTransform::srgb;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.render(floatFrame(), nullptr, settings));
}

void openCVPowAndConvertScaleAbs(benchmark::State& state)
{
    const cv::Mat frame(kHeight, kWidth, CV_32FC4, const_cast<float*>(floatFrame().pixels().data()));
    // The gamma and the sRGB curve's power in one.
    const double power = 1.0 / (kGamma * 2.4);
    cv::Mat scaled;
    cv::Mat curved;
    cv::Mat bytes;
    for (auto _ : state) {
        frame.convertTo(scaled, CV_32FC4, std::exp2(kExposure));
        cv::pow(scaled, power, curved);
        cv::convertScaleAbs(curved, bytes, 255.0);
        benchmark::DoNotOptimize(bytes.data);
    }
}

BENCHMARK(openCVPowAndConvertScaleAbs)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(frameRendererRender)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

// 40 PNG frames of 1920 × 1080, a gradient with the frame's number on it.
const ImageSequence& pngSequence()
{
    static QTemporaryDir folder;
    static const ImageSequence sequence = [] {
        for (int number = 1; number <= 40; ++number) {
            QImage picture(kWidth, kHeight, QImage::Format_RGB32);
            QPainter painter(&picture);
            QLinearGradient gradient(0, 0, kWidth, kHeight);
            gradient.setColorAt(0, QColor(number * 6, 40, 200 - number * 4));
            gradient.setColorAt(1, QColor(250 - number * 5, 180, number * 3));
            painter.fillRect(picture.rect(), gradient);
            QFont font = painter.font();
            font.setPixelSize(300);
            painter.setFont(font);
            painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(number));
            painter.end();
            picture.save(folder.filePath(QStringLiteral("frame_%1.png").arg(number, 4, 10, QLatin1Char('0'))));
        }
        return ImageSequence(QUrl::fromLocalFile(folder.filePath(QStringLiteral("frame_0001.png"))));
    }();
    return sequence;
}

// Frames shown per second over the first 80 ticks that move the playhead of
// a new player (twice round the 40 frames, decoding as it goes).
void playerSustainedRate(benchmark::State& state)
{
    const ImageSequence& sequence = pngSequence();
    double shownPerSecond = 0;
    for (auto _ : state) {
        SequencePlayer player(sequence);
        player.setFps(double(state.range(0)));
        int shown = 0;
        QEventLoop loop;
        QObject::connect(&player, &SequencePlayer::indexChanged, &loop, [&] {
            if (++shown == 80)
                loop.quit();
        });
        QElapsedTimer clock;
        clock.start();
        player.play(1);
        loop.exec();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        shownPerSecond = shown / seconds;
        player.stop();
        player.invalidateCache();
    }
    state.counters["frames_per_second"] = shownPerSecond;
}

BENCHMARK(playerSustainedRate)->Arg(24)->Arg(240)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("openCVPowAndConvertScaleAbs/repeats:5");
    const double measured = reporter.time("frameRendererRender/repeats:5");
    if (baseline > 0)
        std::printf("FrameRenderer::render beside cv::pow + cv::convertScaleAbs, 1920x1080: %.2f ms / %.2f ms = %.2fx "
                    "(median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
