// The JPEG encode every picture reduction repeats up to eleven times:
// ImageEncoder against Qt's own QImageWriter at the same quality on the same
// pictures, in the same run. 50 encodes of twelve-megapixel pictures; ten
// distinct pictures are each encoded five times, so the run holds 480 MB of
// pixels instead of 2.4 GB. On a busy machine run it with
// --benchmark_enable_random_interleaving=true, so load falls on both sides.
#include "TimesReporter.h"

#include "media/compressor/ImageEncoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <cstdio>

namespace {

using namespace tarnwick;

constexpr int kPictures = 10;
constexpr int kEncodesEach = 5;
constexpr double kQuality = 0.72;

const QList<QImage>& pictures()
{
    static const QList<QImage> made = [] {
        QList<QImage> list;
        QRandomGenerator random(17);
        for (int index = 0; index < kPictures; ++index) {
            QImage image(4000, 3000, QImage::Format_RGB32);
            for (int row = 0; row < image.height(); ++row) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
                for (int column = 0; column < image.width(); ++column)
                    line[column] = qRgb((column / 16 + index * 20) % 256, (row / 12) % 256, random.bounded(48));
            }
            list.append(image);
        }
        return list;
    }();
    return made;
}

void BM_ImageEncoderJpeg(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QImage& picture : pictures()) {
            for (int round = 0; round < kEncodesEach; ++round)
                benchmark::DoNotOptimize(
                    Compressor::encodePicture(picture, ImageFormat::jpeg, kQuality, std::nullopt, {}));
        }
    }
}
BENCHMARK(BM_ImageEncoderJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void BM_QImageWriterJpeg(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QImage& picture : pictures()) {
            for (int round = 0; round < kEncodesEach; ++round) {
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                QImageWriter writer(&buffer, "jpeg");
                writer.setQuality(int(kQuality * 100));
                benchmark::DoNotOptimize(writer.write(picture));
            }
        }
    }
}
BENCHMARK(BM_QImageWriterJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    pictures();  // made before either side is timed
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.time("BM_ImageEncoderJpeg/iterations:1/repeats:3");
    const double qt = reporter.time("BM_QImageWriterJpeg/iterations:1/repeats:3");
    if (ours > 0 && qt > 0)
        std::printf("ImageEncoder / QImageWriter: %.2f×\n", ours / qt);
    return 0;
}
