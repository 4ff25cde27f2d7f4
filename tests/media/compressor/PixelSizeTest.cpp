/*
 * Checks that the size reported for a picture or a video is the size it is shown at, with its
 * stored turn applied. Files are made in a temporary folder, and what cannot be measured must give
 * an empty answer instead of an error.
 */
#include "media/compressor/PixelSize.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

class PixelSizeTest : public test::TempFolderTest {};

TEST_F(PixelSizeTest, APictureTurnedAQuarterByItsOrientationSwapsItsSides)
{
    // Orientation 6 turns by a quarter and so swaps 4000 × 3000 to 3000 × 4000, while 2 below only
    // mirrors and leaves the sides alone.
    const QUrl turned = fileURL(temp.file(u"turned.jpg"_s, test::jpegWithExif(4000, 3000, Qt::gray, 6, {})));
    const QUrl mirrored = fileURL(temp.file(u"mirrored.jpg"_s, test::jpegWithExif(400, 300, Qt::gray, 2, {})));
    const QUrl plain = fileURL(temp.file(u"plain.png"_s, test::solidPicture(40, 30, Qt::red, "png")));
    EXPECT_EQ(orientedPixelSize(turned), QSize(3000, 4000));
    EXPECT_EQ(orientedPixelSize(mirrored), QSize(400, 300));
    EXPECT_EQ(orientedPixelSize(plain), QSize(40, 30));
    EXPECT_EQ(orientedPixelSize(fileURL(temp.file(u"not.png"_s, "not a picture"))), std::nullopt);
    // A missing file gets the same answer as one that is no picture.
    EXPECT_EQ(orientedPixelSize(fileURL(temp / u"missing.png"_s)), std::nullopt);
}

TEST_F(PixelSizeTest, AVideoIsMeasuredAsItIsShown)
{
    const QString wide = temp / u"wide.mp4"_s;
    const QString portrait = temp / u"portrait.mp4"_s;
    ASSERT_TRUE(test::makeClip(wide, {.size = {1920, 1080}, .seconds = 0.2}));
    // The turn is a display matrix the remux writes.
    ASSERT_TRUE(test::makeWithFfmpeg(portrait, {u"-i"_s, wide, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                                                u"rotate=90"_s}));
    EXPECT_EQ(videoPixelSize(fileURL(wide)), QSize(1920, 1080));
    // The frames were copied without encoding, so they are still stored as 1920 × 1080 and only
    // the turn makes the difference.
    EXPECT_EQ(videoPixelSize(fileURL(portrait)), QSize(1080, 1920));
    EXPECT_EQ(videoPixelSize(fileURL(temp.file(u"sound.mp4"_s, "not a movie"))), std::nullopt);
}

} // namespace
} // namespace tarnwick::Compressor
