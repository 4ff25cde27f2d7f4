// Preflight::measure over 1,000 camera-size JPEGs (6000 × 4000) with a
// camera's Exif, GPS and an sRGB profile, beside readImageInfo, the file
// lists' reader, on the same files in the same run: the Exif, GPS and
// profile on top should cost at most as much again. The files are copies of
// one photo in a temporary folder under /tmp, removed at the end.
#include "TimesReporter.h"

#include "checks/preflight/PreflightMeasure.h"
#include "media/info/MediaInfoReaders.h"
#include "platform/files/NativePath.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <cstdio>
#include <memory>

namespace {

using namespace tarnwick;

constexpr int kPhotos = 1000;

// One folder shared by photos() and main, made on the first call. QTemporaryDir replaces the X's
// with random characters, so two runs at once don't meet.
QTemporaryDir& folder()
{
    static QTemporaryDir made(QStringLiteral("/tmp/tarnwick-measure-bench-XXXXXX"));
    return made;
}

// One photo as a camera writes it: its Exif in the camera's tags, a GPS
// position, then copied.
QList<QString> photos()
{
    // The files are written on the first call only; later calls return the same list. That lets
    // main do the slow work ahead of the timing.
    static const QList<QString> paths = [] {
        QImage picture(6000, 4000, QImage::Format_RGB32);
        picture.fill(QColor(90, 120, 150));
        // With a colour space set, Qt embeds its ICC profile in the JPEG, and BM_PreflightMeasure
        // later insists on finding a profile name.
        picture.setColorSpace(QColorSpace(QColorSpace::SRgb));
        const QString first = folder().filePath(QStringLiteral("photo-0000.jpg"));
        if (!picture.save(first, "JPEG", 90))
            std::abort();
        // Some Exiv2 versions return their own auto pointer here and others a std::unique_ptr.
        // Releasing the raw pointer into a unique_ptr works with both.
        const std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(nativePath(first).toStdString()).release());
        // writeMetadata replaces the file's metadata with what this object holds, so what save()
        // wrote has to be read first to be kept.
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        const std::pair<const char*, const char*> entries[] = {
            {"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "Canon EOS R5"},
            {"Exif.Image.Software", "Firmware 1.8.1"}, {"Exif.Image.Orientation", "1"},
            {"Exif.Image.XResolution", "300/1"}, {"Exif.Image.YResolution", "300/1"},
            {"Exif.Image.ResolutionUnit", "2"}, {"Exif.Image.DateTime", "2024:05:01 10:20:30"},
            {"Exif.Image.Artist", "Jana Novak"}, {"Exif.Image.Copyright", "Jana Novak"},
            {"Exif.Photo.DateTimeOriginal", "2024:05:01 10:20:30"},
            {"Exif.Photo.DateTimeDigitized", "2024:05:01 10:20:30"}, {"Exif.Photo.ExposureTime", "1/250"},
            {"Exif.Photo.FNumber", "28/10"}, {"Exif.Photo.ISOSpeedRatings", "400"},
            {"Exif.Photo.FocalLength", "50/1"}, {"Exif.Photo.ExposureProgram", "3"},
            {"Exif.Photo.MeteringMode", "5"}, {"Exif.Photo.Flash", "16"}, {"Exif.Photo.ColorSpace", "1"},
            {"Exif.Photo.PixelXDimension", "6000"}, {"Exif.Photo.PixelYDimension", "4000"},
            {"Exif.Photo.LensModel", "RF50mm F1.2 L USM"}, {"Exif.Photo.BodySerialNumber", "012345678901"},
            {"Exif.GPSInfo.GPSVersionID", "2 3 0 0"}, {"Exif.GPSInfo.GPSLatitudeRef", "N"},
            {"Exif.GPSInfo.GPSLatitude", "50/1 5/1 1234/100"}, {"Exif.GPSInfo.GPSLongitudeRef", "E"},
            {"Exif.GPSInfo.GPSLongitude", "14/1 25/1 3456/100"}, {"Exif.GPSInfo.GPSAltitude", "235/1"},
            {"Exif.GPSInfo.GPSTimeStamp", "8/1 20/1 30/1"}, {"Exif.GPSInfo.GPSDateStamp", "2024:05:01"},
        };
        // The index operator adds a missing key, and setValue parses the text by the tag's type.
        // Rationals are written as fractions: 28/10 is f/2.8, and the latitude 50/1 5/1 1234/100
        // is 50° 5′ 12.34″.
        for (const auto& [key, value] : entries)
            exif[key].setValue(value);
        // exif is a copy, so the changes reach the file only once they are set back on the image
        // and written.
        image->setExifData(exif);
        image->writeMetadata();
        QList<QString> made{first};
        // Starts at 1 because the first photo is already in the list, which gives 1 + 999 = 1,000
        // paths.
        for (int index = 1; index < kPhotos; ++index) {
            // Padded to four digits, so index 7 becomes photo-0007.jpg, in line with
            // photo-0000.jpg.
            const QString copy = folder().filePath(QStringLiteral("photo-%1.jpg").arg(index, 4, 10, QLatin1Char('0')));
            // QFile::copy never overwrites and returns false when the target exists. A failed copy
            // ends the program, since both sides must read the full set.
            if (!QFile::copy(first, copy))
                std::abort();
            made.append(copy);
        }
        return made;
    }();
    return paths;
}

void BM_ReadImageInfo(benchmark::State& state)
{
    const QList<QString> paths = photos();
    for (auto _ : state) {
        for (const QString& path : paths)
            benchmark::DoNotOptimize(MediaInfoReaders::readImageInfo(path));
    }
    state.SetItemsProcessed(state.iterations() * paths.size());
}
// One iteration is a pass over all the photos, and five repetitions give five such passes. Both
// numbers become part of the benchmark's name, which main spells out in full, so a change here
// must be made there too.
BENCHMARK(BM_ReadImageInfo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

void BM_PreflightMeasure(benchmark::State& state)
{
    // The URLs are made before the loop, so turning paths into URLs is not counted against
    // measure.
    QList<QUrl> urls;
    for (const QString& path : photos())
        urls.append(QUrl::fromLocalFile(path));
    for (auto _ : state) {
        for (const QUrl& url : urls) {
            const Preflight::Measurements measured = Preflight::measure(url);
            // Guards the comparison: a measure that missed the position or the profile would look
            // fast for doing less. The image is tested first because the other two tests
            // dereference it.
            if (!measured.image || !measured.image->hasGPS || !measured.image->profileName)
                state.SkipWithError("a photo lost its facts");
            benchmark::DoNotOptimize(measured);
        }
    }
    state.SetItemsProcessed(state.iterations() * urls.size());
}
BENCHMARK(BM_PreflightMeasure)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // Takes the benchmark flags, such as a filter, out of argv, so it must come before the run.
    benchmark::Initialize(&argc, argv);
    photos();  // made, and in the page cache, before either side is timed
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // These are the full names with iterations, repetitions and the real_time suffix that
    // UseRealTime adds. They have to match the registrations letter for letter.
    const double measure = reporter.runTime("BM_PreflightMeasure/iterations:1/repeats:5/real_time");
    const double reference = reporter.runTime("BM_ReadImageInfo/iterations:1/repeats:5/real_time");
    // Without two positive times there is no ratio to print. For example, 300 ms beside 200 ms
    // prints 1.50×.
    if (measure > 0 && reference > 0)
        std::printf("Preflight::measure / readImageInfo: %.2f× (goal ≤ 2×)\n", measure / reference);
    // Comes after the last run because photos() goes on returning the same paths, which no longer
    // name files from here on.
    folder().remove();
    return 0;
}
