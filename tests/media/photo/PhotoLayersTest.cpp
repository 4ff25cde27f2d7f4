/*
 * Checks what layers, masks and selections turn into as pixels. Most tests build a PhotoEdit over
 * a flat coloured picture, send it through render by way of rendered() and look at single pixels
 * chosen where a right and a wrong result differ. Text, shapes, selection masks and subject masks
 * are also drawn on their own, without an edit. Pictures and masks are named by id and looked up
 * in PhotoAssets, so several tests use an id that was never inserted to show what happens when the
 * lookup fails.
 */
#include "media/photo/PhotoLayers.h"

#include "media/photo/PhotoPixels.h"
#include "media/photo/PhotoRenderer.h"

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::PhotoRenderer {
namespace {

// The default canvas of 300 × 300 puts its centre at (150, 150), where many of the checks look.
QImage flat(QColor colour, int width = 300, int height = 300)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

PhotoLayer shapeLayer(std::uint32_t fill, PhotoPoint center, PhotoSize size)
{
    PhotoLayer layer;
    layer.id = QUuid::createUuid();
    PhotoLayer::ShapeStyle style;
    style.fillHex = fill;
    layer.kind = style;
    layer.center = center;
    layer.size = size;
    return layer;
}

QImage rendered(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets = {})
{
    const std::optional<QImage> out = render(edit, source, assets, std::nullopt, false);
    // A fatal assertion cannot be used in a function that returns a value, so a failed render is
    // reported here and the test goes on with an empty image.
    EXPECT_TRUE(out);
    return out.value_or(QImage());
}

// The tolerance applies to each channel separately, alpha included, so a colour that is right but
// see-through fails as well.
void expectColour(QColor actual, QColor expected, int tolerance, const char* label)
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << label;
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << label;
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << label;
    EXPECT_NEAR(actual.alpha(), expected.alpha(), tolerance) << label;
}

// The columns holding any ink of a picture drawn on transparency.
int inkWidth(const QImage& image)
{
    // Both bounds start past the opposite edge. If no pixel counts as ink they stay crossed, and
    // the width comes out as 0.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Faint pixels at the smoothed edges of letters are left out, as they would make the
            // width waver.
            if (qAlpha(image.pixel(x, y)) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Both columns belong to the ink: 10 to 19 is a width of 10.
    return right < left ? 0 : right - left + 1;
}

// An image without any pixels passes too, so it has to be established separately that there is an
// image.
bool transparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

TEST(PhotoLayersTest, HiddenAndFullyTransparentLayersAddNothingAndOpacityAboveOneIsOpaque)
{
    const QImage grey = flat(QColor(128, 128, 128));
    PhotoLayer red = shapeLayer(0xFF0000, {150, 150}, {100, 100});
    const struct {
        const char* label;
        double opacity;
        bool visible;
        QColor expected;
    } cases[] = {{"opacity 0", 0, true, QColor(128, 128, 128)},
                 {"hidden", 1, false, QColor(128, 128, 128)},
                 {"opaque", 1, true, Qt::red},
                 {"opacity 1.5", 1.5, true, Qt::red}};
    for (const auto& each : cases) {
        PhotoEdit edit;
        red.opacity = each.opacity;
        red.visible = each.visible;
        edit.layers = {red};
        expectColour(rendered(edit, grey).pixelColor(150, 150), each.expected, 1, each.label);
    }
    // The loop left the layer with the values of its last case, so both are set again. Only the
    // direction of the mix is checked, red up and green down, which holds whether the blending is
    // done on linear or on encoded values.
    red.opacity = 0.5;
    red.visible = true;
    PhotoEdit half;
    half.layers = {red};
    const QColor mixed = rendered(half, grey).pixelColor(150, 150);
    EXPECT_GT(mixed.red(), 128);
    EXPECT_LT(mixed.green(), 128);
}

TEST(PhotoLayersTest, LayersStackFirstLowestAndALostPictureIsSkipped)
{
    PhotoAssets assets;
    const QUuid kept = QUuid::createUuid();
    assets.insert(kept, flat(Qt::green, 4, 4));
    PhotoLayer lost;
    lost.id = QUuid::createUuid();
    // This id is never inserted into the assets. The layer covers the whole canvas, so anything
    // drawn in its place would show at (250, 250).
    lost.kind = PhotoLayer::Image{QUuid::createUuid()};
    lost.center = {150, 150};
    lost.size = {300, 300};
    PhotoLayer picture = lost;
    picture.kind = PhotoLayer::Image{kept};
    picture.center = {50, 50};
    picture.size = {100, 100};

    PhotoEdit edit;
    // Red spans 100 to 200 across and blue 125 to 225, so 110 is red alone and 160 lies in both.
    // The picture's box is 0 to 100, filled from only 4 × 4 pixels.
    edit.layers = {shapeLayer(0xFF0000, {150, 150}, {100, 100}), shapeLayer(0x0000FF, {175, 150}, {100, 100}), lost,
                   picture};
    const QImage out = rendered(edit, flat(Qt::white), assets);
    expectColour(out.pixelColor(110, 150), Qt::red, 1, "only the lower layer");
    expectColour(out.pixelColor(160, 150), Qt::blue, 1, "the upper layer over the lower");
    expectColour(out.pixelColor(50, 50), Qt::green, 1, "the picture, stretched to its box");
    expectColour(out.pixelColor(250, 250), Qt::white, 1, "the lost picture drew nothing");
}

TEST(PhotoLayersTest, BlendModesMixWithWhatLiesBelow)
{
    PhotoLayer layer = shapeLayer(0x3366CC, {150, 150}, {300, 300});
    // The colours below are chosen so that the result needs no formula: white leaves a multiplied
    // layer as it is, black does the same for screen, and a colour's difference from itself is
    // black.
    const struct {
        PhotoLayer::Blend blend;
        QColor below;
        QColor expected;
    } cases[] = {
        {PhotoLayer::Blend::multiply, Qt::white, QColor(0x33, 0x66, 0xCC)},
        {PhotoLayer::Blend::screen, Qt::black, QColor(0x33, 0x66, 0xCC)},
        {PhotoLayer::Blend::darken, Qt::white, QColor(0x33, 0x66, 0xCC)},
        {PhotoLayer::Blend::lighten, Qt::white, Qt::white},
        {PhotoLayer::Blend::difference, QColor(0x33, 0x66, 0xCC), Qt::black},
    };
    for (const auto& each : cases) {
        layer.blend = each.blend;
        PhotoEdit edit;
        edit.layers = {layer};
        expectColour(rendered(edit, flat(each.below)).pixelColor(150, 150), each.expected, 2,
                     each.blend.rawValue().toUtf8().constData());
    }
    // Colour takes the layer's hue and keeps the light below; luminosity
    // the other way round.
    layer = shapeLayer(0xFF0000, {150, 150}, {300, 300});
    layer.blend = PhotoLayer::Blend::color;
    PhotoEdit edit;
    edit.layers = {layer};
    // The brightness is compared in linear values, four floats to a pixel, so the pointer below is
    // moved on by 4 * 150 to reach column 150.
    const QImage linearOut = PhotoPixels::toLinear(rendered(edit, flat(QColor(128, 128, 128))));
    const float* p = reinterpret_cast<const float*>(linearOut.constScanLine(150)) + 4 * 150;
    const QImage linearGrey = PhotoPixels::toLinear(flat(QColor(128, 128, 128), 1, 1));
    // The channels of a grey are equal, so the first one stands for its brightness.
    const float grey = reinterpret_cast<const float*>(linearGrey.constScanLine(0))[0];
    EXPECT_GT(p[0], p[1]);
    // The weights add up to 1, so a grey's weighted sum is the grey itself. The layer may shift
    // the channels apart, but this sum has to stay.
    EXPECT_NEAR(0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2], grey, 0.01);
}

TEST(PhotoLayersTest, TextIsFittedToItsBoxAtEveryScale)
{
    PhotoLayer::TextStyle style;
    style.text = u"Harbour"_s;
    style.font = u"DejaVu Sans"_s;
    style.size = 40;
    style.colorHex = 0x000000;
    const QSizeF natural = textSize(style);
    // Width and height give the size of the image. The text is stretched to fill it, so twice the
    // box must give twice the ink.
    const std::optional<QImage> fitted = renderText(style, natural.width(), natural.height(), 1);
    const std::optional<QImage> twice = renderText(style, 2 * natural.width(), 2 * natural.height(), 1);
    // The same box in canvas pixels drawn for a preview at half size.
    const std::optional<QImage> preview = renderText(style, natural.width(), natural.height(), 0.5);
    ASSERT_TRUE(fitted && twice && preview);
    EXPECT_EQ(twice->size(), QSize(int(std::lround(2 * natural.width())), int(std::lround(2 * natural.height()))));
    // The few columns of slack allow for rounding and smoothed edges at both sides.
    EXPECT_NEAR(inkWidth(*twice), 2 * inkWidth(*fitted), 4);
    EXPECT_NEAR(inkWidth(*preview), inkWidth(*fitted), 3) << "the text fills the same share of the box";
    // The comparisons above would also hold between nearly blank images; this makes sure that the
    // word really fills its box.
    EXPECT_GT(inkWidth(*fitted), natural.width() * 0.6);

    EXPECT_DOUBLE_EQ(font(style, 2).pointSizeF(), 80);
    // A font size has to be above zero, so a scale of 0 ends at 1 point and not at 0.
    EXPECT_DOUBLE_EQ(font(style, 0).pointSizeF(), 1);

    // A text layer without words still yields an image of its full box, with nothing drawn on it,
    // and not a missing result.
    style.text.clear();
    const std::optional<QImage> empty = renderText(style, 120, 30, 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), QSize(120, 30));
    EXPECT_TRUE(transparent(*empty));
}

TEST(PhotoLayersTest, ShapesKeepTheirCornersAndOutlinesInsideTheBox)
{
    PhotoLayer::ShapeStyle rounded;
    rounded.fillHex = 0x204080;
    rounded.corner = 50;
    PhotoLayer::ShapeStyle ellipse;
    ellipse.fillHex = 0x204080;
    ellipse.ellipse = true;
    // Radii of 50 across and 20 down on 100 × 40 make the ellipse itself.
    const std::optional<QImage> corners = renderShape(rounded, 100, 40, 1);
    const std::optional<QImage> oval = renderShape(ellipse, 100, 40, 1);
    ASSERT_TRUE(corners && oval);
    // Counts the pixels whose coverage clearly differs. The two outlines are built in different
    // ways, so a small difference in smoothing is allowed, and up to 4 pixels may exceed it.
    int differing = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x)
            differing += std::abs(qAlpha(corners->pixel(x, y)) - qAlpha(oval->pixel(x, y))) > 40;
    }
    EXPECT_LE(differing, 4);
    // The point (1, 1) is cut away by the curve, while (50, 20) is the middle and fully covered.
    EXPECT_EQ(qAlpha(corners->pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(corners->pixel(50, 20)), 255);

    // No fill is set, so the outline is all there is to see and the middle has to stay empty.
    PhotoLayer::ShapeStyle outlined;
    outlined.strokeHex = 0xFF0000;
    outlined.strokeWidth = 10;
    const std::optional<QImage> frame = renderShape(outlined, 100, 40, 1);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixelColor(1, 20), QColor(Qt::red)) << "the outline reaches the edge, not past it";
    EXPECT_EQ(qAlpha(frame->pixel(50, 20)), 0) << "no fill";

    // Neither fill nor outline is a valid style: the result is a transparent image, not a missing
    // one.
    const std::optional<QImage> nothing = renderShape(PhotoLayer::ShapeStyle{}, 60, 30, 1);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(transparent(*nothing));
}

TEST(PhotoLayersTest, ATurnedLayerCoversItsTurnedBox)
{
    PhotoEdit edit;
    PhotoLayer layer = shapeLayer(0x00FF00, {150, 150}, {200, 100});
    // Turned a quarter, the box spans 100 to 200 across and 50 to 250 down. The point (150, 60) is
    // covered only after the turn and (60, 150) only before it, so a rotation that is ignored
    // fails both checks.
    layer.rotation = 90;
    edit.layers = {layer};
    const QImage out = rendered(edit, flat(Qt::black));
    expectColour(out.pixelColor(150, 60), Qt::green, 1, "inside the turned box, 200 high");
    expectColour(out.pixelColor(60, 150), Qt::black, 1, "outside it, the box is 100 wide");
    expectColour(out.pixelColor(105, 240), Qt::green, 1, "near its corner");
}

TEST(PhotoLayersTest, MasksAreStretchedOverTheCanvasAndAHiddenBackgroundIsTransparent)
{
    PhotoAssets assets;
    const QUuid half = QUuid::createUuid();
    // Two pixels are enough: white keeps the left half and black removes the right. The checks
    // stay near the outer edges, away from the middle where stretching may blend the two.
    QImage mask(2, 1, QImage::Format_Grayscale8);
    mask.setPixelColor(0, 0, Qt::white);
    mask.setPixelColor(1, 0, Qt::black);
    assets.insert(half, mask);

    PhotoEdit background;
    background.backgroundMaskID = half;
    const QImage cut = rendered(background, flat(Qt::yellow, 200, 100), assets);
    EXPECT_EQ(cut.pixelColor(10, 50).alpha(), 255);
    EXPECT_EQ(cut.pixelColor(190, 50).alpha(), 0);

    PhotoEdit layerMask;
    PhotoLayer layer = shapeLayer(0xFF0000, {100, 50}, {200, 100});
    layer.maskID = half;
    layerMask.layers = {layer};
    const QImage masked = rendered(layerMask, flat(Qt::white, 200, 100), assets);
    expectColour(masked.pixelColor(10, 50), Qt::red, 1, "kept by the mask");
    expectColour(masked.pixelColor(190, 50), Qt::white, 1, "removed by the mask");

    // The editor's own use: a picture cut out through a mask.
    const QImage cutOut = PhotoRenderer::masked(PhotoPixels::toLinear(flat(Qt::blue, 40, 10)), mask);
    // Four floats to a pixel with alpha last: this reads row 5 at column 5, and the next line
    // column 35, on either side of the middle at 20.
    EXPECT_EQ(reinterpret_cast<const float*>(cutOut.constScanLine(5))[4 * 5 + 3], 1);
    EXPECT_EQ(reinterpret_cast<const float*>(cutOut.constScanLine(5))[4 * 35 + 3], 0);

    PhotoEdit hidden;
    hidden.backgroundVisible = false;
    EXPECT_TRUE(transparent(rendered(hidden, flat(Qt::yellow, 50, 50))));
    PhotoEdit lostMask;
    // A mask that cannot be found is ignored and the background stays whole, whereas a picture
    // layer whose picture is lost draws nothing.
    lostMask.backgroundMaskID = QUuid::createUuid();
    EXPECT_EQ(rendered(lostMask, flat(Qt::yellow, 50, 50)).pixelColor(25, 25), QColor(Qt::yellow));
}

TEST(PhotoLayersTest, SelectionsBecomeGreyMasks)
{
    const PhotoAssets assets;
    // Covers 20 to 60 across and 10 to 30 down, so (40, 20) is its middle and (5, 5) lies outside.
    const PhotoSelection rect{PhotoSelection::Rect{{20, 10, 40, 20}}};
    const std::optional<QImage> inside = rect.maskImage(assets, false, 100, 50);
    // The flag swaps inside and outside. The fractions of the size are cut off, not rounded: 100.9
    // × 50.9 gives 100 × 50.
    const std::optional<QImage> outside = rect.maskImage(assets, true, 100.9, 50.9);
    ASSERT_TRUE(inside && outside);
    EXPECT_EQ(inside->format(), QImage::Format_Grayscale8);
    EXPECT_EQ(outside->size(), QSize(100, 50));
    EXPECT_EQ(qGray(inside->pixel(40, 20)), 255);
    EXPECT_EQ(qGray(inside->pixel(5, 5)), 0);
    EXPECT_EQ(qGray(outside->pixel(40, 20)), 0);
    EXPECT_EQ(qGray(outside->pixel(5, 5)), 255);

    const PhotoSelection two{PhotoSelection::Lasso{{{0, 0}, {50, 50}}}};
    EXPECT_EQ(two.maskImage(assets, false, 100, 50), std::nullopt);
    // Three points count as an outline even on one line. It encloses no area, so the mask exists
    // but is black throughout, unlike the two points above, which give no mask.
    const PhotoSelection line{PhotoSelection::Lasso{{{0, 0}, {25, 25}, {50, 50}}}};
    const std::optional<QImage> black = line.maskImage(assets, false, 100, 50);
    ASSERT_TRUE(black);
    // Joining the values bit by bit gives 0 only if all three pixels are black.
    EXPECT_EQ(black->pixelColor(0, 0).value() | black->pixelColor(25, 25).value() | black->pixelColor(49, 49).value(), 0);
    EXPECT_EQ(rect.maskImage(assets, false, 0, 50), std::nullopt);
    // A selection made of a stored mask depends on the assets, and these are empty, so no mask can
    // be made.
    EXPECT_EQ(PhotoSelection{PhotoSelection::Mask{QUuid::createUuid()}}.maskImage(assets, false, 10, 10), std::nullopt);
}

} // namespace
} // namespace tarnwick::PhotoRenderer

namespace tarnwick::PhotoRenderer {
namespace {

// A masker that finds a subject in the left half, on a mask of its own
// size and colours.
class LeftHalf : public SubjectMasker {
public:
    std::optional<QImage> mask(const QImage&) const override
    {
        QImage found(4, 2, QImage::Format_RGB32);
        found.fill(Qt::black);
        // The painter is a temporary that ends with this statement, so it has let go of the image
        // before that is returned.
        QPainter(&found).fillRect(0, 0, 2, 2, Qt::white);
        return found;
    }
};

TEST(PhotoSubjectTest, TheSubjectMaskIsGreyAtThePhotosSizeAndTheDefaultFindsNone)
{
    const QImage photo = flat(Qt::cyan, 120, 60);
    EXPECT_EQ(subjectMask(photo), std::nullopt);
    // The masker's 4 × 2 colour image has to come back as grey and enlarged to 120 × 60, which
    // puts the border between white and black at column 60.
    const std::optional<QImage> mask = subjectMask(photo, LeftHalf());
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->format(), QImage::Format_Grayscale8);
    EXPECT_EQ(mask->size(), photo.size());
    EXPECT_EQ(qGray(mask->pixel(10, 30)), 255);
    EXPECT_EQ(qGray(mask->pixel(110, 30)), 0);
}

} // namespace
} // namespace tarnwick::PhotoRenderer
