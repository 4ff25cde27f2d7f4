/*
 * Measures pictures made on the spot and checks the record that comes out, then feeds such records
 * to the compliance engine to see how they are judged. Each test writes its files into a temporary
 * folder, calls the measuring function on a path and reads the file facts and the optional image
 * record. The judging tests go one step further: they hand the record and a small JSON profile to
 * the image checks and look at one finding by its code. Files that cannot be decoded still give
 * file facts but no image record, so the tests look for that record before they read it.
 */
#include "checks/preflight/ComplianceEngine.h"
#include "checks/preflight/PreflightMeasure.h"
#include "platform/files/NativePath.h"

#include "support/MediaFixtures.h"
#include "support/PreflightFindings.h"
#include "support/StillPictures.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Item;
using Preflight::Measurements;
using Preflight::Section;
using Preflight::Status;

// Holds the steps the tests share: making a JPEG or PNG, measuring it and picking out one finding.
// The helpers return values, which rules out the ASSERT macros inside them, so a failed step is
// recorded and the helper carries on.
class PreflightMeasureTest : public test::TempFolderTest {
protected:
    Measurements measured(const QString& path) { return Preflight::measure(fileURL(path)); }

    QString jpeg(const QString& name, const QList<std::pair<const char*, QString>>& exif, int width = 64,
                 int height = 48)
    {
        const QString path = temp / name;
        // The last argument decides the colour model: 3 gives a picture measured as RGB, and the 4
        // used for press.jpg further down gives CMYK.
        EXPECT_TRUE(test::writeJpeg(path, width, height, 3));
        // With no tags the Exif step is left out altogether, which is what the tests for default
        // values rely on.
        if (!exif.isEmpty()) {
            EXPECT_TRUE(test::setExif(path, exif));
        }
        return path;
    }

    QString png(const QString& name, QImage::Format format, std::optional<int> dpi)
    {
        QImage image(30, 20, format);
        // The alpha of 128 survives only in formats with an alpha channel. RGB32 has none, so the
        // same fill gives an opaque picture.
        image.fill(QColor(10, 100, 200, 128));
        if (dpi) {
            // Qt keeps the resolution in whole dots per metre, so 300 dpi becomes 11811, which is
            // 299.9994 dpi when turned back. The measurement has to round that to 300 again.
            image.setDotsPerMeterX(int(std::lround(*dpi / 0.0254)));
            image.setDotsPerMeterY(int(std::lround(*dpi / 0.0254)));
        }
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Runs only the image checks on the set and returns the finding with this code. When there is
    // no such single finding an empty item comes back, so the caller's comparison fails instead of
    // reading a missing value.
    Item imageFinding(const Measurements& set, const QByteArray& profile, const QString& code)
    {
        EXPECT_TRUE(set.image) << set.file.name.toStdString();
        // The expectation above does not stop the helper, and the lambda below dereferences the
        // record.
        if (!set.image)
            return {};
        const QList<Item> items = test::groupFindings(set, profile, Section::image,
                                                      [&](ComplianceEngine& engine) { engine.checkImage(*set.image); });
        return test::onlyFinding(items, &Item::code, code).value_or(Item{});
    }
};

TEST_F(PreflightMeasureTest, APhotoIsMeasuredFromItsHeaderAndExif)
{
    const QString path = jpeg("Photo.JPG", {{"Exif.Image.Make", u"Canon"_s},
                                            {"Exif.Image.Model", u"EOS R5"_s},
                                            {"Exif.Image.Software", u"Darktable 4.2"_s},
                                            {"Exif.Image.Orientation", u"6"_s},
                                            {"Exif.Image.XResolution", u"200/1"_s},
                                            {"Exif.Image.ResolutionUnit", u"2"_s},
                                            {"Exif.Photo.DateTimeOriginal", u"2024:05:01 10:20:30"_s},
                                            {"Exif.GPSInfo.GPSLatitudeRef", u"N"_s},
                                            {"Exif.GPSInfo.GPSLatitude", u"50/1 5/1 0/1"_s}});
    const Measurements set = measured(path);
    EXPECT_EQ(set.kind, Preflight::Kind::image);
    EXPECT_EQ(set.file.name, u"Photo.JPG"_s);
    EXPECT_EQ(set.file.ext, u"jpg"_s) << "the extension lower-cased";
    EXPECT_EQ(set.file.sizeBytes, QFile(path).size());
    EXPECT_TRUE(set.file.readable);
    EXPECT_EQ(set.file.container, u"JPEG"_s);
    EXPECT_EQ(set.file.encoder, u"Darktable 4.2"_s);
    // The date taken belongs to the image record and does not fill in the file's creation date.
    EXPECT_FALSE(set.file.created);
    EXPECT_FALSE(set.video);
    EXPECT_TRUE(set.audio.isEmpty());
    ASSERT_TRUE(set.image);
    Preflight::ImageInfo expected;
    expected.format = u"JPEG"_s;
    // Orientation 6 asks for a quarter turn, yet the sides stay as stored: 64 by 48, not swapped.
    expected.width = 64;
    expected.height = 48;
    expected.dpi = 200;
    expected.depth = 8;
    expected.colourModel = u"RGB"_s;
    expected.orientation = 6;
    expected.camera = u"Canon EOS R5"_s;
    expected.dateTaken = u"2024:05:01 10:20:30"_s;
    expected.hasGPS = true;
    expected.frames = 1;
    // Compares the whole record, so a field not set above, such as the profile name, must still
    // have its starting value.
    EXPECT_EQ(*set.image, expected);
}

TEST_F(PreflightMeasureTest, WhatAFileDoesNotSayTakesItsDefault)
{
    const Measurements plain = measured(jpeg("plain.jpg", {}));
    ASSERT_TRUE(plain.image);
    EXPECT_FALSE(plain.image->dpi) << "no resolution tag";
    EXPECT_EQ(plain.image->orientation, 1) << "no orientation tag";
    EXPECT_FALSE(plain.image->camera);
    EXPECT_FALSE(plain.image->dateTaken);
    EXPECT_FALSE(plain.image->hasGPS);
    EXPECT_FALSE(plain.image->profileName);
    EXPECT_FALSE(plain.file.encoder);

    // With only one of make and model present, the camera is that text alone, without a joining
    // space.
    const Measurements makeOnly = measured(jpeg("make.jpg", {{"Exif.Image.Make", u"Fujifilm"_s}}));
    EXPECT_EQ(makeOnly.image->camera, u"Fujifilm"_s);
    const Measurements modelOnly = measured(jpeg("model.jpg", {{"Exif.Image.Model", u"X-T5"_s}}));
    EXPECT_EQ(modelOnly.image->camera, u"X-T5"_s);
    const Measurements blank = measured(jpeg("blank.jpg", {{"Exif.Image.Make", u"  "_s}}));
    EXPECT_FALSE(blank.image->camera) << "an empty text is no camera";

    // Reuses the bytes of the plain JPEG written at the start of this test, so the added directory
    // is the only difference.
    QFile seed(temp / "plain.jpg");
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const Measurements emptyGps = measured(temp.file("empty gps.jpg", test::withEmptyGpsDirectory(seed.readAll())));
    ASSERT_TRUE(emptyGps.image);
    EXPECT_FALSE(emptyGps.image->hasGPS) << "a GPS directory without entries";
}

TEST_F(PreflightMeasureTest, PagesAndAnimationFramesAreCounted)
{
    ASSERT_TRUE(test::writeTiffPages(temp / "pages.tiff", 4, 40, 30));
    const Measurements tiff = measured(temp / "pages.tiff");
    ASSERT_TRUE(tiff.image);
    EXPECT_EQ(tiff.image->frames, 4);
    EXPECT_EQ(tiff.image->format, u"TIFF"_s);

    const QString gif = temp / "loop.gif";
    ASSERT_TRUE(test::makeWithFfmpeg(gif, {"-f", "lavfi", "-i", "testsrc=size=32x24:rate=5", "-frames:v", "4"}));
    const Measurements animated = measured(gif);
    ASSERT_TRUE(animated.image);
    // Asks only for more than one frame, so the test does not depend on how many pictures the
    // encoder ends up writing.
    EXPECT_GT(animated.image->frames, 1);
    EXPECT_EQ(animated.image->format, u"COM.COMPUSERVE.GIF"_s);
    EXPECT_EQ(animated.file.container, u"COM.COMPUSERVE.GIF"_s);
}

TEST_F(PreflightMeasureTest, APictureThatCannotBeReadKeepsItsFileFacts)
{
    // The name promises a picture and the 26 bytes of text are none. Name, extension and size come
    // from the file itself and survive the failed decoding.
    const QString text = temp.file("photo.jpg", "Dear diary, not a picture.");
    const Measurements set = measured(text);
    EXPECT_FALSE(set.file.readable);
    EXPECT_FALSE(set.image);
    EXPECT_EQ(set.file.name, u"photo.jpg"_s);
    EXPECT_EQ(set.file.ext, u"jpg"_s);
    EXPECT_EQ(set.file.sizeBytes, 26);
    EXPECT_TRUE(set.file.container.isEmpty());

    const Measurements missing = measured(temp / "gone.png");
    EXPECT_FALSE(missing.file.readable);
    EXPECT_EQ(missing.file.sizeBytes, 0);

    // A folder that carries a picture's extension passes the sorting by name, so it has to be
    // refused when it is read.
    const QString folder = temp.folder("folder.png");
    EXPECT_FALSE(measured(folder).file.readable) << "only a regular file is read";

    // Judges the unreadable photo.jpg from above with a profile that sets no rules. The corruption
    // finding must come first even so.
    ComplianceEngine engine{set, PreflightProfile::fromJson(R"({"id": "x"})"), {}};
    engine.run();
    ASSERT_FALSE(engine.items.isEmpty());
    EXPECT_EQ(engine.items.first().code, u"FILE_CORRUPTED"_s);
    for (const Item& item : engine.items)
        EXPECT_NE(item.section, Section::image) << "no image record, no image checks";
}

TEST_F(PreflightMeasureTest, PngsTellAlphaResolutionDepthAndAnUpperCaseExtensionIsLowered)
{
    const Measurements clip = measured(png("CLIP.PNG", QImage::Format_ARGB32, 300));
    EXPECT_EQ(clip.file.ext, u"png"_s);
    ASSERT_TRUE(clip.image);
    EXPECT_EQ(clip.image->format, u"PNG"_s);
    EXPECT_TRUE(clip.image->hasAlpha);
    EXPECT_EQ(clip.image->dpi, 300);

    const Measurements flat = measured(png("flat.png", QImage::Format_RGB32, std::nullopt));
    ASSERT_TRUE(flat.image);
    EXPECT_FALSE(flat.image->hasAlpha);
    EXPECT_FALSE(flat.image->dpi);

    // RGBA64 has 64 bits a pixel. The depth is counted per channel, hence 16.
    const Measurements deep = measured(png("deep.png", QImage::Format_RGBA64, 72));
    ASSERT_TRUE(deep.image);
    EXPECT_EQ(deep.image->depth, 16);
    EXPECT_EQ(deep.image->dpi, 72);
}

TEST_F(PreflightMeasureTest, TypeIdentifiersLoseTheirPrefixesInOrder)
{
    // Prefixes are taken off one after another and the rest is upper-cased: public.com.adobe.x
    // loses "public." first, then "com.adobe.", and leaves X. The GIF identifier has none of the
    // known prefixes and is kept whole, which is why GIF files show the long name.
    const struct {
        QString identifier;
        QString name;
    } table[] = {
        {u"public.jpeg"_s, u"JPEG"_s},
        {u"com.adobe.photoshop-image"_s, u"PHOTOSHOP-IMAGE"_s},
        {u"org.webmproject.webp"_s, u"WEBP"_s},
        {u"com.compuserve.gif"_s, u"COM.COMPUSERVE.GIF"_s},
        {u"com.microsoft.bmp"_s, u"BMP"_s},
        {u"public.com.adobe.x"_s, u"X"_s},
        {u"unknown"_s, u"UNKNOWN"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(Preflight::formatName(row.identifier), row.name) << row.identifier.toStdString();
}

TEST_F(PreflightMeasureTest, AHeicFromHeifEncIsMeasuredThroughLibheifWithTheExifItCarries)
{
    // heif-enc carries the Exif of the JPEG it encodes.
    const QString source = jpeg("source.jpg", {{"Exif.Image.Make", u"Apple"_s},
                                               {"Exif.Image.Model", u"iPhone 15"_s},
                                               {"Exif.GPSInfo.GPSLatitudeRef", u"N"_s},
                                               {"Exif.GPSInfo.GPSLatitude", u"50/1 5/1 0/1"_s}},
                                48, 32);
    QProcess encode;
    encode.start(u"heif-enc"_s, {u"-o"_s, temp / "shot.heic", source});
    // A tool that is not installed, a run of over a minute and an exit code other than 0 all skip
    // the test, since the encoder depends on the machine. The exit code is looked at only once the
    // process has finished.
    if (!encode.waitForFinished(60000) || encode.exitCode() != 0)
        GTEST_SKIP() << "heif-enc has no HEVC encoder here: " << encode.readAllStandardError().toStdString();
    const Measurements set = measured(temp / "shot.heic");
    ASSERT_TRUE(set.image);
    EXPECT_EQ(set.image->format, u"HEIC"_s);
    EXPECT_EQ(set.image->width, 48);
    EXPECT_EQ(set.image->height, 32);
    EXPECT_EQ(set.image->colourModel, u"RGB"_s);
    EXPECT_EQ(set.image->frames, 1);
    EXPECT_EQ(set.image->camera, u"Apple iPhone 15"_s);
    EXPECT_TRUE(set.image->hasGPS);
}

TEST_F(PreflightMeasureTest, MeasuredPicturesAreJudgedByTheImageChecks)
{
    const QByteArray print = R"({"id": "x", "image": {"minDPI": 300}})";
    // At 72 dpi, 3000 pixels print 3000 / 72 * 25.4 = 1058 mm wide and 2000 pixels 706 mm high,
    // which is the note expected below. Against a minimum of 300 dpi this fails, while 200 dpi and
    // a missing resolution only warn.
    const Measurements low = measured(jpeg("low.jpg", {{"Exif.Image.XResolution", u"72/1"_s}}, 3000, 2000));
    const Item lowItem = imageFinding(low, print, u"IMAGE_RESOLUTION"_s);
    EXPECT_EQ(lowItem.status, Status::fail);
    EXPECT_EQ(lowItem.note, u"1058 mm \u00D7 706 mm"_s);
    const Measurements mid = measured(jpeg("mid.jpg", {{"Exif.Image.XResolution", u"200/1"_s}}, 3000, 2000));
    EXPECT_EQ(imageFinding(mid, print, u"IMAGE_RESOLUTION"_s).status, Status::warn);
    const Measurements unset = measured(jpeg("unset.jpg", {}, 3000, 2000));
    const Item unsetItem = imageFinding(unset, print, u"IMAGE_RESOLUTION"_s);
    EXPECT_EQ(unsetItem.value, u"not set"_s);
    EXPECT_EQ(unsetItem.status, Status::warn);

    // Four outcomes of one rule: another RGB profile warns, an sRGB profile passes, no profile at
    // all passes as well, and CMYK fails.
    const QByteArray web = R"({"id": "x", "image": {"sRGBOnly": true}})";
    const QString p3 = jpeg("p3.jpg", {});
    ASSERT_TRUE(test::embedProfile(p3, test::displayP3Profile("Display P3")));
    EXPECT_EQ(imageFinding(measured(p3), web, u"IMAGE_COLOR_MODEL"_s).status, Status::warn);
    const QString srgb = jpeg("srgb.jpg", {});
    ASSERT_TRUE(test::embedProfile(srgb, test::srgbProfile("sRGB IEC61966-2.1")));
    EXPECT_EQ(imageFinding(measured(srgb), web, u"IMAGE_COLOR_MODEL"_s).status, Status::pass);
    EXPECT_EQ(imageFinding(measured(jpeg("bare.jpg", {})), web, u"IMAGE_COLOR_MODEL"_s).status, Status::pass);

    ASSERT_TRUE(test::writeJpeg(temp / "press.jpg", 40, 30, 4));
    const Measurements cmyk = measured(temp / "press.jpg");
    ASSERT_TRUE(cmyk.image);
    EXPECT_EQ(cmyk.image->colourModel, u"CMYK"_s);
    EXPECT_EQ(imageFinding(cmyk, web, u"IMAGE_COLOR_MODEL"_s).status, Status::fail);
    EXPECT_EQ(imageFinding(measured(jpeg("rgb.jpg", {})), R"({"id": "x", "image": {"colorModel": ["CMYK"]}})",
                           u"IMAGE_COLOR_MODEL"_s).status,
              Status::fail);

    // More bits than allowed only warn, whereas an alpha channel that is not allowed fails.
    EXPECT_EQ(imageFinding(measured(png("deep.png", QImage::Format_RGBA64, 72)),
                           R"({"id": "x", "image": {"maxBitDepth": 8}})", u"IMAGE_BIT_DEPTH"_s).status,
              Status::warn);
    EXPECT_EQ(imageFinding(measured(png("alpha.png", QImage::Format_ARGB32, 72)),
                           R"({"id": "x", "image": {"alphaAllowed": false}})", u"IMAGE_ALPHA"_s).status,
              Status::fail);

    // The profile says nothing about images here, so the warning for a turned picture does not
    // depend on a rule being set.
    const Measurements turned = measured(jpeg("turned.jpg", {{"Exif.Image.Orientation", u"6"_s}}));
    EXPECT_EQ(imageFinding(turned, R"({"id": "x"})", u"IMAGE_ORIENTATION_TAG"_s).status, Status::warn);

    const Measurements located = measured(jpeg("located.jpg", {{"Exif.GPSInfo.GPSLatitudeRef", u"N"_s},
                                                               {"Exif.GPSInfo.GPSLatitude", u"50/1 5/1 0/1"_s}}));
    EXPECT_EQ(imageFinding(located, R"({"id": "x", "image": {"gpsAllowed": false}})", u"IMAGE_GPS"_s).status,
              Status::fail);

    // The four pages of a TIFF are reported as frames, in the note of the format finding.
    ASSERT_TRUE(test::writeTiffPages(temp / "book.tif", 4, 20, 10));
    EXPECT_EQ(imageFinding(measured(temp / "book.tif"), R"({"id": "x"})", u"IMAGE_FORMAT"_s).note, u"4 frames"_s);

    // The name says 1080x1920 and the picture is 1920x1080. Swapped sides count as a mismatch, and
    // the finding is listed with the image although it comes from the name.
    const Measurements named = measured(jpeg("poster_1080x1920.jpg", {}, 1920, 1080));
    const Item nameSize = imageFinding(named, R"({"id": "x"})", u"NAME_SIZE"_s);
    EXPECT_EQ(nameSize.section, Section::image);
    EXPECT_EQ(nameSize.status, Status::fail);
}

} // namespace
} // namespace tarnwick
