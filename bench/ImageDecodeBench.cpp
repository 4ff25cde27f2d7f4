// Decoding a 24-megapixel JPEG whose EXIF orientation is 6 (a camera held
// upright): decodeImage, which reads and turns it upright, against Qt's
// QImageReader reading the same bytes without turning, in the same run.
#include "TimesReporter.h"

#include "media/images/ImageConvertPictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>

namespace {

using namespace tarnwick;

// The smallest EXIF block that says "orientation 6": a little-endian TIFF
// header and one IFD with the one entry.
QByteArray orientationSegment()
{
    // The length is given by hand because the block holds zero bytes: without it the array would
    // end at the first one, right after "Exif". The pieces add up to 6 + 8 + 2 + 12 + 4 = 32, so a
    // changed entry needs a new count here.
    const QByteArray exif("Exif\0\0"
                          "II*\0\x08\0\0\0"
                          "\x01\0"
                          "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
                          "\0\0\0\0",
                          32);
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment's length is big-endian and counts its own two bytes but not the marker: 32 +
    // 2 = 34 is written as 0x00 0x22.
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xFF));
    return segment + exif;
}

const QByteArray& photo()
{
    static const QByteArray made = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        // Red steps every 24 columns and green every 16 rows, so both reach 249 at most and never
        // wrap, while blue changes from pixel to pixel and keeps the picture from being flat.
        for (int row = 0; row < image.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int column = 0; column < image.width(); ++column)
                line[column] = qRgb(column / 24 % 256, row / 16 % 256, (column + row) % 97);
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        writer.write(image);
        const QByteArray jpeg = buffer.data();
        // The segment goes in straight after the two-byte start-of-image marker, ahead of whatever
        // the writer put next; the compressed pixels stay as they were.
        return jpeg.left(2) + orientationSegment() + jpeg.mid(2);
    }();
    return made;
}

void BM_DecodeImageTurned(benchmark::State& state)
{
    for (auto _ : state) {
        const ImageConvert::LoadedImage loaded = ImageConvert::decodeImage(photo(), QStringLiteral("photo.jpg"), 0, true);
        // The stored picture is 6000×4000, so swapped sides show that the quarter turn was made
        // and is part of the time measured.
        if (loaded.image.size() != QSize(4000, 6000))
            state.SkipWithError("the picture did not come upright");
        benchmark::DoNotOptimize(loaded.image.constBits());
    }
}
BENCHMARK(BM_DecodeImageTurned)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

// The buffer and reader are made anew in each pass, since a read leaves the device at its end.
// With `turned` false the orientation is ignored and the image stays 6000×4000.
void readWithQt(benchmark::State& state, bool turned)
{
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(photo());
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpg");
        reader.setAutoTransform(turned);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_QImageReaderUnturned(benchmark::State& state)
{
    readWithQt(state, false);
}
BENCHMARK(BM_QImageReaderUnturned)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

// Qt turning the picture itself, for scale: the turn's own cost.
void BM_QImageReaderTurned(benchmark::State& state)
{
    readWithQt(state, true);
}
BENCHMARK(BM_QImageReaderTurned)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    photo();  // made before either side is timed
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The library builds these names from the registrations above, so a change to Iterations,
    // Repetitions or UseRealTime there has to be repeated here.
    const double ours = reporter.runTime("BM_DecodeImageTurned/iterations:1/repeats:5/real_time");
    const double qt = reporter.runTime("BM_QImageReaderUnturned/iterations:1/repeats:5/real_time");
    const double qtTurned = reporter.runTime("BM_QImageReaderTurned/iterations:1/repeats:5/real_time");
    if (ours > 0 && qt > 0)
        std::printf("decodeImage (turned) / QImageReader::read (unturned): %.2f×\n", ours / qt);
    if (qtTurned > 0 && qt > 0)
        std::printf("QImageReader::read (turned by Qt) / (unturned): %.2f×\n", qtTurned / qt);
    return 0;
}
