/*
 * Checks how CMYK pictures are recognised, sampled, clustered into ink swatches and turned into
 * colour uses. A painting function gives the inks of a pixel; the fixture writes it to a temporary
 * file in one of ten formats, and load reads it back into a small grid for swatches to cluster.
 * Running the same painting through the whole list of formats holds the TIFF, JPEG and PSD readers
 * to one result. The last tests patch valid files byte by byte or tag by tag, and expect a
 * ReadError with an exact sentence.
 */
#include "checks/brand/CmykImage.h"
#include "platform/files/NativePath.h"
#include "support/CmykPictures.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <tiffio.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck::CmykImage {

// GoogleTest finds this printer by argument-dependent lookup, which does not look into the unnamed
// namespace below. Inside that namespace it would be passed over, and failures would show raw
// bytes or another default form.
void PrintTo(const Swatch& swatch, std::ostream* out)
{
    *out << "{";
    for (const qint64 ink : swatch.cmyk)
        *out << ink << " ";
    *out << swatch.share << "}";
}

namespace {

using test::flat;
using test::InkPainting;
using test::Inks;

// The order matters: nameOf uses the enumerator's value as an index into its names. A new format
// needs its name at the same position there, and an entry in kFormats for the loops to reach it.
enum class Format { tiff, bandedTiff, planarTiff, deepTiff, tiledTiff, tiledPlanarTiff, jpeg, psd, packedPsd, deepPsd };

const char* nameOf(Format format)
{
    static const char* const names[] = {"TIFF",        "TIFF of 8-row strips",    "TIFF of ink planes",
                                        "16-bit TIFF", "TIFF of 16-pixel tiles", "TIFF of tiled ink planes",
                                        "JPEG",        "PSD",                    "PackBits PSD",
                                        "16-bit PackBits PSD"};
    return names[int(format)];
}

constexpr Format kFormats[] = {Format::tiff,      Format::bandedTiff,      Format::planarTiff, Format::deepTiff,
                               Format::tiledTiff, Format::tiledPlanarTiff, Format::jpeg,       Format::psd,
                               Format::packedPsd, Format::deepPsd};

// Stripes of ink mixtures side by side, each `widths[i]` pixels wide.
InkPainting stripes(QList<std::pair<int, Inks>> widths)
{
    // The list is captured by value because the painter is called after stripes has returned. Here
    // x is the lambda's own copy and counts down: with two widths of 8, column 11 fails the first
    // test, becomes 3 and falls in the second stripe.
    return [widths](int x, int) {
        for (const auto& [width, inks] : widths) {
            if (x < width)
                return inks;
            x -= width;
        }
        // Columns past the last stripe take its inks, so a picture may be wider than the stripes'
        // sum. The list must not be empty, since last() needs an element.
        return widths.last().second;
    };
}

// An empty result means the format is not a TIFF, which sends write on to its JPEG and PSD cases.
std::optional<test::TiffLayout> tiffLayout(Format format)
{
    switch (format) {
    case Format::tiff: return test::TiffLayout{};
    case Format::bandedTiff: return test::TiffLayout{.rowsPerStrip = 8};
    case Format::planarTiff: return test::TiffLayout{.planes = true, .rowsPerStrip = 5};
    case Format::deepTiff: return test::TiffLayout{.bits = 16};
    case Format::tiledTiff: return test::TiffLayout{.tileSide = 16};
    case Format::tiledPlanarTiff: return test::TiffLayout{.planes = true, .tileSide = 32};
    default: return std::nullopt;
    }
}

class CmykImageTest : public test::TempFolderTest {
protected:
    QUrl write(Format format, int width, int height, const InkPainting& paint)
    {
        // The counter rises once for each file, so a test can write many pictures into one folder
        // without one replacing another. The PSD branch below reads the number already raised
        // here.
        const QString base = temp / u"picture"_s + QString::number(++written_);
        if (const std::optional<test::TiffLayout> layout = tiffLayout(format)) {
            EXPECT_TRUE(test::writeCmykTiff(base + u".tif"_s, width, height, paint, *layout));
            return fileURL(base + u".tif"_s);
        }
        switch (format) {
        case Format::jpeg:
            EXPECT_TRUE(test::writeCmykJpeg(base + u".jpg"_s, width, height, paint));
            return fileURL(base + u".jpg"_s);
        case Format::psd:
        case Format::packedPsd:
        case Format::deepPsd:
            // Both PackBits formats ask for packed rows, as only the plain PSD stores them raw;
            // the deep one also asks for 16 bits per ink.
            return fileURL(temp.file(u"picture"_s + QString::number(written_) + u".psd"_s,
                                     test::cmykPsd(width, height, paint, format != Format::psd,
                                                   format == Format::deepPsd ? 16 : 8)));
        default:
            return {};
        }
    }

    QList<Swatch> swatchesOf(Format format, int width, int height, const InkPainting& paint, int limit = 6)
    {
        const QUrl file = write(format, width, height, paint);
        EXPECT_TRUE(isCmyk(file));
        const std::optional<CmykPicture> picture = load(file);
        EXPECT_TRUE(picture);
        // A function that returns a value cannot use ASSERT, so a failed load is reported above
        // and then gives an empty list. The caller's comparison fails as well, instead of the test
        // reading an empty optional.
        return picture ? swatches(*picture, limit) : QList<Swatch>();
    }

    // The sentence a file is refused with; empty when it is not.
    QString refusal(const QUrl& file)
    {
        // Only ReadError is caught; another exception fails the test. A load that finds no CMYK
        // picture returns nothing without throwing, and so also counts as not refused.
        try {
            load(file);
        } catch (const ReadError& error) {
            return error.message();
        }
        return {};
    }

private:
    int written_ = 0;
};

TEST_F(CmykImageTest, AnRgbPhotoIsNoCmykPicture)
{
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(200, 40, 30));
    for (const QString& name : {u"photo.jpg"_s, u"photo.tif"_s, u"photo.png"_s}) {
        ASSERT_TRUE(photo.save(temp / name));
        EXPECT_FALSE(isCmyk(fileURL(temp / name))) << name.toStdString();
        EXPECT_FALSE(load(fileURL(temp / name))) << name.toStdString();
    }
    EXPECT_FALSE(isCmyk(fileURL(temp / u"missing.tif"_s)));
}

TEST_F(CmykImageTest, PicturesAreSampledAtMost96PixelsASideEachSideApart)
{
    // The two sides are capped separately, so 2000 × 1000 becomes a square 96 × 96. Column 1000 is
    // exactly the edge of cell 48 (48 × 2000 / 96), so no cell mixes the two inks, and the halves
    // come out at 0.5 each.
    const auto halves = [](int x, int) { return x < 1000 ? Inks{100, 0, 0, 0} : Inks{0, 100, 80, 0}; };
    for (const Format format : kFormats) {
        SCOPED_TRACE(nameOf(format));
        const std::optional<CmykPicture> large = load(write(format, 2000, 1000, halves));
        ASSERT_TRUE(large);
        EXPECT_EQ(std::pair(large->width, large->height), std::pair(96, 96));
        EXPECT_THAT(swatches(*large, 6),
                    testing::UnorderedElementsAre(Swatch{{100, 0, 0, 0}, 0.5}, Swatch{{0, 100, 80, 0}, 0.5}))
            << "the averaging keeps the halves apart";
        const std::optional<CmykPicture> small = load(write(format, 40, 30, flat({0, 0, 0, 100})));
        ASSERT_TRUE(small);
        EXPECT_EQ(std::pair(small->width, small->height), std::pair(40, 30));
    }
}

TEST_F(CmykImageTest, AFlatInkGivesOneSwatchOfTheWholePicture)
{
    for (const Format format : kFormats) {
        SCOPED_TRACE(nameOf(format));
        EXPECT_EQ(swatchesOf(format, 24, 16, flat({100, 0, 0, 0})), (QList<Swatch>{{{100, 0, 0, 0}, 1}}));
    }
    // JPEG can also store CMYK as YCCK, which needs a conversion back. The flat cyan must survive
    // it as exactly 100/0/0/0.
    const QString ycck = temp / u"ycck.jpg"_s;
    ASSERT_TRUE(test::writeCmykJpeg(ycck, 24, 16, flat({100, 0, 0, 0}), true));
    ASSERT_TRUE(isCmyk(fileURL(ycck)));
    EXPECT_EQ(swatches(*load(fileURL(ycck)), 6), (QList<Swatch>{{{100, 0, 0, 0}, 1}}));
}

TEST_F(CmykImageTest, NearMixturesShareABinOrMergeAndFarOnesStayApart)
{
    // Merged swatches carry the mean ink, with a half rounded up: 40 and 47 average 43.5 and give
    // 44, 45 and 52 average 48.5 and give 49. At 15 apart, two swatches remain, each with half the
    // pixels.
    const struct {
        int first, second;
        QList<Swatch> swatches;
    } table[] = {
        {40, 47, {{{44, 20, 0, 0}, 1}}},  // one bin, means 43.5
        {45, 52, {{{49, 20, 0, 0}, 1}}},  // neighbouring bins, 7 apart
        {40, 55, {{{40, 20, 0, 0}, 0.5}, {{55, 20, 0, 0}, 0.5}}},  // equal counts in the order made
    };
    for (const Format format : kFormats) {
        for (const auto& row : table) {
            SCOPED_TRACE(testing::Message() << nameOf(format) << " C" << row.first << " and C" << row.second);
            // JPEG codes blocks of 8 × 8 pixels. Stripes 8 wide put the change of ink on a block
            // edge, so each block is flat and the exact values can be asked of the lossy format
            // too.
            EXPECT_EQ(swatchesOf(format, 16, 8, stripes({{8, {row.first, 20, 0, 0}}, {8, {row.second, 20, 0, 0}}})),
                      row.swatches);
        }
    }
}

TEST_F(CmykImageTest, TheLimitKeepsTheLargestClusters)
{
    // Nine mixtures far apart, the i-th over i + 1 blocks of 8 × 8.
    QList<std::pair<int, Inks>> widths;
    // Index modulo 3 sets cyan and index over 3 sets magenta, in steps of 40, so two mixtures
    // differ by at least 40 in one ink. The widths run from 8 to 72 and add up to 360.
    for (int index = 0; index < 9; ++index)
        widths.append({8 * (index + 1), Inks{index % 3 * 40, index / 3 * 40, 0, 0}});
    const InkPainting paint = stripes(widths);
    for (const Format format : kFormats) {
        SCOPED_TRACE(nameOf(format));
        // 360 pixels wide would be averaged; nine 8-pixel rows of stripes are not.
        const InkPainting folded = [&](int x, int y) { return paint(x + 40 * (y / 8), 0); };
        // Each band of 8 rows continues the stripes 40 columns further: pixel (3, 17) is in band 2
        // and takes column 83, which belongs to the fifth stripe. Nine bands of 40 cover the 360
        // columns once, and 40 × 72 stays under the cap of 96.
        const QList<Swatch> kept = swatchesOf(format, 40, 72, folded, 6);
        ASSERT_EQ(kept.size(), 6);
        for (int index = 0; index < 6; ++index) {
            // Swatches come largest first, so entry 0 is mixture 8, with 80/80/0/0 and a share of
            // 576 / 2880 = 0.2. Shares refer to the whole picture, not to the six kept clusters,
            // so they do not add up to 1.
            EXPECT_EQ(kept[index].cmyk, (QList<qint64>{(8 - index) % 3 * 40, (8 - index) / 3 * 40, 0, 0}));
            EXPECT_DOUBLE_EQ(kept[index].share, (9 - index) * 64 / (40.0 * 72));
        }
    }
}

TEST_F(CmykImageTest, SwatchesFromThreePercentBecomeWeightedProcessUses)
{
    // Shares become thousandths, and equal mixtures are added: 0.125 + 0.5 gives 625. The bound of
    // 0.03 is included and gives 30, while 0.0299 is dropped. The cmyk count stays 1 although two
    // mixtures are kept.
    const DocumentColor color = documentColor({{{0, 100, 80, 0}, 0.125},
                                               {{100, 0, 0, 0}, 0.0299},
                                               {{0, 100, 80, 0}, 0.5},
                                               {{0, 0, 0, 100}, 0.03}});
    EXPECT_EQ(color.cmyk, 1);
    EXPECT_EQ(color.cmykUses, (QMap<QString, qint64>{{u"0/100/80/0"_s, 625}, {u"0/0/0/100"_s, 30}}));
    EXPECT_TRUE(color.rgbUses.isEmpty() && color.spotUses.isEmpty() && color.spots.isEmpty());
    EXPECT_EQ(documentColor({}), DocumentColor());
}

TEST_F(CmykImageTest, HugeHeadersAreRefusedBeforeAnyPixelIsRead)
{
    // A TIFF whose directory claims 100,000 × 100,000 and holds one strip.
    const QString tiffPath = temp / u"huge.tif"_s;
    TIFF* tiff = TIFFOpen(nativePath(tiffPath).constData(), "w");
    ASSERT_TRUE(tiff);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(100000));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(100000));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_SEPARATED));
    // With one row to a strip, a single written scanline makes a complete strip. The file stays
    // small although its directory claims 100,000 rows.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
    std::vector<uint8_t> row(400000, 0);
    ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), 0, 0), 1);
    TIFFClose(tiff);

    QByteArray psd = test::cmykPsd(4, 4, flat({0, 0, 0, 100}), true);
    // Both fields are big-endian 32-bit numbers, and 0x000186A0 is 100,000. The rest of the file
    // still describes the 4 × 4 picture, so only a check of the claimed size can give the expected
    // sentence.
    psd.replace(14, 8, QByteArray::fromHex("000186a0000186a0"));  // height and width

    const QString jpegPath = temp / u"huge.jpg"_s;
    ASSERT_TRUE(test::writeCmykJpeg(jpegPath, 16, 16, flat({0, 0, 0, 100})));
    QFile jpegFile(jpegPath);
    ASSERT_TRUE(jpegFile.open(QIODevice::ReadWrite));
    QByteArray jpeg = jpegFile.readAll();
    // FF C0 opens the baseline frame header. Two marker bytes, two length bytes and one precision
    // byte come before height and width, hence the offset of 5 below.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    jpeg.replace(frame + 5, 4, QByteArray::fromHex("ffd0ffd0"));  // 65,488 × 65,488
    // Reading left the position at the end, so without the seek the patched copy would be
    // appended. The length is unchanged, so writing from the start replaces the whole file.
    jpegFile.seek(0);
    jpegFile.write(jpeg);
    jpegFile.close();

    EXPECT_EQ(refusal(fileURL(tiffPath)), u"The picture claims 100000 × 100000 pixels, more than can be read."_s);
    EXPECT_EQ(refusal(fileURL(temp.file(u"huge.psd"_s, psd))),
              u"The picture claims 100000 × 100000 pixels, more than can be read."_s);
    EXPECT_EQ(refusal(fileURL(jpegPath)), u"The picture claims 65488 × 65488 pixels, more than can be read."_s);
}

TEST_F(CmykImageTest, LayoutsNotReadHereAreNamedSo)
{
    QByteArray zipped = test::cmykPsd(8, 8, flat({0, 0, 0, 100}), false);
    // The 26-byte PSD header is followed by three empty sections of 4 length bytes each, then by a
    // big-endian 16-bit compression code. The offset points to the low byte of that code.
    zipped[26 + 12 + 1] = 2;  // ZIP-compressed channels

    // Inks of a set other than CMYK, such as a press's own five.
    const QString multiInk = temp / u"inks.tif"_s;
    ASSERT_TRUE(test::writeCmykTiff(multiInk, 8, 8, flat({0, 0, 0, 100})));
    TIFF* tiff = TIFFOpen(nativePath(multiInk).constData(), "r+");
    ASSERT_TRUE(tiff);
    TIFFSetField(tiff, TIFFTAG_INKSET, uint16_t(INKSET_MULTIINK));
    // Setting the tag changes only the directory held in memory; this writes it to the file that
    // is opened again below.
    TIFFRewriteDirectory(tiff);
    TIFFClose(tiff);

    for (const QUrl& file : {fileURL(temp.file(u"zipped.psd"_s, zipped)), fileURL(multiInk)}) {
        // Recognising a file as CMYK does not promise that its layout can be read. These files
        // pass isCmyk, and only load refuses them.
        ASSERT_TRUE(isCmyk(file)) << file.fileName().toStdString();
        EXPECT_EQ(refusal(file), u"This kind of CMYK picture cannot be read."_s) << file.fileName().toStdString();
    }
}

TEST_F(CmykImageTest, DamagedOrShortDataIsRefusedWithASentence)
{
    const QString broken = u"The picture's data is damaged or breaks off."_s;
    // The stripes add up to 12, the width of the PSD pictures, so the first row of cyan is a run
    // of 5 and a run of 7.
    const InkPainting paint = stripes({{5, {100, 0, 0, 0}}, {7, {0, 30, 0, 0}}});
    const QByteArray packed = test::cmykPsd(12, 6, paint, true);

    QByteArray overrun = packed;
    // The first row's first run claims 128 repeats, past its 12 pixels.
    const qsizetype firstRow = 26 + 12 + 2 + 4 * 6 * 2;
    // The table of row lengths holds 2 bytes for each of 6 rows in 4 channels, 48 in all, so the
    // first row starts at byte 88. A negative PackBits count n stands for 1 − n repeats, so −127
    // means 128.
    overrun[firstRow] = char(-127);
    QByteArray shortRow = packed;
    shortRow[26 + 12 + 2 + 1] = char(1);  // the first row's bytes said to be one
    QByteArray raw = test::cmykPsd(12, 6, paint, false);

    const QString tiffPath = temp / u"cut.tif"_s;
    ASSERT_TRUE(test::writeCmykTiff(tiffPath, 64, 64, paint, {.rowsPerStrip = 4}));
    QByteArray tiff = [&] {
        QFile file(tiffPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The strips follow the file's header and come before its directory:
    // zeros in their place leave too little to unpack.
    QByteArray damagedTiff = tiff;
    // The strips are replaced by as many zeros, so the file's length and the directory's position
    // do not change. The picture is still recognised, and only its unpacking fails.
    damagedTiff.replace(8, tiff.size() / 2 - 8, QByteArray(tiff.size() / 2 - 8, '\0'));
    const QString jpegPath = temp / u"cut.jpg"_s;
    ASSERT_TRUE(test::writeCmykJpeg(jpegPath, 64, 64, paint));
    QByteArray jpeg = [&] {
        QFile file(jpegPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // The cuts reach different stages of reading: the length table keeps 10 of its 48 bytes, and
    // the raw picture loses one of its 288 ink bytes.
    const struct {
        const char* what;
        QString name;
        QByteArray bytes;
    } table[] = {
        {"a run past its row", u"overrun.psd"_s, overrun},
        {"a row shorter than its pixels", u"short.psd"_s, shortRow},
        {"packed rows cut off", u"cut.psd"_s, packed.first(packed.size() - 20)},
        {"raw rows cut off", u"raw.psd"_s, raw.first(raw.size() - 1)},
        {"the length table cut off", u"table.psd"_s, packed.first(26 + 12 + 2 + 10)},
        {"a TIFF whose strips are damaged", u"damaged.tif"_s, damagedTiff},
        {"a JPEG cut in its scan", u"half.jpg"_s, jpeg.first(jpeg.size() / 2)},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const QUrl file = fileURL(temp.file(row.name, row.bytes));
        // The headers are intact in these files, so the refusal has to come from reading the
        // pixels rather than from failing to recognise the format.
        ASSERT_TRUE(isCmyk(file));
        EXPECT_EQ(refusal(file), broken);
    }
}

} // namespace
} // namespace tarnwick::BrandCheck::CmykImage
