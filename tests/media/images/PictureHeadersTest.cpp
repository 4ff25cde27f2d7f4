/*
 * Checks that the stored pixel size of a picture is found from its file, for several formats and
 * for damaged files. Small builders assemble PSD and JPEG bytes by hand where a special layout is
 * needed; ffmpeg and Qt write the others. One table then sends each file through storedSize() and
 * expects either a size or nothing. A separate test covers file names that QString cannot carry.
 */
#include "media/images/PictureHeaders.h"

#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <gtest/gtest.h>

namespace tarnwick::PictureHeaders {
namespace {

using PictureHeadersTest = test::TempFolderTest;

// A whole Photoshop file of one RGB layer, written by hand: ffmpeg writes
// none.
QByteArray photoshopFile(quint32 width, quint32 height)
{
    // The numbers are big-endian, and the height comes before the width. The fixed header takes 4
    // + 2 + 6 + 2 + 4 + 4 + 2 + 2 = 26 bytes, so a file cut at byte 20 ends in the middle of the
    // width.
    QByteArray file("8BPS");
    const auto big16 = [&file](quint16 value) { file.append(char(value >> 8)).append(char(value & 0xFF)); };
    const auto big32 = [&](quint32 value) { big16(quint16(value >> 16)); big16(quint16(value & 0xFFFF)); };
    big16(1);                       // version
    file.append(QByteArray(6, '\0'));  // reserved
    big16(3);                       // channels
    big32(height);
    big32(width);
    big16(8);                       // bits per channel
    big16(3);                       // RGB
    big32(0);                       // colour mode data
    big32(0);                       // image resources
    big32(0);                       // layers and masks
    big16(0);                       // raw image data
    // One byte per channel and pixel: 640 × 480 × 3 = 921600. Widening the width first keeps the
    // product out of 32-bit arithmetic.
    file.append(QByteArray(qsizetype(width) * height * 3, '\x7F'));
    return file;
}

// A JPEG with segments of `bytes` zeros each put before its own, right
// after the start marker, and fill bytes before its first marker.
QByteArray jpegWithSegments(const QByteArray& jpeg, int segments, int bytes)
{
    // JPEG allows extra FF bytes before a marker, so a reader has to skip them instead of taking
    // the second FF for a marker code.
    QByteArray inserted("\xFF\xFF", 2);
    for (int at = 0; at < segments; ++at) {
        inserted.append("\xFF\xE2", 2);
        // The length counts its own two bytes: 1000 zeros give 1002, written 03 EA. The field has
        // 16 bits, so `bytes` may be at most 65533.
        inserted.append(char((bytes + 2) >> 8)).append(char((bytes + 2) & 0xFF));
        inserted.append(QByteArray(bytes, '\0'));
    }
    return jpeg.left(2) + inserted + jpeg.mid(2);
}

QByteArray progressiveJpeg(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // A progressive file starts its frame with a different marker than a baseline one, and the
    // size has to be found behind either.
    writer.setProgressiveScanWrite(true);
    writer.write(picture);
    return buffer.data();
}

TEST_F(PictureHeadersTest, SizesAreReadFromTheHeadOfEachFormat)
{
    const QString exr = temp / "render.exr";
    ASSERT_TRUE(test::makeWithFfmpeg(exr, {"-f", "lavfi", "-i", "color=c=red:s=320x200", "-frames:v", "1", "-pix_fmt",
                                      "gbrpf32le", "-c:v", "exr"}));
    const QString jp2 = temp / "scan.jp2";
    ASSERT_TRUE(test::makeWithFfmpeg(jp2, {"-f", "lavfi", "-i", "color=c=red:s=120x80", "-frames:v", "1", "-c:v",
                                      "jpeg2000", "-format", "jp2"}));
    const QString codestream = temp / "scan.j2k";
    ASSERT_TRUE(test::makeWithFfmpeg(codestream, {"-f", "lavfi", "-i", "color=c=red:s=90x70", "-frames:v", "1", "-c:v",
                                             "jpeg2000", "-format", "j2k", "-f", "image2"}));
    // The two sides differ in each row that has a size, so swapping them would be noticed. The 20
    // bytes of cut.png hold the signature (8), the chunk length and name (8) and the width (4),
    // but no height. The 24 bytes of cut.exr end after an attribute's name and type, before its
    // size.
    const struct {
        QString path;
        std::optional<QSize> size;
    } table[] = {
        {exr, QSize(320, 200)},
        {jp2, QSize(120, 80)},
        {codestream, QSize(90, 70)},
        {temp.file("layers.psd", photoshopFile(640, 480)), QSize(640, 480)},
        {temp.file("photo.jpg", test::solidPicture(1234, 567, Qt::red, "jpeg")), QSize(1234, 567)},
        // The stored size: the EXIF orientation is not applied here.
        {temp.file("turned.jpg", test::jpegWithExif(400, 300, Qt::red, 6, std::nullopt)), QSize(400, 300)},
        {temp.file("shot.png", test::solidPicture(17, 23, Qt::red, "png")), QSize(17, 23)},
        {temp.file("progressive.jpg", progressiveJpeg(321, 123)), QSize(321, 123)},
        {temp.file("padded.jpg", jpegWithSegments(test::solidPicture(77, 55, Qt::red, "jpeg"), 1, 1000)),
         QSize(77, 55)},
        // Its frame header lies past the head read by hand: the reader finds it.
        {temp.file("large metadata.jpg", jpegWithSegments(test::solidPicture(66, 44, Qt::red, "jpeg"), 2, 60000)),
         QSize(66, 44)},
        {temp.file("cut.jpg", test::solidPicture(66, 44, Qt::red, "jpeg").left(30)), std::nullopt},
        {temp.file("cut.png", test::solidPicture(17, 23, Qt::red, "png").left(20)), std::nullopt},
        // The extension names the reader first; the content decides.
        {temp.file("named wrong.jpg", test::solidPicture(31, 29, Qt::red, "png")), QSize(31, 29)},
        {temp.file("no extension", test::solidPicture(12, 10, Qt::red, "png")), QSize(12, 10)},
        {temp.file("cut.psd", photoshopFile(640, 480).left(20)), std::nullopt},
        {temp.file("empty.psd", photoshopFile(0, 0)), std::nullopt},
        {temp.file("cut.exr", QByteArray("\x76\x2F\x31\x01\x02\0\0\0channels\0chlist\0", 24)), std::nullopt},
        {temp.file("words.png", "no picture here"), std::nullopt},
        {temp / "missing.png", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(storedSize(nativePath(row.path)), row.size) << row.path.toStdString();
}

TEST_F(PictureHeadersTest, NamesThatAreNotUtf8AreRead)
{
    test::ByteFiles files(temp.folder("bytes"));
    // The byte E9 followed by a dot is not valid UTF-8, and a QString would not give it back
    // unchanged. The name therefore stays in native bytes from writing to reading.
    files.write("calque\xe9.psd", photoshopFile(8, 6));
    EXPECT_EQ(storedSize(files.native("calque\xe9.psd")), QSize(8, 6));
}

} // namespace
} // namespace tarnwick::PictureHeaders
