/*
 * Writes small picture files with known headers, metadata and colour profiles and checks what
 * ImageProbe::read() reports about them. Most tests follow one pattern: write a plain picture, add
 * Exif or a profile to the file in place, then probe it again. Values that are absent, out of
 * range or of the wrong type must come back empty while the other facts remain. The last test
 * probes malformed files in a child process with limits on time and memory, so that a runaway
 * parser ends the child and not the test run.
 */
#include "media/info/ImageProbe.h"

#include "support/ChildRun.h"
#include "support/ExrFiles.h"
#include "support/MediaFixtures.h"
#include "support/StillPictures.h"
#include "support/TempFolder.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class ImageProbeTest : public test::TempFolderTest {};

TEST_F(ImageProbeTest, TheHeaderTellsTheColourModelAndBitsThatQtsPixelFormatHides)
{
    // The number of components written decides the colour model to expect: 4 for CMYK, 1 for Gray,
    // 3 for RGB. The facts that a plain libjpeg file does not state must stay empty instead of
    // getting a default.
    struct Case {
        const char* name;
        int components;
        QString model;
    };
    for (const Case& test : {Case{"cmyk.jpg", 4, u"CMYK"_s}, Case{"grey.jpg", 1, u"Gray"_s},
                             Case{"rgb.jpg", 3, u"RGB"_s}}) {
        SCOPED_TRACE(test.name);
        const QString path = temp / test.name;
        ASSERT_TRUE(test::writeJpeg(path, 40, 24, test.components));
        const std::optional<ImageProbe> probe = ImageProbe::read(path);
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->typeIdentifier, u"public.jpeg"_s);
        EXPECT_EQ(probe->picture.pixelWidth, 40);
        EXPECT_EQ(probe->picture.colorModel, test.model);
        EXPECT_EQ(probe->picture.bitDepth, 8);
        EXPECT_FALSE(probe->picture.hasAlpha);
        EXPECT_FALSE(probe->dpi) << "libjpeg's JFIF segment states no resolution";
        EXPECT_EQ(probe->frames, 1);
        EXPECT_FALSE(probe->orientation);
        EXPECT_FALSE(probe->make);
        EXPECT_FALSE(probe->hasGPS);
    }

    // RGBX64 holds 16 bits per channel, and PNG can store them. A depth of 8 here would mean that
    // the picture was narrowed on the way.
    QImage deep(12, 10, QImage::Format_RGBX64);
    deep.fill(QColor(10, 20, 30));
    ASSERT_TRUE(deep.save(temp / "deep.png", "PNG"));
    const std::optional<ImageProbe> png = ImageProbe::read(temp / "deep.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->picture.bitDepth, 16);
    EXPECT_EQ(png->typeIdentifier, u"public.png"_s);
}

TEST_F(ImageProbeTest, TheExifResolutionCountsInItsUnitAndJfifStandsInWithoutIt)
{
    // Unit 2 is the inch and unit 3 the centimetre, so 100 per centimetre becomes 100 × 2.54 = 254
    // dpi. A missing unit counts as inches: 144/2 gives 72. Unit 1 states no absolute unit and a
    // value of 0 is no resolution, so both give nothing. The last row has Exif but no resolution
    // tag, and the JFIF segment has none to offer either.
    struct Case {
        const char* name;
        QList<std::pair<const char*, QString>> exif;
        std::optional<double> dpi;
    } cases[] = {
        {"inches.jpg", {{"Exif.Image.XResolution", u"200/1"_s}, {"Exif.Image.ResolutionUnit", u"2"_s}}, 200.0},
        {"unitless.jpg", {{"Exif.Image.XResolution", u"144/2"_s}}, 72.0},
        {"centimetres.jpg", {{"Exif.Image.XResolution", u"100/1"_s}, {"Exif.Image.ResolutionUnit", u"3"_s}}, 254.0},
        {"no unit.jpg", {{"Exif.Image.XResolution", u"300/1"_s}, {"Exif.Image.ResolutionUnit", u"1"_s}},
         std::nullopt},
        {"zero.jpg", {{"Exif.Image.XResolution", u"0/1"_s}}, std::nullopt},
        {"no tag.jpg", {{"Exif.Image.Make", u"Canon"_s}}, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = temp / test.name;
        ASSERT_TRUE(test::writeJpeg(path, 30, 20, 3));
        ASSERT_TRUE(test::setExif(path, test.exif));
        const std::optional<ImageProbe> probe = ImageProbe::read(path);
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->dpi, test.dpi);
        // The picture's own dpi is a whole number taken from the exact value, and it is empty
        // whenever the exact one is.
        EXPECT_EQ(probe->picture.dpi, test.dpi ? std::optional(qint64(*test.dpi)) : std::nullopt);
    }

    // Qt writes the resolution in the JFIF segment alone.
    QImage scan(20, 20, QImage::Format_RGB32);
    scan.fill(Qt::white);
    // 11811 dots per metre are 299.9994 dpi. JFIF stores whole numbers, so the probe can expect
    // exactly 300.
    scan.setDotsPerMeterX(11811);  // 300 dpi
    scan.setDotsPerMeterY(11811);
    ASSERT_TRUE(scan.save(temp / "scan.jpg", "JPEG"));
    const std::optional<ImageProbe> jfif = ImageProbe::read(temp / "scan.jpg");
    ASSERT_TRUE(jfif);
    EXPECT_EQ(jfif->dpi, 300.0);
    // Exif is added to the same file, which keeps its JFIF value of 300. The probe therefore has
    // to choose between two resolutions, and the Exif value wins.
    ASSERT_TRUE(test::setExif(temp / "scan.jpg", {{"Exif.Image.XResolution", u"150/1"_s}}));
    EXPECT_EQ(ImageProbe::read(temp / "scan.jpg")->dpi, 150.0) << "the Exif is the later word";
}

TEST_F(ImageProbeTest, TheExifTellsCameraCaptureOrientationAndLocationOnlyInTheirOwnTypes)
{
    const QString path = temp / "photo.jpg";
    ASSERT_TRUE(test::writeJpeg(path, 64, 48, 3));
    // Each value is a string here and is written in the type that belongs to its tag. The entries
    // of foreign types further down are therefore made with Exiv2 directly.
    ASSERT_TRUE(test::setExif(path, {{"Exif.Image.Make", u"Canon"_s},
                                     {"Exif.Image.Model", u"EOS R5"_s},
                                     {"Exif.Image.Software", u"Darktable 4.2"_s},
                                     {"Exif.Image.Orientation", u"6"_s},
                                     {"Exif.Photo.DateTimeOriginal", u"2024:05:01 10:20:30"_s},
                                     {"Exif.GPSInfo.GPSLatitudeRef", u"N"_s},
                                     {"Exif.GPSInfo.GPSLatitude", u"50/1 5/1 0/1"_s}}));
    const std::optional<ImageProbe> probe = ImageProbe::read(path);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->make, u"Canon"_s);
    EXPECT_EQ(probe->model, u"EOS R5"_s);
    EXPECT_EQ(probe->software, u"Darktable 4.2"_s);
    EXPECT_EQ(probe->orientation, 6);
    EXPECT_EQ(probe->dateTimeOriginal, u"2024:05:01 10:20:30"_s);
    EXPECT_TRUE(probe->hasGPS);
    // Orientation 6 would show the picture 48 pixels wide. The probe reports the stored width and
    // leaves the turning to its caller.
    EXPECT_EQ(probe->picture.pixelWidth, 64) << "the size as stored, the orientation not applied";

    // An orientation out of range, or written as text, counts as none; a
    // make written as a number too.
    const QString odd = temp / "odd.jpg";
    ASSERT_TRUE(test::writeJpeg(odd, 16, 16, 3));
    // Orientations run from 1 to 8, so 9 is the first value past the range.
    ASSERT_TRUE(test::setExif(odd, {{"Exif.Image.Orientation", u"9"_s}}));
    EXPECT_FALSE(ImageProbe::read(odd)->orientation);
    try {
        // Entries of another type than their tags' own.
        const std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(odd.toStdString()).release());
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        // add() appends without replacing. If the old entry stayed, the file would hold two
        // orientations and a lookup could still find the numeric one.
        exif.erase(exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation")));
        const Exiv2::UShortValue make(5);
        exif.add(Exiv2::ExifKey("Exif.Image.Make"), &make);
        // The text "6" would be a valid orientation if it were converted to a number, so this
        // shows that the entry's type is checked and not just its value.
        const Exiv2::AsciiValue turned("6");
        exif.add(Exiv2::ExifKey("Exif.Image.Orientation"), &turned);
        // setExifData() changes only the image object; writeMetadata() is what puts the entries
        // into the file.
        image->setExifData(exif);
        image->writeMetadata();
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    const std::optional<ImageProbe> typed = ImageProbe::read(odd);
    ASSERT_TRUE(typed);
    EXPECT_FALSE(typed->orientation);
    EXPECT_FALSE(typed->make);
}

TEST_F(ImageProbeTest, AnEmptyGpsDirectoryIsNoLocation)
{
    // The QFile only holds the name at this point. The picture is written under that name next and
    // opened after that.
    QFile source(temp / "plain.jpg");
    ASSERT_TRUE(test::writeJpeg(source.fileName(), 16, 16, 3));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The GPS directory is present but has no entries, so finding the directory alone must not
    // count as a location.
    const QString path = temp.file("empty gps.jpg", test::withEmptyGpsDirectory(source.readAll()));
    const std::optional<ImageProbe> probe = ImageProbe::read(path);
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->hasGPS);
}

TEST_F(ImageProbeTest, AnEmbeddedProfileIsNamedByItsDescriptionWhateverItsColourSpace)
{
    const QString srgb = temp / "srgb.jpg";
    ASSERT_TRUE(test::writeJpeg(srgb, 16, 16, 3));
    // The three profiles differ in colour space as well as in description, and the name has to
    // come from the description. A picture without a profile gets no name, not even an assumed
    // sRGB.
    ASSERT_TRUE(test::embedProfile(srgb, test::srgbProfile("sRGB IEC61966-2.1")));
    EXPECT_EQ(ImageProbe::read(srgb)->picture.profile, u"sRGB IEC61966-2.1"_s);

    const QString p3 = temp / "p3.jpg";
    ASSERT_TRUE(test::writeJpeg(p3, 16, 16, 3));
    ASSERT_TRUE(test::embedProfile(p3, test::displayP3Profile("Display P3")));
    EXPECT_EQ(ImageProbe::read(p3)->picture.profile, u"Display P3"_s);

    const QString none = temp / "none.jpg";
    ASSERT_TRUE(test::writeJpeg(none, 16, 16, 3));
    EXPECT_FALSE(ImageProbe::read(none)->picture.profile);

    // A profile Qt 6.4 cannot read (a Lab one) is still named.
    const QString cmyk = temp / "cmyk.jpg";
    ASSERT_TRUE(test::writeJpeg(cmyk, 16, 16, 4));
    // The profile's colour space does not match the picture's four components either; the name
    // must be given regardless of whether the profile could be applied.
    ASSERT_TRUE(test::embedProfile(cmyk, test::labProfile("Press Lab")));
    EXPECT_EQ(ImageProbe::read(cmyk)->picture.profile, u"Press Lab"_s);
}

TEST_F(ImageProbeTest, AWebpTellsItsExifAndProfileFromItsChunks)
{
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(QColor(200, 10, 10, 100));
    const QString path = temp / "sticker.webp";
    ASSERT_TRUE(picture.save(path, "WEBP"));
    // Probed once as Qt saved it, so that a lost alpha channel after the edits below can be told
    // from one that was never written.
    const std::optional<ImageProbe> plain = ImageProbe::read(path);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->picture.hasAlpha);
    ASSERT_TRUE(test::setExif(path, {{"Exif.Image.Make", u"Pixel"_s}, {"Exif.Image.Orientation", u"3"_s}}));
    // The profile goes in after the Exif. The probe below must find both, so the second edit has
    // to keep what the first one added.
    ASSERT_TRUE(test::embedProfile(path, test::displayP3Profile("Display P3")));
    const std::optional<ImageProbe> probe = ImageProbe::read(path);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->typeIdentifier, u"org.webmproject.webp"_s);
    EXPECT_EQ(probe->picture.pixelWidth, 24);
    EXPECT_TRUE(probe->picture.hasAlpha);
    EXPECT_EQ(probe->make, u"Pixel"_s);
    EXPECT_EQ(probe->orientation, 3);
    EXPECT_EQ(probe->picture.profile, u"Display P3"_s);
}

TEST_F(ImageProbeTest, AnAppleIconIsSizedByItsLargestEntry)
{
    // Alpha 200 makes the whole icon translucent, so the alpha channel carries real content.
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(QColor(0, 120, 255, 200));
    ASSERT_TRUE(icon.save(temp / "app.icns", "ICNS"));
    const std::optional<ImageProbe> probe = ImageProbe::read(temp / "app.icns");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->typeIdentifier, u"com.apple.icns"_s);
    EXPECT_EQ(probe->picture.pixelWidth, 64);
    EXPECT_EQ(probe->picture.pixelHeight, 64);
    EXPECT_TRUE(probe->picture.hasAlpha);
    // The entries of an icon are sizes of one picture, not pages, so they do not raise the frame
    // count.
    EXPECT_EQ(probe->frames, 1);
}

TEST_F(ImageProbeTest, PagesAndFramesAreCountedWithoutDecoding)
{
    // Four pages of 20 × 10 in RGB. Colour model and depth are checked too, because having several
    // pages must not hide the facts about the picture.
    ASSERT_TRUE(test::writeTiffPages(temp / "four.tif", 4, 20, 10));
    const std::optional<ImageProbe> tiff = ImageProbe::read(temp / "four.tif");
    ASSERT_TRUE(tiff);
    EXPECT_EQ(tiff->frames, 4);
    EXPECT_EQ(tiff->typeIdentifier, u"public.tiff"_s);
    EXPECT_EQ(tiff->picture.colorModel, u"RGB"_s);
    EXPECT_EQ(tiff->picture.bitDepth, 8);

    const QString gif = temp / "moving.gif";
    ASSERT_TRUE(test::makeWithFfmpeg(gif, {"-f", "lavfi", "-i", "testsrc=size=32x24:rate=5", "-frames:v", "4"}));
    const std::optional<ImageProbe> animated = ImageProbe::read(gif);
    ASSERT_TRUE(animated);
    // ffmpeg is asked for four frames, but the test only requires that the file is recognised as
    // animated.
    EXPECT_GT(animated->frames, 1);
    EXPECT_EQ(animated->typeIdentifier, u"com.compuserve.gif"_s);
}

TEST_F(ImageProbeTest, PhotoshopAndOpenExrFilesAreReadByTheirHeaders)
{
    // Photoshop: four channels of 16-bit CMYK, 20 × 10, then empty colour
    // data, resources and layers, and raw pixels.
    QByteArray psd("8BPS\0\x01", 6);
    // After the reserved bytes come the channels (4), the height (0A = 10), the width (14 = 20),
    // the bits (10 = 16) and the mode (4, CMYK). Height comes first, so 20 × 10 would show swapped
    // sides.
    psd += QByteArray(6, '\0') + QByteArray("\0\x04\0\0\0\x0A\0\0\0\x14\0\x10\0\x04", 14);
    // The 12 zeros are three empty section lengths and the next two mean uncompressed data. The
    // pixels take 20 × 10 × 4 channels × 2 bytes = 1600 bytes.
    psd += QByteArray(12, '\0') + QByteArray(2, '\0') + QByteArray(20 * 10 * 4 * 2, '\0');
    const std::optional<ImageProbe> photoshop = ImageProbe::read(temp.file("layout.psd", psd));
    ASSERT_TRUE(photoshop);
    EXPECT_EQ(photoshop->typeIdentifier, u"com.adobe.photoshop-image"_s);
    EXPECT_EQ(photoshop->picture.pixelWidth, 20);
    EXPECT_EQ(photoshop->picture.pixelHeight, 10);
    EXPECT_EQ(photoshop->picture.colorModel, u"CMYK"_s);
    EXPECT_EQ(photoshop->picture.bitDepth, 16);

    // not needed
    const QByteArray exr =
        test::exr::scanlineFile({{"A", 1}, {"B", 1}, {"G", 1}, {"R", 1}}, 0, test::exr::box2i(0, 0, 7, 3), {});
    const std::optional<ImageProbe> openEXR = ImageProbe::read(temp.file("plate.exr", exr));
    ASSERT_TRUE(openEXR);
    EXPECT_EQ(openEXR->typeIdentifier, u"com.ilm.openexr-image"_s);
    // The corners of an OpenEXR window are inclusive, so x from 0 to 7 gives 8 columns and y from
    // 0 to 3 gives 4 rows. Channel type 1 is the 16-bit half float, hence the depth of 16 below.
    EXPECT_EQ(openEXR->picture.pixelWidth, 8);
    EXPECT_EQ(openEXR->picture.pixelHeight, 4);
    EXPECT_EQ(openEXR->picture.colorModel, u"RGB"_s);
    EXPECT_EQ(openEXR->picture.bitDepth, 16);
    EXPECT_TRUE(openEXR->picture.hasAlpha);
    EXPECT_FALSE(ImageProbe::read(temp.file("cut.exr", exr.left(30)))) << "a header cut short";
}

// What the probe makes of the file at `path`: "none", or the width and
// whether a make was read.
QByteArray outcome(const QString& path)
{
    const std::optional<ImageProbe> probe = ImageProbe::read(path);
    if (!probe)
        return "none";
    // Gives "16" for a picture 16 pixels wide and "16 make" if a make was read. The caller
    // compares beginnings, so "16" accepts both.
    return QByteArray::number(probe->picture.pixelWidth) + (probe->make ? " make" : "");
}

QByteArray app1(const QByteArray& tiff)
{
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The segment length is big-endian and counts its own two bytes but not the marker. A TIFF
    // block of 32 bytes has a body of 38 and a length of 40. The body may have at most 65533
    // bytes.
    return segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
}

TEST_F(ImageProbeTest, HostileHeadsGiveNothingOrTheirHeadsFactsInBoundedMemory)
{
    // Both seeds are valid and 16 pixels wide. The rows below splice bytes into them, so a probe
    // that copes with the damage can still report 16.
    ASSERT_TRUE(test::writeJpeg(temp / "seed.jpg", 16, 16, 3));
    QFile seed(temp / "seed.jpg");
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QByteArray jpeg = seed.readAll();
    QImage pixel(16, 16, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    ASSERT_TRUE(pixel.save(temp / "seed.png", "PNG"));
    QFile pngSeed(temp / "seed.png");
    ASSERT_TRUE(pngSeed.open(QIODevice::ReadOnly));
    const QByteArray png = pngSeed.readAll();

    // 65535 entries of 12 bytes would need 786420 bytes, far more than these files hold. In the
    // long make row the offset 1A = 26 points just behind the directory, 8 + 2 + 12 + 4, where the
    // text starts. The PNG is split at byte 33, after the signature (8) and the header chunk (25).
    // An empty outcome matches any beginning, so that row only asks for the probe to end.
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray outcome;
    } table[] = {
        // A TIFF whose first directory is its own next, with an entry count
        // far past the file's end.
        {"cyclic.tif", QByteArray("II*\0\x08\0\0\0\xff\xff", 10) + QByteArray(48, '\0') + QByteArray("\x08\0\0\0", 4),
         "none"},
        // Exif whose directory claims 65535 entries and points back at
        // itself: the picture is read, its Exif refused.
        {"looped.jpg", jpeg.left(2) + app1(QByteArray("II*\0\x08\0\0\0\xff\xff", 10) + QByteArray(24, '\x08')) + jpeg.mid(2),
         "16"},
        // Exif whose Make claims two gigabytes at an offset inside the block.
        {"long make.jpg",
         jpeg.left(2) +
             app1(QByteArray("II*\0\x08\0\0\0\x01\0\x0f\x01\x02\0\xff\xff\xff\x7f\x1a\0\0\0\0\0\0\0Canon\0", 32)) +
             jpeg.mid(2),
         "16"},
        // A PNG text chunk that claims two gigabytes right after the header.
        {"long text.png", png.left(33) + QByteArray("\x7f\xff\xff\xf0zTXt", 8) + QByteArray(64, 'z') + png.mid(33),
         ""},
        {"cut.jpg", jpeg.left(40), "none"},
        {"cut.png", "\x89PNG\r\n\x1a\n\0\0\0\x0dIHD", "none"},
        {"photo.jpg", "not a picture at all", "none"},
    };
    // The files are written before the child starts, so the child only has to read them and its
    // limits apply to the probing alone.
    for (const auto& row : table)
        temp.file(row.name, row.bytes);
    test::ChildLimits limits;
    limits.time = std::chrono::seconds(60);
    // 256 << 20 is 268435456 bytes, or 256 MiB. That is well below the two gigabytes some rows
    // claim, so a parser that reserved the claimed size would run into the limit.
    limits.moreAddressSpace = quint64(256) << 20;
    const std::optional<QByteArray> answer = test::runInChild(
        [&] {
            QByteArray outcomes;
            // Each outcome ends in a semicolon, which none of them contains, so the parent can
            // split the answer back into rows in table order.
            for (const auto& row : table)
                outcomes += outcome(temp / row.name) + ';';
            return outcomes;
        },
        limits);
    ASSERT_TRUE(answer) << "the probes ended by themselves within 256 MiB more";
    const QList<QByteArray> outcomes = answer->split(';');
    // The loop follows the table and not the split list, which has one empty piece more after the
    // last semicolon. value() also gives an empty array for a row that is absent from the answer.
    for (qsizetype index = 0; index < qsizetype(std::size(table)); ++index) {
        SCOPED_TRACE(table[index].name);
        // What each must begin with: whether libexiv2 drops the long make
        // or cuts it to what is there, and whether libpng refuses the PNG
        // or reads past its chunk, only a prompt end in bounded memory is
        // asked of them.
        EXPECT_TRUE(outcomes.value(index).startsWith(table[index].outcome)) << outcomes.value(index).toStdString();
    }
}

} // namespace
} // namespace tarnwick
