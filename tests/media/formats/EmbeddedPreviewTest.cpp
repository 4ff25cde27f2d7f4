/*
 * Checks the pictures pulled out of Blender, Cinema 4D and EPS files without opening them in their
 * programs. Blender data comes from the blend() fixture, whose arguments choose byte order, header
 * form and pointer size, and is damaged in several ways to show when no picture is given. The file
 * tests go through image(), which picks a reader by the name's ending, and also cover unpacking
 * with gunzip() and its size limit.
 */
#include "media/formats/EmbeddedPreview.h"

#include "media/formats/BlendFixture.h"
#include "support/TempHome.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace EmbeddedPreview;

TEST(EmbeddedPreviewTest, BlenderThumbnailsInEveryHeaderForm)
{
    // The flags must match the header text, since they tell the fixture how to lay out the blocks:
    // a small v is little-endian and a capital V big-endian, a dash means eight-byte pointers and
    // an underscore four.
    struct Case {
        const char* header;
        bool little, newForm, eightBytes;
    };
    for (const Case& c : {Case{"BLENDER-v279", true, false, true}, Case{"BLENDER-V279", false, false, true},
                          Case{"BLENDER_v279", true, false, false}, Case{"BLENDER17-01v0500", true, true, true}}) {
        const std::optional<QImage> picture =
            blendThumbnail(blend(c.header, 128, 128, c.little, c.newForm, c.eightBytes));
        ASSERT_TRUE(picture) << c.header;
        EXPECT_EQ(picture->size(), QSize(128, 128)) << c.header;
        // The top row is the last one stored.
        EXPECT_EQ(picture->pixelColor(0, 0).red(), 127) << c.header;
        // The stored rows run from the bottom up, so a reader that forgot to turn them over would
        // swap these two values.
        EXPECT_EQ(picture->pixelColor(0, 127).red(), 0) << c.header;
    }
}

TEST(EmbeddedPreviewTest, BadBlenderFilesGiveNoPicture)
{
    const QByteArray good = blend("BLENDER-v279", 4, 4, true, false, true);
    QByteArray cut = good;
    cut.chop(40);
    // Keeps the first block, a 24-byte head with 8 bytes of data, and then goes straight on to
    // DNA1, so the walk through the blocks meets no thumbnail.
    QByteArray noThumbnail = "BLENDER-v279" + good.mid(12, 24 + 8);
    noThumbnail += QByteArray("DNA1") + number(0, 4, true) + QByteArray(16, '\0');
    QByteArray longBlock = good;
    // The file header takes 12 bytes and the block's code four more, so its length stands at byte
    // 16.
    longBlock.replace(16, 4, number(0x7FFFFFFF, 4, true)); // the first block claims far more than there is
    QByteArray negative = good;
    // Read as a signed number this is -16, a step backwards that must not be followed.
    negative.replace(16, 4, number(0xFFFFFFF0, 4, true));
    for (const QByteArray& bytes :
         {QByteArray("BLENDER"), blend("BLENDER16-01v0500", 4, 4, true, true, true),
          blend("BLENDER17_01v0500", 4, 4, true, true, true), blend("BLENDER-v279", 0, 4, true, false, true),
          blend("BLENDER-v279", 1025, 1, true, false, true), cut, noThumbnail, longBlock, negative,
          QByteArray("\x28\xB5\x2F\xFD", 4) + good, QByteArray("NOTBLEND-v279") + good.mid(12)})
        EXPECT_FALSE(blendThumbnail(bytes)) << bytes.left(20).toHex().toStdString();
    // A side of 1024 is the largest accepted; the row with 1025 above is refused even though that
    // picture is only one pixel high.
    EXPECT_TRUE(blendThumbnail(blend("BLENDER-v279", 1024, 1024, true, false, true)));
}

class EmbeddedPreviewFileTest : public TempHomeTest {};

TEST_F(EmbeddedPreviewFileTest, AGzipPackedBlenderFileWithANameUnpacks)
{
    // The picture is 8 × 6, so exchanged sides would show in the size check.
    const QString path = temp.file(QStringLiteral("scene.blend"), blend("BLENDER-v279", 8, 6, true, false, true));
    // gzip keeps the file's name in the header.
    ASSERT_EQ(QProcess::execute(QStringLiteral("gzip"), {QStringLiteral("-k"), QStringLiteral("-f"), path}), 0);
    QFile packed(path + u".gz"_qs);
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    const QByteArray bytes = packed.readAll();
    // Bit 8 of the flag byte says that a file name follows the fixed header. Without it this test
    // would not show that the name is skipped.
    ASSERT_TRUE(quint8(bytes[3]) & 8);
    // The new name has no .gz and a capital ending, so the packing must be recognised from the
    // bytes and the format from the ending in any case.
    const QString renamed = temp.file(QStringLiteral("Packed.BLEND"), bytes);
    const std::optional<QImage> picture = image(QFile::encodeName(renamed));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(8, 6));

    // A stream that unpacks past the limit is cut there.
    const QString zeros = temp.file(QStringLiteral("zeros"), QByteArray(kUnpackLimit + 4096, '\0'));
    // Without -k gzip replaces the file, leaving only zeros.gz.
    ASSERT_EQ(QProcess::execute(QStringLiteral("gzip"), {QStringLiteral("-f"), zeros}), 0);
    QFile big(zeros + u".gz"_qs);
    ASSERT_TRUE(big.open(QIODevice::ReadOnly));
    const std::optional<QByteArray> unpacked = gunzip(big.readAll());
    ASSERT_TRUE(unpacked);
    // Reaching the limit still returns the bytes unpacked so far, exactly up to the limit, and not
    // an empty answer.
    EXPECT_EQ(unpacked->size(), kUnpackLimit);
}

TEST_F(EmbeddedPreviewFileTest, ACinema4DFileGivesItsFirstJpeg)
{
    const auto jpeg = [](QColor colour) {
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 95);
        return bytes;
    };
    // Red comes first and blue second, with other bytes around them, so the colour tells which
    // picture was taken.
    const QString two = temp.file(QStringLiteral("two.c4d"), "QC4DC4D6" + QByteArray(100, 'x') + jpeg(Qt::red)
                                                                  + QByteArray(50, 'y') + jpeg(Qt::blue));
    const std::optional<QImage> picture = image(QFile::encodeName(two));
    ASSERT_TRUE(picture);
    // JPEG changes colours slightly, so the checks leave room around pure red.
    EXPECT_GT(picture->pixelColor(2, 2).red(), 200);
    EXPECT_LT(picture->pixelColor(2, 2).blue(), 60);
    // A start mark without an end mark gives no picture.
    EXPECT_FALSE(cinema4DPicture(QByteArray("head\xFF\xD8\xFF\xE0 and no end")));
    EXPECT_FALSE(cinema4DPicture(QByteArray("no picture at all")));
}

TEST_F(EmbeddedPreviewFileTest, EPSFilesWithAndWithoutAPreview)
{
    const QByteArray header = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 2 1\n";
    // The capital ending must be accepted too, and the one line of preview data makes a 2 × 1
    // picture.
    const QString with = temp.file(QStringLiteral("with.EPS"),
                                   header + "%%BeginPreview: 2 1 8 1\n%FF00\n%%EndPreview\nshowpage\n");
    const QString without = temp.file(QStringLiteral("without.eps"), header + "0 0 moveto 2 1 lineto stroke\n");
    const std::optional<QImage> picture = image(QFile::encodeName(with));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(2, 1));
    // A page with only vector drawing, for which EPSImage::read() throws, comes back here as no
    // picture.
    EXPECT_FALSE(image(QFile::encodeName(without)));
    EXPECT_FALSE(image(QFile::encodeName(temp.path() + u"/missing.eps"_qs)));
    EXPECT_FALSE(image(QFile::encodeName(temp.file(QStringLiteral("plain.txt"), "BLENDER-v279"))));
}

TEST(EmbeddedPreviewTest, GunzipIsBoundedAndNeedsAStream)
{
    // As long as the smallest gzip frame, 10 bytes of header and 8 of trailer, but without its
    // opening mark.
    EXPECT_FALSE(gunzip(QByteArray(18, '\0')));
    // The length is given because the text holds zero bytes, where a plain C string would end. The
    // fourth byte sets the flag that announces a name.
    QByteArray header("\x1F\x8B\x08\x08\0\0\0\0\0\x03", 10);
    // A name that never ends leaves no stream.
    EXPECT_FALSE(gunzip(header + QByteArray(20, 'n')));
}

} // namespace
} // namespace tarnwick::test
