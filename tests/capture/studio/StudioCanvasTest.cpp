/*
 * Checks the still parts of a studio picture: the canvas size, the place of the video on it, the
 * backdrop behind it and the ring picture. Sizes and frames are compared exactly from tables.
 * Backdrops are sampled at chosen pixels, with some tolerance where blending or JPEG loss shifts
 * colours. A backdrop picture that can't be read must give the same image as the style's gradient.
 */
#include "capture/studio/StudioBackdrop.h"
#include "capture/studio/StudioCanvas.h"

#include "StudioFixtures.h"
#include "support/StillPictures.h"
#include "support/TempFolder.h"

#include <QImageWriter>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using StudioRender::backgroundPicture;
using StudioRender::canvasSize;
using StudioRender::ringPicture;
using StudioRender::videoFrame;

StudioStyle shaped(StudioStyle::Aspect aspect, qint64 outputSize)
{
    StudioStyle style;
    style.aspect = aspect;
    style.outputSize = outputSize;
    return style;
}

TEST(StudioCanvas, SizesFollowTheAspectAndTheShorterSide)
{
    using Aspect = StudioStyle::Aspect;
    // The output size sets the shorter side, and 0 takes it from the source: 2880 × 1800 at 1080
    // is 1080 × 1.6 = 1728 wide. Sides are rounded and then made even, so 151.5 becomes 152 and
    // 101 becomes 100. The limits apply to each side by itself and may change the shape: 10 × 5
    // ends as 16 × 16, and an oversized wide canvas as a square.
    const struct {
        const char* what;
        Aspect aspect;
        qint64 outputSize;
        QSizeF source;
        QSize canvas;
    } cases[] = {
        {"the source's shape at 1080", Aspect::source, 1080, {2880, 1800}, {1728, 1080}},
        {"the source's own size", Aspect::source, 0, {2880, 1800}, {2880, 1800}},
        {"odd sides lose a pixel", Aspect::source, 0, {1279, 719}, {1278, 718}},
        {"a half rounds up, then the odd pixel goes", Aspect::source, 101, {300, 200}, {152, 100}},
        {"tall", Aspect::tall, 1080, {1920, 1080}, {1080, 1920}},
        {"portrait", Aspect::portrait, 1080, {1920, 1080}, {1080, 1350}},
        {"wide", Aspect::wide, 720, {1000, 1000}, {1280, 720}},
        {"square from the source's shorter side", Aspect::square, 0, {640, 360}, {360, 360}},
        {"never below 16", Aspect::source, 0, {10, 5}, {16, 16}},
        {"a source one pixel high", Aspect::source, 0, {500, 1}, {500, 16}},
        {"a source without width is square", Aspect::source, 1080, {0, 0}, {1080, 1080}},
        {"no side beyond the largest", Aspect::wide, 100000, {1920, 1080},
         {StudioRender::kLargestCanvasSide, StudioRender::kLargestCanvasSide}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(canvasSize(shaped(each.aspect, each.outputSize), each.source), each.canvas) << each.what;
}

TEST(StudioCanvas, TheVideoSitsCentredInsideThePadding)
{
    // Padding is a share of the canvas's shorter side. On the tall canvas 0.1 × 1080 = 108 is left
    // on each side, the picture is 864 wide and 486 high, and it starts at (1920 − 486) / 2 = 717.
    // At 0.5 the insets use up the whole height, and the video falls back to the full canvas, as
    // it does for a source without size.
    const struct {
        const char* what;
        double padding;
        QSizeF source;
        QSize canvas;
        QRect frame;
    } cases[] = {
        // inset 86.4: the 1612.8 × 907.2 picture from (153.6, 86.4), grown
        // to whole pixels
        {"the default padding", 0.08, {1920, 1080}, {1920, 1080}, {153, 86, 1614, 908}},
        {"a wide source on a tall canvas", 0.1, {1920, 1080}, {1080, 1920}, {108, 717, 864, 486}},
        {"no padding", 0, {1920, 1080}, {1920, 1080}, {0, 0, 1920, 1080}},
        {"a padding that leaves no area", 0.5, {1920, 1080}, {1920, 1080}, {0, 0, 1920, 1080}},
        {"a source without size", 0.08, {0, 0}, {320, 180}, {0, 0, 320, 180}},
    };
    for (const auto& each : cases) {
        StudioStyle style;
        style.padding = each.padding;
        EXPECT_EQ(videoFrame(style, each.source, each.canvas), each.frame) << each.what;
    }
}

TEST(StudioBackdrop, AColourFillsTheCanvas)
{
    StudioStyle style;
    style.background = StudioStyle::Background::color;
    style.color = 0xFF336699;  // the top byte is no alpha
    // The samples include two opposite corners, so a fill that stops short of an edge shows up.
    const QImage backdrop = backgroundPicture(style, {64, 36});
    ASSERT_EQ(backdrop.size(), QSize(64, 36));
    for (const QPoint at : {QPoint(0, 0), QPoint(63, 35), QPoint(30, 20)})
        EXPECT_EQ(backdrop.pixel(at), qRgb(0x33, 0x66, 0x99)) << at.x();
}

TEST(StudioBackdrop, TheGradientRunsFromTopLeftToBottomRightWithItsIndexClamped)
{
    // Only the index is set: a new style has the gradient as its background.
    auto gradientOf = [](qint64 index) {
        StudioStyle style;
        style.gradient = index;
        return backgroundPicture(style, {200, 100});
    };
    const QImage first = gradientOf(0);
    const QImage last = gradientOf(5);
    // An index outside the presets takes the nearest end: −3 gives the first gradient, 9 the same
    // as 5.
    EXPECT_EQ(gradientOf(-3), first);
    EXPECT_EQ(gradientOf(9), last);
    EXPECT_NE(first, last);
    const StudioStyle::Gradient& preset = StudioStyle::gradients[0];
    EXPECT_LE(test::channelDistance(first.pixel(0, 0), StudioRender::studioColor(preset.from).rgb()), 3);
    EXPECT_LE(test::channelDistance(first.pixel(199, 99), StudioRender::studioColor(preset.to).rgb()), 3);
    // The centre is halfway between; the other two corners are not the ends.
    EXPECT_NEAR(first.pixelColor(100, 50).red(), (0x2A + 0x8A) / 2.0, 3);
    // The hex numbers are typed in, not read from the preset: (70 + 191) / 2 = 130.5 for blue, (42
    // + 138) / 2 = 90 for red. A change to the first preset's colours needs them changed here as
    // well.
    EXPECT_NEAR(first.pixelColor(100, 50).blue(), (0x46 + 0xBF) / 2.0, 3);
    // A gradient running straight down would leave the top-right corner in the starting colour.
    EXPECT_GT(test::channelDistance(first.pixel(199, 0), first.pixel(0, 0)), 20);
}

TEST(StudioBackdrop, APictureCoversTheCanvasCentredOnBlack)
{
    const test::TempFolder folder;
    // Red, blue, then transparent from x = 140.
    QImage picture(200, 100, QImage::Format_ARGB32);
    // A new QImage of a given size holds uninitialised pixels, so the transparent part has to be
    // filled in.
    picture.fill(Qt::transparent);
    {
        // The block ends the painter before the picture is saved.
        QPainter painter(&picture);
        painter.fillRect(0, 0, 100, 100, Qt::red);
        painter.fillRect(100, 0, 40, 100, Qt::blue);
    }
    const QString path = folder.path() + u"/backdrop.png"_s;
    ASSERT_TRUE(picture.save(path));
    StudioStyle style;
    style.background = StudioStyle::Background::image;
    style.imagePath = path;
    // Scaled by 1 to cover 100 × 100, centred: x −50…150 of the picture.
    const QImage backdrop = backgroundPicture(style, {100, 100});
    // The crop takes 50 pixels off each side, so canvas x 10, 60 and 95 show picture x 60, 110 and
    // 145: red, blue and transparent.
    EXPECT_EQ(backdrop.pixel(10, 50), qRgb(255, 0, 0));
    EXPECT_EQ(backdrop.pixel(60, 50), qRgb(0, 0, 255));
    EXPECT_EQ(backdrop.pixel(95, 50), qRgb(0, 0, 0)) << "transparent parts show black";
}

TEST(StudioBackdrop, APictureIsTurnedUprightByItsOrientation)
{
    const test::TempFolder folder;
    // Stored 200 × 100, top half red, bottom half blue; shown turned a
    // quarter clockwise: 100 × 200, left half blue, right half red.
    const QString path = folder.path() + u"/turned.jpg"_s;
    // Rows are written as packed RGB with the split at y = 50; the rotation exists only in the tag
    // added afterwards.
    ASSERT_TRUE(test::writeJpegRows(path, 200, 100, {}, [](int y, unsigned char* samples) {
        for (int x = 0; x < 200; ++x) {
            samples[3 * x] = y < 50 ? 255 : 0;
            samples[3 * x + 1] = 0;
            samples[3 * x + 2] = y < 50 ? 0 : 255;
        }
    }));
    ASSERT_TRUE(test::setExif(path, {{"Exif.Image.Orientation", u"6"_s}}));
    StudioStyle style;
    style.background = StudioStyle::Background::image;
    style.imagePath = path;
    const QImage backdrop = backgroundPicture(style, {100, 100});
    // Both samples share one row. If the tag were ignored, the halves would lie one above the
    // other and the two samples would have the same colour. The tolerance of 40 leaves room for
    // JPEG loss.
    EXPECT_LE(test::channelDistance(backdrop.pixel(20, 50), qRgb(0, 0, 255)), 40);
    EXPECT_LE(test::channelDistance(backdrop.pixel(80, 50), qRgb(255, 0, 0)), 40);
}

TEST(StudioBackdrop, APictureThatCannotBeReadShowsTheGradient)
{
    const test::TempFolder folder;
    const QString notPicture = folder.path() + u"/notes.png"_s;
    QFile file(notPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the text, so the reader meets a file with the wrong content and not an empty
    // one.
    file.close();
    StudioStyle gradient;
    gradient.gradient = 3;
    const QImage expected = backgroundPicture(gradient, {80, 45});
    // Three ways to fail: no file, a file that is no picture, and a folder. Each keeps gradient 3
    // in its style, which is what the fallback has to draw.
    for (const QString& path : {folder.path() + u"/missing.png"_s, notPicture, folder.path()}) {
        StudioStyle style = gradient;
        style.background = StudioStyle::Background::image;
        style.imagePath = path;
        EXPECT_EQ(backgroundPicture(style, {80, 45}), expected) << path.toStdString();
    }
    // An image background whose path was never set falls back in the same way.
    StudioStyle noPath = gradient;
    noPath.background = StudioStyle::Background::image;
    EXPECT_EQ(backgroundPicture(noPath, {80, 45}), expected);
}

TEST(RingPicture, AFaintDiscInsideAnOpaqueRing)
{
    // At 192 pixels the ring covers radii from 0.385 × 192 ≈ 74 to 0.455 × 192 ≈ 87. The samples
    // at 0.3, 0.42 and 0.48 therefore fall at about 58, 81 and 92: in the disc, in the ring and
    // beyond it.
    const QImage ring = ringPicture(192);
    ASSERT_EQ(ring.size(), QSize(192, 192));
    // Coordinates are cut to whole pixels, which moves a sample by less than one pixel; the ring
    // is about 13 wide, so its middle is still hit.
    const auto alphaAt = [&](double x, double y) { return ring.pixelColor(int(x), int(y)).alpha(); };
    EXPECT_NEAR(alphaAt(96, 96), 0.28 * 255, 2) << "the disc";
    EXPECT_NEAR(alphaAt(96 + 0.3 * 192, 96), 0.28 * 255, 2) << "the disc near its rim";
    // The ring's middle is at 0.42 × 192 from the centre, 0.07 × 192 wide.
    EXPECT_EQ(alphaAt(96 + 0.42 * 192, 96), 255);
    EXPECT_EQ(alphaAt(96, 96 - 0.42 * 192), 255);
    EXPECT_EQ(alphaAt(96 + 0.48 * 192, 96), 0) << "outside the ring";
    EXPECT_EQ(alphaAt(2, 2), 0) << "the corners";
    EXPECT_EQ(ring.pixelColor(96, 96).red(), 255) << "white";
}

} // namespace
} // namespace tarnwick
