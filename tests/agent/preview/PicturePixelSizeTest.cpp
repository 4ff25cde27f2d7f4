/*
 * Writes small files into a temporary folder and checks what imagePixelSize reads back: the stored
 * width and height for pictures, nullopt for text, an empty or missing file, a pipe or a folder.
 * Most pictures come from real encoders, while the Photoshop one is just a head built by hand.
 */
#include "agent/preview/PicturePixelSize.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/PipeRead.h"
#include "support/TempFolder.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class PicturePixelSizeTest : public test::TempFolderTest {};

// The head of a Photoshop file: signature, version, six reserved bytes,
// channels, then height and width.
QByteArray psdHead(quint32 width, quint32 height)
{
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end.
    QByteArray head("8BPS\x00\x01", 6);
    head.append(6, '\0');
    head.append("\x00\x03", 2);
    char number[4];
    // Height goes before width, each as four big-endian bytes: 900 is 00 00 03 84 and 1200 is 00
    // 00 04 B0. In the other order the test would read 900 by 1200.
    qToBigEndian(height, number);
    head.append(number, 4);
    qToBigEndian(width, number);
    head.append(number, 4);
    head.append("\x00\x08\x00\x03", 4);
    return head;
}

TEST_F(PicturePixelSizeTest, PicturesGiveTheirStoredSizeAndOtherFilesNone)
{
    const QUrl png = fileURL(temp.file(u"a.png"_s, test::solidPicture(40, 30, Qt::red, "png")));
    const QUrl tiff = fileURL(temp.file(u"a.tif"_s, test::solidPicture(17, 5, Qt::blue, "tiff")));
    const QUrl psd = fileURL(temp.file(u"layers.psd"_s, psdHead(1200, 900)));
    const QUrl text = fileURL(temp.file(u"notes.txt"_s, "just words\n"));
    const QUrl empty = fileURL(temp.file(u"empty.png"_s));
    const QUrl raw = fileURL(temp.file(u"IMG_0001.CR2"_s, "II*\0not a real raw"));

    EXPECT_EQ(imagePixelSize(png), QSize(40, 30));
    EXPECT_EQ(imagePixelSize(tiff), QSize(17, 5));
    EXPECT_EQ(imagePixelSize(psd), QSize(1200, 900));
    EXPECT_EQ(imagePixelSize(text), std::nullopt);
    EXPECT_EQ(imagePixelSize(empty), std::nullopt);
    EXPECT_EQ(imagePixelSize(raw), std::nullopt);
    EXPECT_EQ(imagePixelSize(fileURL(temp / u"missing.png"_s)), std::nullopt);
}

// Orientation 6 turns the picture a quarter; its stored size is reported.
TEST_F(PicturePixelSizeTest, ARotatedJpegKeepsItsStoredWidthAndHeight)
{
    // The sides differ, so a reader that applied the turn would answer 24 by 64 and fail.
    const QUrl jpeg = fileURL(temp.file(u"turned.jpg"_s, test::jpegWithExif(64, 24, Qt::green, 6, std::nullopt)));
    EXPECT_EQ(imagePixelSize(jpeg), QSize(64, 24));
}

TEST_F(PicturePixelSizeTest, AnAnimatedGifGivesItsFirstFramesSize)
{
    const QString gif = temp / u"anim.gif"_s;
    // One second at five frames a second makes five frames, so the file really is animated.
    ASSERT_TRUE(test::makeWithFfmpeg(gif, {"-f", "lavfi", "-i", "testsrc=size=48x32:rate=5:duration=1"}));
    EXPECT_EQ(imagePixelSize(fileURL(gif)), QSize(48, 32));
}

// A named pipe named as a picture is never waited on, nor is a folder read.
TEST_F(PicturePixelSizeTest, ANamedPipeOrAFolderGivesNoSizeAtOnce)
{
    const QString pipe = temp / u"pipe.png"_s;
    ASSERT_TRUE(test::makePipe(pipe));
    EXPECT_EQ(test::answeredWithoutWaiting(pipe, [&] { return imagePixelSize(fileURL(pipe)); }), std::nullopt);
    // The folder's name ends in .png too, so the name alone cannot decide.
    EXPECT_EQ(imagePixelSize(fileURL(temp.folder(u"shots.png"_s))), std::nullopt);
}

} // namespace
} // namespace tarnwick::Agent
