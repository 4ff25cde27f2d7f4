/*
 * Checks the single pictures laid over a studio frame, before they are composed: text boxes,
 * arrows, image files, their entry motion and the camera bubble. The mark tests mostly ask a
 * scene's markPicture for a mark, a canvas rectangle, a zoom and a view, and get an image with its
 * place and opacity, or nothing when there is nothing to draw. Full HD scenes keep the sizes in
 * plain pixels; the bubble tests use a canvas of 320 × 180. Text pictures and image files are
 * cached, which the tests observe through entry counts and QImage cache keys: equal keys mean the
 * same shared pixels.
 */
#include "capture/studio/StudioArrow.h"
#include "capture/studio/StudioScene.h"

#include "StudioFixtures.h"
#include "support/StillPictures.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using StudioRender::StudioPicture;

const QRectF kWhole(0, 0, 1, 1);

// The mark's own rectangle stays empty because the tests hand markPicture the canvas rectangle
// directly. The scale multiplies a font of 34 pixels.
StudioMark textMark(const QString& text, double scale = 1)
{
    StudioMark mark = test::markOf(StudioMark::Kind::text, QRectF(), 0, 60, text, 0xCC2244);
    mark.scale = scale;
    return mark;
}

// A scene whose unit is 1: its shorter side is 1080.
std::unique_ptr<StudioRender::Scene> fullHdScene(StudioStyle style = test::plainStyle())
{
    return test::sceneOf(style, std::nullopt, {1920, 1080});
}

TEST(TextMark, EmptyTextOrATinyFontDrawsNothing)
{
    const auto scene = fullHdScene();
    const QRectF rect(100, 100, 600, 200);
    EXPECT_FALSE(scene->markPicture(textMark(QString()), rect, 1, kWhole));
    // 34 × 0.029 = 0.986 pixels.
    EXPECT_FALSE(scene->markPicture(textMark(u"Look"_s, 0.029), rect, 1, kWhole));
    // 34 × 0.03 = 1.02 pixels, just past the limit of one pixel.
    EXPECT_TRUE(scene->markPicture(textMark(u"Look"_s, 0.03), rect, 1, kWhole));
    // A font wider than the mark's rectangle still draws: the width limit
    // is at least four font sizes.
    EXPECT_TRUE(scene->markPicture(textMark(u"Look"_s, 10), QRectF(0, 0, 20, 20), 1, kWhole));
    // Only the two texts that were drawn are counted: the refused ones leave no entry.
    EXPECT_EQ(scene->textCacheCount(), 2);
}

TEST(TextMark, TheBoxIsCentredOnTheRectangleInTheMarkColour)
{
    const auto scene = fullHdScene();
    const QRectF rect(100, 100, 800, 300);
    const std::optional<StudioPicture> picture = scene->markPicture(textMark(u"Hi"_s), rect, 1, kWhole);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->rect.center(), rect.center());
    // One image pixel covers one canvas pixel, so the text is not resampled when it is drawn.
    EXPECT_EQ(picture->rect.size(), QSizeF(picture->image.size()));
    // The font is 34 pixels, the padding 17: one line, 0.7 × 17 above and
    // below.
    const double lineHeight = QFontMetricsF([] {
        // The expected height has to come from the same face and pixel size as the scene's text,
        // since the line height depends on the font.
        QFont font = StudioRender::fallbackStudioFont();
        font.setPixelSize(34);
        return font;
    }()).height();
    EXPECT_NEAR(picture->image.height(), std::ceil(1.4 * 17 + lineHeight), 1);
    // Four pixels in from the left lies within the padding of 17, so no glyph can cover the box
    // colour there.
    EXPECT_EQ(picture->image.pixelColor(4, picture->image.height() / 2).rgb(), qRgb(0xCC, 0x22, 0x44));
    EXPECT_EQ(picture->image.pixelColor(0, 0).alpha(), 0) << "rounded corners";
}

TEST(TextMark, ANarrowRectangleStillWrapsAtThreeFontSizes)
{
    const auto scene = fullHdScene();
    // The font size at scale 1 and zoom 1. The text may take 3 × 34 = 102 pixels, and 17 of
    // padding on either side makes the box at most 136 wide.
    const double f = 34;
    const QRectF narrow(0, 0, 10, 10);
    const std::optional<StudioPicture> one = scene->markPicture(textMark(u"Wide"_s), narrow, 1, kWhole);
    const std::optional<StudioPicture> two = scene->markPicture(textMark(u"Wide Wide"_s), narrow, 1, kWhole);
    ASSERT_TRUE(one && two);
    // "Wide Wide" is wider than 3f, so it breaks into two lines.
    EXPECT_GT(two->image.height(), one->image.height() * 1.5);
    EXPECT_LE(two->image.width(), std::ceil(f + 3 * f));
    // Both lines of the broken text read "Wide", so the box is as wide as for the one word.
    EXPECT_NEAR(two->image.width(), one->image.width(), 1);
    // Typed line breaks stay breaks.
    const std::optional<StudioPicture> broken = scene->markPicture(textMark(u"a\nb"_s), QRectF(0, 0, 800, 10), 1, kWhole);
    // The same letters with a space fit on one line in 800 pixels, so the extra height of the
    // other picture can only come from the typed break.
    const std::optional<StudioPicture> single = scene->markPicture(textMark(u"a b"_s), QRectF(0, 0, 800, 10), 1, kWhole);
    ASSERT_TRUE(broken && single);
    // The padding of 23.8 is counted once, so a second line does not double the height. The factor
    // 1.5 is passed once a line is taller than 23.8 pixels, which it is for a font of 34.
    EXPECT_GT(broken->image.height(), single->image.height() * 1.5);
}

TEST(TextMark, EqualMarksShareOnePicture)
{
    const auto scene = fullHdScene();
    StudioMark first = textMark(u"Same"_s);
    first.id = QUuid::createUuid();
    // Differs from the first in id and position only, neither of which may count when a cached
    // picture is looked up.
    StudioMark second = first;
    second.id = QUuid::createUuid();
    second.x = 0.7;
    const auto a = scene->markPicture(first, QRectF(10, 10, 300.2, 80), 1, kWhole);
    // 300.9 and the 300.2 above both count as 300 whole pixels, and the height of the rectangle
    // plays no part, so this must find the first picture.
    const auto b = scene->markPicture(second, QRectF(500, 300, 300.9, 40), 1, kWhole);
    ASSERT_TRUE(a && b);
    // Copies of a QImage keep its cache key, while one rendered anew gets its own, so equal keys
    // prove that nothing was drawn twice.
    EXPECT_EQ(a->image.cacheKey(), b->image.cacheKey());
    EXPECT_EQ(scene->textCacheCount(), 1);
    StudioMark recoloured = first;
    recoloured.color = 0x00FF00;
    const auto c = scene->markPicture(recoloured, QRectF(10, 10, 300, 80), 1, kWhole);
    const auto d = scene->markPicture(first, QRectF(10, 10, 301, 80), 1, kWhole);
    ASSERT_TRUE(c && d);
    EXPECT_NE(c->image.cacheKey(), a->image.cacheKey());
    EXPECT_NE(d->image.cacheKey(), a->image.cacheKey()) << "another whole-pixel width";
    // The original, the recoloured one and the one for a width of 301.
    EXPECT_EQ(scene->textCacheCount(), 3);
}

TEST(TextMark, ZoomGrowsTheFontUpToTwice)
{
    const auto scene = fullHdScene();
    // Wide enough that the word stays on one line at both font sizes; a wrap would spoil the
    // comparison of heights.
    const QRectF rect(0, 0, 900, 100);
    const auto atTwo = scene->markPicture(textMark(u"Zoomed"_s), rect, 2, kWhole);
    const auto atThree = scene->markPicture(textMark(u"Zoomed"_s), rect, 3, kWhole);
    const auto atOne = scene->markPicture(textMark(u"Zoomed"_s), rect, 1, kWhole);
    ASSERT_TRUE(atTwo && atThree && atOne);
    // The font factor stops at 2, so a zoom of 3 asks for the same 68 pixels and finds the same
    // cached picture.
    EXPECT_EQ(atThree->image.cacheKey(), atTwo->image.cacheKey());
    // Padding and line height both double with the font; the tolerance covers rounding up to whole
    // pixels.
    EXPECT_NEAR(atTwo->image.height(), 2 * atOne->image.height(), 2);
}

TEST(ArrowMark, ShortOrHugeArrowsDrawNothing)
{
    const QColor red(Qt::red);
    // The picture reaches four widths past the ends on each side, so at width 10 its box is 80
    // longer than the arrow: 7920 + 80 = 8000 is refused, 7919 + 80 = 7999 is drawn. Comparisons
    // with NaN are false, so a limit written only as "too short" or "too large" would let the last
    // row through.
    const struct {
        const char* what;
        QPointF from;
        QPointF to;
        double width;
        bool drawn;
    } cases[] = {
        {"ends exactly two widths apart", {100, 100}, {120, 100}, 10, false},
        {"just beyond", {100, 100}, {120.5, 100}, 10, true},
        {"a box of 8000 pixels", {0, 0}, {7920, 0}, 10, false},
        {"a box of 7999", {0, 0}, {7919, 0}, 10, true},
        {"8000 high", {0, 0}, {0, 7920}, 10, false},
        {"not a number", {0, 0}, {std::nan(""), 0}, 10, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(StudioRender::arrowPicture(red, each.from, each.to, each.width).has_value(), each.drawn)
            << each.what;
}

TEST(ArrowMark, TheShaftAndHeadLieBetweenItsEnds)
{
    const QColor blue(0, 0, 255);
    // With a width of 8 the margin is 32: x runs from 18.5 to 282.5 and grows to 18 to 283, y runs
    // from 48 to 112.
    const std::optional<StudioPicture> arrow = StudioRender::arrowPicture(blue, {50.5, 80}, {250.5, 80}, 8);
    ASSERT_TRUE(arrow);
    // Four widths of margin around the ends, grown to whole pixels.
    EXPECT_EQ(arrow->rect, QRectF(18, 48, 265, 64));
    // Takes canvas coordinates and subtracts the picture's corner, (18, 48), to find the image
    // pixel.
    const auto at = [&](double x, double y) { return arrow->image.pixelColor(int(x - 18), int(y - 48)); };
    EXPECT_EQ(at(150, 80).rgba(), blue.rgba()) << "the shaft";
    // The cap's radius is 4, so it reaches back to 46.5.
    EXPECT_EQ(at(49, 80).rgba(), blue.rgba()) << "the round cap";
    EXPECT_EQ(at(150, 90).alpha(), 0) << "beside the shaft";
    // The head is 25.6 long and ±0.45 rad wide: 11 pixels off the line 20
    // pixels back from the tip.
    EXPECT_EQ(at(230.5, 88).rgba(), blue.rgba()) << "the head";
    EXPECT_EQ(at(240, 80).rgba(), blue.rgba()) << "near the tip";
    // A round cap at the tip would reach 250.5 + 4 = 254.5 and touch this pixel, so the shaft has
    // to end before the tip.
    EXPECT_EQ(at(254, 80).alpha(), 0) << "past the tip";
}

TEST(ArrowMark, ThroughTheSceneTheWidthFollowsTheScaleAndZoom)
{
    const auto scene = fullHdScene();
    // The two points are the arrow's ends, so a height of 0 is a level arrow, not an empty mark.
    // On the canvas it runs from (192, 540) to (1152, 540).
    StudioMark mark = test::markOf(StudioMark::Kind::arrow, QRectF(QPointF(0.1, 0.5), QPointF(0.6, 0.5)));
    mark.color = 0x00FF00;
    mark.scale = 2;
    // lw = 9 × 2 × min(3, 2) = 36: a margin of 144 around the ends.
    const auto picture = scene->markPicture(mark, {}, 3, kWhole);
    ASSERT_TRUE(picture);
    // The rectangle passed in was empty: an arrow is placed by its own ends and the view. 960 is
    // its length, and the margin of 144 is added on both sides.
    EXPECT_EQ(picture->rect, QRectF(192 - 144, 540 - 144, 960 + 288, 288));
}

// Image marks name a file, so these tests write real ones. GoogleTest builds a new fixture for
// each test, which gives each its own folder and keeps equal file names apart.
class ImageMark : public testing::Test {
protected:
    QString write(const QString& name, QSize size, QColor color)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = folder.path() + u'/' + name;
        // An ASSERT macro returns without a value and so cannot stand in a function that returns a
        // string.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    StudioMark imageMark(const QString& path)
    {
        StudioMark mark;
        mark.kind = StudioMark::Kind::image;
        mark.imagePath = path;
        return mark;
    }

    test::TempFolder folder;
};

TEST_F(ImageMark, ThePictureKeepsItsAspectCentredInTheRectangle)
{
    const auto scene = fullHdScene();
    const struct {
        const char* what;
        QSize picture;
        QRectF rect;
        QRectF placed;
    } cases[] = {
        {"a square in a wide rectangle fills its height", {100, 100}, {0, 0, 400, 100}, {150, 0, 100, 100}},
        {"a wide picture in a square", {200, 100}, {10, 10, 100, 100}, {10, 35, 100, 50}},
        {"enlarged", {20, 40}, {0, 0, 100, 100}, {25, 0, 50, 100}},
    };
    for (const auto& each : cases) {
        // The name carries the size, so each row has its own path and cannot be served the picture
        // cached for an earlier row.
        const QString path = write(u"%1x%2.png"_s.arg(each.picture.width()).arg(each.picture.height()), each.picture,
                                   Qt::green);
        const auto picture = scene->markPicture(imageMark(path), each.rect, 1, kWhole);
        ASSERT_TRUE(picture) << each.what;
        // The smaller of the two ratios sets the size. 200 × 100 in 100 × 100 shrinks by 0.5 to
        // 100 × 50, and half of the 50 left over moves it down from 10 to 35.
        EXPECT_EQ(picture->rect, each.placed) << each.what;
    }
}

TEST_F(ImageMark, AJpegIsShownUpright)
{
    const auto scene = fullHdScene();
    const QString path = folder.path() + u"/phone.jpg"_s;
    ASSERT_TRUE(test::writeJpeg(path, 200, 100, 3));
    // Orientation 8 asks for a quarter turn on display, so the stored 200 × 100 has to come out as
    // 100 × 200.
    ASSERT_TRUE(test::setExif(path, {{"Exif.Image.Orientation", u"8"_s}}));
    const auto picture = scene->markPicture(imageMark(path), QRectF(0, 0, 300, 300), 1, kWhole);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image.size(), QSize(100, 200));
    // Fitted after the turn: 100 × 200 grows by 1.5 to 150 × 300, centred at (300 − 150) / 2 = 75.
    EXPECT_EQ(picture->rect, QRectF(75, 0, 150, 300));
}

TEST_F(ImageMark, WhatCannotBeReadDrawsNothingAndIsTriedAgain)
{
    const auto scene = fullHdScene();
    const QString later = folder.path() + u"/later.png"_s;
    const QRectF rect(0, 0, 100, 100);
    EXPECT_FALSE(scene->markPicture(imageMark(later), rect, 1, kWhole)) << "missing";
    const QString fifo = folder.path() + u"/pipe.png"_s;
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a reader
    // that did not check the file's type could hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(scene->markPicture(imageMark(fifo), rect, 1, kWhole)) << "a pipe is never read";
    EXPECT_FALSE(scene->markPicture(imageMark(folder.file(u"text.png"_s, "text")), rect, 1, kWhole));
    StudioMark noPath = imageMark(QString());
    // Leaves the mark without a path at all, which is a different state from holding an empty one.
    noPath.imagePath.reset();
    EXPECT_FALSE(scene->markPicture(noPath, rect, 1, kWhole));
    const QString there = write(u"there.png"_s, {10, 10}, Qt::red);
    // The file is readable; the rectangle alone is the reason that nothing is drawn.
    EXPECT_FALSE(scene->markPicture(imageMark(there), QRectF(0, 0, 1, 100), 1, kWhole)) << "1 pixel wide";
    // The same path that failed at the start of the test. If the cache remembered failures, the
    // mark would stay missing after its file arrived.
    write(u"later.png"_s, {10, 10}, Qt::blue);
    EXPECT_TRUE(scene->markPicture(imageMark(later), rect, 1, kWhole)) << "added later";
}

TEST_F(ImageMark, AChangedFileIsReadAgain)
{
    StudioRender::StudioPictureCache cache;
    const QString path = write(u"mark.png"_s, {10, 10}, Qt::red);
    const std::optional<QImage> first = cache.picture(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.picture(path)->cacheKey(), first->cacheKey()) << "read once";
    write(u"mark.png"_s, {12, 10}, Qt::blue);
    const std::optional<QImage> second = cache.picture(path);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixel(0, 0), qRgb(0, 0, 255));
    // The new picture took the place of the old one under the same path; keeping both would count
    // stale pixels against the budget.
    EXPECT_EQ(cache.count(), 1);
    QFile::remove(path);
    EXPECT_FALSE(cache.picture(path));
    EXPECT_EQ(cache.count(), 0);
    // Asking for a removed file also gives up its entry and the bytes counted for it.
    EXPECT_EQ(cache.bytes(), 0);
}

TEST_F(ImageMark, TheLeastRecentlyUsedPicturesGoPastTheBudget)
{
    // Room for two pictures of 100 × 100 (40 000 bytes each).
    StudioRender::StudioPictureCache cache(100'000);
    const QString a = write(u"a.png"_s, {100, 100}, Qt::red);
    const QString b = write(u"b.png"_s, {100, 100}, Qt::green);
    const QString c = write(u"c.png"_s, {100, 100}, Qt::blue);
    // Only the numbers are kept, not the images, so the test itself holds no pixels alive.
    const qint64 keyA = cache.picture(a)->cacheKey();
    const qint64 keyB = cache.picture(b)->cacheKey();
    // This hit makes b the one unused for longest. Without it, a would be the one to go when c
    // arrives.
    EXPECT_EQ(cache.picture(a)->cacheKey(), keyA) << "a used again";
    // A third picture would bring the total to 120 000 bytes, over the budget of 100 000.
    cache.picture(c);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_LE(cache.bytes(), 100'000);
    // Has to come before b is asked for: reading b again needs room, and a, last used before c,
    // would be dropped for it.
    EXPECT_EQ(cache.picture(a)->cacheKey(), keyA) << "kept";
    EXPECT_NE(cache.picture(b)->cacheKey(), keyB) << "b went first and is read again";
    // A picture larger than the whole budget is answered but not kept.
    const QString huge = write(u"huge.png"_s, {200, 200}, Qt::gray);
    // 200 × 200 pixels of 4 bytes are 160 000.
    EXPECT_TRUE(cache.picture(huge));
    EXPECT_LE(cache.bytes(), 100'000);
}

TEST(MarkMotion, PopSlideFadeAndNone)
{
    const auto scene = fullHdScene();
    // The pixels are never set, because only the rectangle and the opacity are compared.
    const StudioPicture still{QImage(100, 50, QImage::Format_ARGB32_Premultiplied), QRectF(200, 100, 100, 50), 1};
    using Motion = StudioMark::Motion;
    // Progress p is clamped to 0 to 1 and eased by 6p⁵ − 15p⁴ + 10p³, which is 0.5 at p = 0.5,
    // hence the plain halves in the halfway rows. Pop scales about the centre: at 80 % a width of
    // 100 becomes 80 and x moves from 200 to 210. Slide moves only y: half of 30 is still to go at
    // 115.
    const struct {
        const char* what;
        Motion motion;
        double progress;
        QRectF rect;
        double opacity;
    } cases[] = {
        {"none at the start", Motion::none, 0, {200, 100, 100, 50}, 1},
        {"fade at the start", Motion::fade, 0, {200, 100, 100, 50}, 0},
        {"fade halfway", Motion::fade, 0.5, {200, 100, 100, 50}, 0.5},
        {"fade beyond the end", Motion::fade, 1.5, {200, 100, 100, 50}, 1},
        {"pop at the start: 60 %", Motion::pop, 0, {220, 110, 60, 30}, 0},
        {"pop halfway: 80 %", Motion::pop, 0.5, {210, 105, 80, 40}, 0.5},
        {"pop done", Motion::pop, 1, {200, 100, 100, 50}, 1},
        {"slide from 30 units below", Motion::slide, 0, {200, 130, 100, 50}, 0},
        {"slide halfway", Motion::slide, 0.5, {200, 115, 100, 50}, 0.5},
        {"slide done", Motion::slide, 1, {200, 100, 100, 50}, 1},
    };
    for (const auto& each : cases) {
        const StudioPicture moved = scene->applyMotion(still, each.motion, each.progress);
        EXPECT_NEAR(moved.rect.x(), each.rect.x(), 1e-9) << each.what;
        EXPECT_NEAR(moved.rect.y(), each.rect.y(), 1e-9) << each.what;
        EXPECT_NEAR(moved.rect.width(), each.rect.width(), 1e-9) << each.what;
        EXPECT_NEAR(moved.rect.height(), each.rect.height(), 1e-9) << each.what;
        EXPECT_NEAR(moved.opacity, each.opacity, 1e-9) << each.what;
    }
    // The ease is smootherstep: a quarter of the way is 10.4 % faded in.
    EXPECT_NEAR(scene->applyMotion(still, Motion::fade, 0.25).opacity, 0.103515625, 1e-9);
}

class CameraBubblePicture : public testing::Test {
protected:
    // The size is a share of the canvas's shorter side. The output size of 180 fixes that side, so
    // the default of 0.24 gives a bubble of 43.2 pixels.
    static StudioStyle bubbleStyle(CameraSpot spot, StudioStyle::CameraShape shape, double size = 0.24)
    {
        StudioStyle style = test::plainStyle();
        style.cameraSpot = spot;
        style.cameraShape = shape;
        style.cameraSize = size;
        style.outputSize = 180;
        return style;
    }
};

TEST_F(CameraBubblePicture, ItSitsAgainstTheCanvasEdgesAtItsSpot)
{
    // 320 × 180: m = 180, side D = 43.2, margin k = 6.3.
    const double d = 43.2;
    const double k = 6.3;
    // The corners are measured on the whole canvas: bottomRight is (320 − 43.2 − 6.3, 180 − 43.2 −
    // 6.3) = (270.5, 130.5), and the middle spots centre the bubble without using the margin on
    // that axis.
    const struct {
        CameraSpot spot;
        QPointF corner;
    } cases[] = {
        {CameraSpot::topLeft, {k, k}},
        {CameraSpot::top, {(320 - d) / 2, k}},
        {CameraSpot::topRight, {320 - d - k, k}},
        {CameraSpot::left, {k, (180 - d) / 2}},
        {CameraSpot::right, {320 - d - k, (180 - d) / 2}},
        {CameraSpot::bottomLeft, {k, 180 - d - k}},
        {CameraSpot::bottom, {(320 - d) / 2, 180 - d - k}},
        {CameraSpot::bottomRight, {320 - d - k, 180 - d - k}},
    };
    for (const auto& each : cases) {
        StudioStyle style = bubbleStyle(each.spot, StudioStyle::CameraShape::circle);
        style.padding = 0.2;  // the padding does not move it
        const auto scene = test::sceneOf(style, std::nullopt, {320, 180});
        const QRectF rect = scene->bubbleRect();
        EXPECT_NEAR(rect.x(), each.corner.x(), 1e-9) << each.spot.rawValue().toStdString();
        EXPECT_NEAR(rect.y(), each.corner.y(), 1e-9) << each.spot.rawValue().toStdString();
        EXPECT_NEAR(rect.width(), d, 1e-9);
        EXPECT_NEAR(rect.height(), d, 1e-9);
    }
}

TEST_F(CameraBubblePicture, NeverBelow24PixelsAndSquareWithCornersOfItsShape)
{
    const struct {
        StudioStyle::CameraShape shape;
        // The corner radius as a share of the side; one half turns the square into a circle.
        double share;
    } cases[] = {{StudioStyle::CameraShape::circle, 0.5},
                 {StudioStyle::CameraShape::rounded, 0.2},
                 {StudioStyle::CameraShape::square, 0.04}};
    for (const auto& each : cases) {
        // 0.01 × 180 would be 1.8 pixels, so the lower limit decides. The radius follows the
        // raised side: 12, 4.8 and 0.96.
        const auto tiny = test::sceneOf(bubbleStyle(CameraSpot::topLeft, each.shape, 0.01), std::nullopt, {320, 180});
        EXPECT_EQ(tiny->bubbleRect().size(), QSizeF(24, 24));
        EXPECT_NEAR(tiny->bubbleRadius(), 24 * each.share, 1e-9);
    }
    // A square bubble of 100 pixels has corners of 4: its very corner
    // pixel is outside, three pixels in is inside.
    StudioStyle style = bubbleStyle(CameraSpot::topLeft, StudioStyle::CameraShape::square, 100.0 / 180);
    style.cameraMirror = false;
    const auto scene = test::sceneOf(style, std::nullopt, {320, 180});
    const QRectF rect = scene->bubbleRect();
    const auto bubble = scene->cameraBubble(test::solidFrame({64, 48}, Qt::red));
    ASSERT_TRUE(bubble);
    // The picture is larger than bubbleRect because it carries the shadow too, so canvas positions
    // are taken relative to the picture's own corner.
    const auto colourAt = [&](double x, double y) {
        return bubble->image.pixelColor(int(x - bubble->rect.x()), int(y - bubble->rect.y()));
    };
    EXPECT_EQ(colourAt(rect.x() + 50, rect.y() + 50).rgb(), qRgb(255, 0, 0));
    EXPECT_EQ(colourAt(rect.x() + 3, rect.y() + 3).rgb(), qRgb(255, 0, 0));
    EXPECT_NE(colourAt(rect.x() + 0.2, rect.y() + 0.2).red(), 255) << "the corner is cut";
    // Below the bubble its shadow darkens what lies there.
    EXPECT_GT(colourAt(rect.center().x(), rect.bottom() + 2).alpha(), 20);
}

TEST_F(CameraBubblePicture, MirroringComesBeforeTheSquareCut)
{
    // 300 × 100: the centred square is the middle third, green on its left
    // half and blue on its right.
    QImage frame(300, 100, QImage::Format_ARGB32_Premultiplied);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // frame is used.
        QPainter painter(&frame);
        painter.fillRect(0, 0, 100, 100, Qt::red);
        painter.fillRect(100, 0, 50, 100, Qt::green);
        painter.fillRect(150, 0, 50, 100, Qt::blue);
        painter.fillRect(200, 0, 100, 100, Qt::yellow);
    }
    // Mirroring swaps the halves of the middle third, to blue on the left and green on the right.
    // Red or yellow in either place would mean that the cut was not centred.
    for (const bool mirror : {false, true}) {
        StudioStyle style = bubbleStyle(CameraSpot::topLeft, StudioStyle::CameraShape::square, 100.0 / 180);
        style.cameraMirror = mirror;
        const auto scene = test::sceneOf(style, std::nullopt, {320, 180});
        const auto bubble = scene->cameraBubble(frame);
        ASSERT_TRUE(bubble);
        const QRectF rect = scene->bubbleRect();
        const auto colourAt = [&](double x, double y) {
            return bubble->image.pixel(int(x - bubble->rect.x()), int(y - bubble->rect.y()));
        };
        // 20 pixels in from the side is clear of the corner and, in a bubble 100 wide, well away
        // from the colour change at 50.
        const QRgb left = colourAt(rect.x() + 20, rect.center().y());
        const QRgb right = colourAt(rect.right() - 20, rect.center().y());
        EXPECT_EQ(left, mirror ? qRgb(0, 0, 255) : qRgb(0, 255, 0)) << mirror;
        EXPECT_EQ(right, mirror ? qRgb(0, 255, 0) : qRgb(0, 0, 255)) << mirror;
    }
    const auto scene = test::sceneOf(bubbleStyle(CameraSpot::topLeft, StudioStyle::CameraShape::circle), std::nullopt,
                                     {320, 180});
    // A null camera frame gives no bubble, not even an empty one with a shadow.
    EXPECT_FALSE(scene->cameraBubble(QImage()));
}

TEST(OverlayPicture, BlurMarksAreNoPicture)
{
    const auto scene = fullHdScene();
    // A blur changes the video beneath it, so there is no separate picture to hand out, even
    // though the mark and its rectangle are valid.
    const StudioMark blur = test::markOf(StudioMark::Kind::blur, QRectF(0, 0, 0.5, 0.5));
    EXPECT_FALSE(scene->markPicture(blur, QRectF(0, 0, 500, 500), 1, kWhole));
}

TEST(OverlayPicture, OpacityMultipliesBelowOne)
{
    const StudioPicture picture{QImage(4, 4, QImage::Format_ARGB32_Premultiplied), QRectF(0, 0, 4, 4), 0.5};
    EXPECT_EQ(StudioRender::withOpacity(picture, 0.5).opacity, 0.25);
    // So close to one, the factor counts as one and the opacity stays exactly 0.5 instead of
    // becoming 0.49975.
    EXPECT_EQ(StudioRender::withOpacity(picture, 0.9995).opacity, 0.5);
    // A negative factor is held at 0; multiplied as it stands it would give −1.
    EXPECT_EQ(StudioRender::withOpacity(picture, -2).opacity, 0);
}

} // namespace
} // namespace tarnwick
