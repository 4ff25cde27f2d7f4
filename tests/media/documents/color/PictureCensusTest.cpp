/*
 * Checks how DocumentColor::analyzePictures tallies the CMYK, RGB and gray pictures inside zip
 * documents and package folders. Helpers make tiny pictures with libjpeg and Qt, or just the head
 * of a file, and the tests pack them into archives or folders below the temporary folder. Each
 * census is compared as a whole optional, so a document counted as zero stays distinct from one
 * that gets no census at all.
 */
#include "media/documents/color/DocumentColor.h"
#include "platform/files/NativePath.h"
#include "search/files/DocumentFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::TempFolderTest;

QByteArray cmykJpeg()
{
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates the output itself and may replace it as it
    // grows, so both variables are final only after jpeg_finish_compress.
    jpeg_mem_dest(&compress, &memory, &size);
    compress.image_width = 4;
    compress.image_height = 4;
    compress.input_components = 4;
    compress.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, which must therefore be set before: CMYK input makes
    // a file stored as CMYK.
    jpeg_set_defaults(&compress);
    jpeg_start_compress(&compress, TRUE);
    // Four pixels of four components are 16 bytes, one full row; the loop writes the same row
    // until next_scanline, which libjpeg advances, reaches 4.
    unsigned char row[16] = {0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0};
    while (compress.next_scanline < compress.image_height) {
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    const QByteArray bytes(reinterpret_cast<const char*>(memory), qsizetype(size));
    // Destroying the compressor leaves the output buffer to the caller; it is released only after
    // QByteArray has copied it.
    std::free(memory);
    return bytes;
}

QByteArray picture(QImage::Format format, const char* type)
{
    QImage image(4, 4, format);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, type);
    return bytes;
}

QByteArray rgbPng() { return picture(QImage::Format_RGB32, "PNG"); }
QByteArray grayJpeg() { return picture(QImage::Format_Grayscale8, "JPEG"); }

// The head of a little-endian TIFF whose one directory entry is its
// photometric interpretation: 8 is CIE L*a*b*.
QByteArray tiffHead(quint16 photometric)
{
    // The explicit lengths keep the zero bytes, at which a plain literal would end. The offset 8
    // puts the directory right behind this header.
    QByteArray head("II*\0\x08\0\0\0", 8);
    head += QByteArray("\x01\0", 2);                                      // one entry
    head += QByteArray("\x06\x01\x03\0\x01\0\0\0", 8);                    // tag 262, SHORT, one
    // A SHORT fills the first two bytes of the four-byte value field, low byte first: 5 becomes 05
    // 00 00 00.
    head += char(photometric & 0xff) + QByteArray(1, char(photometric >> 8)) + QByteArray(2, '\0');
    return head + QByteArray(4, '\0');
}

// One ftyp box whose length field, 0x18, is the whole 24 bytes. The literal is split after \x18
// because the f of ftyp is a hex digit and would be read into the escape.
QByteArray heicHead() { return QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24); }

class PictureCensusTest : public TempFolderTest {
protected:
    std::optional<DocumentColor> census(const QString& path) { return DocumentColor::analyzePictures(fileURL(path)); }
    static DocumentColor counts(qint64 cmyk, qint64 rgb, qint64 gray) { return DocumentColor{cmyk, rgb, gray, {}, {}, {}, {}}; }
};

// Images 1 to 10 are nine PNGs and one gray JPEG; the CMYK pictures 11 and 12 fall beyond the
// limit. Sorting by name would bring image11 and image12 forward, right behind image10, and the
// CMYK count would no longer be 0. The .JPEG member also shows that an upper-case extension
// counts.
TEST_F(PictureCensusTest, OnlyTheFirstTenPicturesOfAZipContainerCount)
{
    QList<std::pair<QByteArray, QByteArray>> members{{"ppt/presentation.xml", "<p/>"}};
    for (int number = 1; number <= 12; ++number) {
        const QByteArray name = "ppt/media/image" + QByteArray::number(number);
        if (number == 4)
            members.append({name + ".JPEG", grayJpeg()});
        else if (number > 10)
            members.append({name + ".jpg", cmykJpeg()});
        else
            members.append({name + ".png", rgbPng()});
    }
    test::writeZip(temp / u"deck.pptx"_s, members);
    const std::optional<DocumentColor> counted = census(temp / u"deck.pptx"_s);
    EXPECT_EQ(counted, counts(0, 9, 1));
}

TEST_F(PictureCensusTest, ZipContainersCountPicturesOnlyOfTheirMediaFoldersAndKinds)
{
    test::writeZip(temp / u"emf.docx"_s, {{"word/document.xml", "<w:document/>"}, {"word/media/image1.emf", "EMF"}});
    test::writeZip(temp / u"sheet.xlsx"_s, {{"xl/media/image1.jpg", cmykJpeg()}, {"xl/media/image2.png", rgbPng()}});
    test::writeZip(temp / u"heic.docx"_s, {{"word/media/image1.heic", heicHead()}, {"word/media/image2.jpg", cmykJpeg()}});
    test::writeZip(temp / u"kinds.docx"_s, {{"word/media/gray.jpeg", grayJpeg()},
                                            {"word/media/lab.tif", tiffHead(8)},
                                            {"word/media/cmyk.tiff", tiffHead(5)},
                                            {"word/media.png", rgbPng()}});
    // In heic.docx only the JPEG counts. In kinds.docx the gray JPEG and the TIFF of photometric 5
    // count, while the L*a*b* TIFF adds to no tally and word/media.png lies beside the media
    // folder, not in it.
    const struct {
        QString name;
        std::optional<DocumentColor> counted;
        QString shortLabel;
    } table[] = {
        {u"emf.docx"_s, counts(0, 0, 0), u"—"_s},
        {u"sheet.xlsx"_s, counts(0, 0, 0), u"—"_s},
        {u"heic.docx"_s, counts(1, 0, 0), u"CMYK"_s},
        {u"kinds.docx"_s, counts(1, 0, 1), u"CMYK"_s},
    };
    for (const auto& row : table) {
        const std::optional<DocumentColor> counted = census(temp / row.name);
        EXPECT_EQ(counted, row.counted) << row.name.toStdString();
        EXPECT_EQ(counted.value_or(DocumentColor()).shortLabel(), row.shortLabel) << row.name.toStdString();
    }
    // An old Word document is no zip archive: no census at all.
    EXPECT_EQ(census(temp.file(u"old.doc"_s, QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + QByteArray(512, '\0'))),
              std::nullopt);
}

// Only pictures in Data count: the text file there and Index.zip outside it add nothing. A HEIC
// picture counts as RGB here, whereas inside a zip container it is left out.
TEST_F(PictureCensusTest, PackagesCountTheirDataFolderByName)
{
    temp.file(u"Talk.key/Data/b.jpg"_s, cmykJpeg());
    temp.file(u"Talk.key/Data/a.png"_s, rgbPng());
    temp.file(u"Talk.key/Data/notes.txt"_s, "text");
    temp.file(u"Talk.key/Index.zip"_s, "zip");
    const std::optional<DocumentColor> talk = census(temp / u"Talk.key"_s);
    EXPECT_EQ(talk, counts(1, 1, 0));
    EXPECT_EQ(talk->shortLabel(), u"CMYK + RGB"_s);
    EXPECT_EQ(talk->detailLabel(), u"CMYK ×1 · RGB ×1"_s);

    temp.file(u"Letter.pages/Data/photo.heic"_s, heicHead());
    EXPECT_EQ(census(temp / u"Letter.pages"_s), counts(0, 1, 0));
    // Saved as one file, or without pictures: present, and empty.
    EXPECT_EQ(census(temp.file(u"Sheet.numbers"_s, "PK single file")), counts(0, 0, 0));
}

TEST_F(PictureCensusTest, OnlyTenPicturesOfAPackageAreRead)
{
    // Names padded to two digits sort like their numbers, so the first ten by name are the RGB
    // pictures p00 to p09, and the CMYK ones p10 and p11 stay unread.
    for (int number = 0; number < 12; ++number)
        temp.file(u"Many.key/Data/p%1.png"_s.arg(number, 2, 10, QLatin1Char('0')), number < 10 ? rgbPng() : cmykJpeg());
    EXPECT_EQ(census(temp / u"Many.key"_s), counts(0, 10, 0));
}

} // namespace
} // namespace tarnwick
