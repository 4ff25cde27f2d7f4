/*
 * Renders small frames built in memory and checks the bytes of the resulting images: A/B
 * comparisons, channel views, exposure and gamma, display transforms, and frames without usable
 * pixels. Each test fills float RGBA pixels, chooses a Settings, renders and reads pixels back as
 * four bytes. Many tests use the linear transform, under which a value shows as itself times 255,
 * so the expected byte can be worked out by hand; those that concern the sRGB curve keep the
 * default settings. The last test reuses one renderer over shared frames and compares it with new
 * renderers.
 */
#include "media/player/FrameRenderer.h"

#include "media/images/TransferCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using Compare = SequencePlayer::Compare;
using ChannelView = SequencePlayer::ChannelView;
using DisplayTransform = SequencePlayer::DisplayTransform;
using Settings = FrameRenderer::Settings;

// Repeats one RGBA value over the whole frame, four floats per pixel, so a test may read whichever
// pixel it likes; a size of zero gives an empty buffer.
Frame solid(int width, int height, std::array<float, 4> rgba)
{
    std::vector<float> pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    return Frame(width, height, std::move(pixels), QUrl(), 0);
}

Settings linear()
{
    Settings settings;
    settings.transform = DisplayTransform::linear;
    return settings;
}

// Red, green, blue and the fourth byte at a pixel.
std::array<int, 4> at(const QImage& image, int x, int y)
{
    // Four bytes per pixel holds for the RGBX8888 images the renderer returns; the row is fetched
    // by constScanLine because rows may be padded. The coordinates must lie inside the image.
    const uchar* p = image.constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Enough for grey pixels, whose three colour bytes are equal.
int red(const QImage& image, int x, int y)
{
    return at(image, x, y)[0];
}

// 8-bit linear display value of a value, as the linear transform shows it.
int byteOf(double value)
{
    // lround takes halves away from zero, so 0.5 gives 127.5 and then 128.
    return int(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// GoogleTest builds a new fixture for each test, so a renderer's state can carry over between
// renders of one test but not from one test to the next.
class FrameRendererTest : public testing::Test {
protected:
    QImage render(const Frame& a, const Frame* b, const Settings& settings) const
    {
        const std::optional<QImage> image = renderer.render(a, b, settings);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return an image; a failed render yields a null one.
        EXPECT_TRUE(image.has_value());
        return image.value_or(QImage());
    }
    FrameRenderer renderer;
};

// A shows left of the edge and B from the edge on, so a share of 0.25 over 1000 columns makes
// column 250 the first of B.
TEST_F(FrameRendererTest, WipePutsTheEdgeAtItsShareOfTheWidth)
{
    const Frame a = solid(1000, 4, {0.5F, 0.5F, 0.5F, 1});
    const Frame b = solid(1000, 4, {0.25F, 0.25F, 0.25F, 1});
    struct Case {
        double wipe;
        int firstB;  // the first column showing B
    };
    // The shares -2 and 7 lie outside 0…1 and must act like 0 (B alone) and 1 (A alone).
    for (const Case& c : {Case{0, 0}, Case{1, 1000}, Case{0.25, 250}, Case{0.5, 500}, Case{-2, 0}, Case{7, 1000}}) {
        SCOPED_TRACE(c.wipe);
        Settings settings = linear();
        settings.compare = Compare::wipe;
        settings.wipe = c.wipe;
        const QImage image = render(a, &b, settings);
        // Columns 249 to 251 and 499 to 500 bracket the two inner edges, so an edge off by one
        // column fails.
        for (int x : {0, 249, 250, 251, 499, 500, 999})
            for (int y : {0, 3})
                EXPECT_EQ(red(image, x, y), x < c.firstB ? 128 : 64) << x << "," << y;
    }
}

// The output keeps A's size. Where the smaller B has no pixel, the wipe shows black, while overlay
// and difference fall back to A's 128.
TEST_F(FrameRendererTest, BOfAnotherSizeIsLaidFromTheTopLeftOnTheAFramesSize)
{
    const Frame a = solid(1000, 4, {0.5F, 0.5F, 0.5F, 1});
    const Frame smaller = solid(600, 2, {0.25F, 0.25F, 0.25F, 1});
    const Frame larger = solid(1500, 9, {0.25F, 0.25F, 0.25F, 1});
    Settings settings = linear();
    settings.wipe = 0.25;
    struct Case {
        Compare compare;
        int insideB;   // at (400, 1)
        int outsideB;  // at (700, 3), where the smaller B holds no pixel
    };
    // With the wipe edge at column 250, columns 400 and 700 are both on B's side. Inside B, the
    // overlay of 0.5 and 0.25 is 0.375, byte 96, and their difference is 0.25, byte 64.
    for (const Case& c : {Case{Compare::wipe, 64, 0}, Case{Compare::overlay, 96, 128},
                          Case{Compare::difference, 64, 128}}) {
        SCOPED_TRACE(SequencePlayer::rawValue(c.compare).toStdString());
        settings.compare = c.compare;
        const QImage small = render(a, &smaller, settings);
        EXPECT_EQ(small.size(), QSize(1000, 4));
        EXPECT_EQ(red(small, 400, 1), c.insideB);
        EXPECT_EQ(red(small, 700, 3), c.outsideB);
        // Column 400 is within the smaller B's width, but row 3 is below its two rows, so height
        // has to be checked as well as width.
        EXPECT_EQ(red(small, 400, 3), c.outsideB);
        const QImage large = render(a, &larger, settings);
        EXPECT_EQ(large.size(), QSize(1000, 4));
        EXPECT_EQ(red(large, 999, 3), c.insideB);
    }
}

// A null B must give the very same image under each comparison, the wipe included, whose B side
// would otherwise be black.
TEST_F(FrameRendererTest, ComparingWithoutABFrameShowsAAlone)
{
    const Frame a = solid(8, 2, {0.5F, 0.25F, 0.125F, 1});
    const QImage alone = render(a, nullptr, linear());
    for (Compare compare : SequencePlayer::allCompares()) {
        Settings settings = linear();
        settings.compare = compare;
        EXPECT_EQ(render(a, nullptr, settings), alone) << SequencePlayer::rawValue(compare).toStdString();
    }
    // And with B but the comparison off.
    const Frame b = solid(8, 2, {1, 1, 1, 1});
    // B is white here, so any trace of it would brighten the picture.
    EXPECT_EQ(render(a, &b, linear()), alone);
    EXPECT_EQ(at(alone, 3, 1), (std::array<int, 4>{128, 64, 32, 255}));
}

// Difference is absolute, so swapping A and B changes nothing, and it is taken before values are
// limited to 0…1: 3.0 and 2.75 give 0.25, whereas limiting them first would give 0. Overlay is the
// mean of the two.
TEST_F(FrameRendererTest, DifferenceAndOverlayCombineTheTwoFrames)
{
    struct Case {
        const char* name;
        Compare compare;
        float a;
        float b;
        double expected;
    };
    const Case cases[] = {
        {"identical difference", Compare::difference, 0.6F, 0.6F, 0},
        {"difference", Compare::difference, 0.75F, 0.25F, 0.5},
        {"difference the other way", Compare::difference, 0.25F, 0.75F, 0.5},
        {"difference above one", Compare::difference, 3.0F, 2.75F, 0.25},
        {"identical overlay", Compare::overlay, 0.6F, 0.6F, 0.6},
        {"overlay at half", Compare::overlay, 0.75F, 0.25F, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame a = solid(5, 3, {c.a, c.a, c.a, 1});
        const Frame b = solid(5, 3, {c.b, c.b, c.b, 1});
        Settings settings = linear();
        settings.compare = c.compare;
        const QImage image = render(a, &b, settings);
        EXPECT_NEAR(red(image, 4, 2), byteOf(c.expected), 1);
        // Averaging a value with itself must not shift it, so this comparison is exact, without
        // the tolerance of one byte.
        if (c.a == c.b && c.compare == Compare::overlay) {
            EXPECT_EQ(image, render(a, nullptr, linear()));
        }
    }
}

// Alpha does not scale the colours: blue 0.75 with alpha 0 still shows as 0.75. Luminance weighs
// red, green and blue by 0.2126, 0.7152 and 0.0722, which add up to 1, so white keeps its level.
TEST_F(FrameRendererTest, ChannelViewsShowOneWeightedChannelAsGrey)
{
    struct Case {
        ChannelView channel;
        std::array<float, 4> pixel;
        double expected;
    };
    const Case cases[] = {
        {ChannelView::alpha, {0.2F, 0.3F, 0.4F, 1}, 1},
        {ChannelView::alpha, {0.2F, 0.3F, 0.4F, 0.5F}, 0.5},
        {ChannelView::luminance, {0, 1, 0, 1}, 0.7152},
        {ChannelView::luminance, {1, 0, 0, 1}, 0.2126},
        {ChannelView::luminance, {0, 0, 1, 1}, 0.0722},
        {ChannelView::red, {0.25F, 0.5F, 0.75F, 1}, 0.25},
        {ChannelView::green, {0.25F, 0.5F, 0.75F, 1}, 0.5},
        {ChannelView::blue, {0.25F, 0.5F, 0.75F, 0}, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SequencePlayer::rawValue(c.channel).toStdString() + " " + std::to_string(c.expected));
        Settings settings = linear();
        settings.channel = c.channel;
        const QImage image = render(solid(3, 2, c.pixel), nullptr, settings);
        const std::array<int, 4> shown = at(image, 2, 1);
        EXPECT_NEAR(shown[0], byteOf(c.expected), 1);
        EXPECT_EQ(shown[1], shown[0]);
        EXPECT_EQ(shown[2], shown[0]);
    }
    // Before the display transform: green's luminance encoded once.
    Settings settings;
    settings.channel = ChannelView::luminance;
    // Weighting first and encoding after gives about 220; encoding green first and weighting the
    // result would give 182.
    EXPECT_NEAR(red(render(solid(1, 1, {0, 1, 0, 1}), nullptr, settings), 0, 0), SequencePlayer::srgb8(0.7152F), 1);
    settings.channel = ChannelView::alpha;
    // The colours are black, so the white shown can only come from the alpha value.
    EXPECT_EQ(at(render(solid(1, 1, {0, 0, 0, 1}), nullptr, settings), 0, 0), (std::array<int, 4>{255, 255, 255, 255}));
}

// Exposure multiplies by two to its power, then gamma raises the result to 1/gamma. For 0.125 at
// exposure 1 and gamma 2 that is 0.25 and then 0.5; the other order would give about 0.71. Values
// above one must survive until exposure has acted, as 1.6 halved to 0.8 shows.
TEST_F(FrameRendererTest, ExposureAndGammaApplyInThatOrder)
{
    struct Case {
        const char* name;
        double exposure;
        double gamma;
        float value;
        double expected;
    };
    const Case cases[] = {
        {"exposure +1 doubles", 1, 1, 0.2F, 0.4},
        {"exposure -1 halves a value above one", -1, 1, 1.6F, 0.8},
        {"exposure +2", 2, 1, 0.1F, 0.4},
        {"gamma 2.2", 0, 2.2, 0.2F, std::pow(0.2, 1 / 2.2)},
        {"gamma 0.5", 0, 0.5, 0.5F, 0.25},
        {"exposure before gamma", 1, 2, 0.125F, 0.5},
        {"negative stays below zero", 0, 2.2, -0.5F, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings = linear();
        settings.exposure = c.exposure;
        settings.gamma = c.gamma;
        EXPECT_NEAR(red(render(solid(2, 2, {c.value, c.value, c.value, 1}), nullptr, settings), 1, 1),
                    byteOf(c.expected), 1);
    }
}

// The match is exact: a level decoded to linear and encoded again by the renderer must come back
// as the same byte, or 8-bit pictures would change merely by being shown.
TEST_F(FrameRendererTest, NeutralSettingsShowTheValuesThroughTheTransformAlone)
{
    // Every 8-bit sRGB level and values outside 0…1.
    std::vector<float> pixels;
    std::vector<float> values;
    for (int level = 0; level < 256; ++level)
        values.push_back(TransferCurves::srgbDecode(float(level) / 255.0F));
    for (float extra : {-1.0F, -0.001F, 1.5F, 1e6F, std::numeric_limits<float>::infinity()})
        values.push_back(extra);
    for (float v : values)
        pixels.insert(pixels.end(), {v, v, v, 0.0F});
    const Frame frame(int(values.size()), 1, pixels, QUrl(), 0);
    const QImage image = render(frame, nullptr, Settings{});
    for (std::size_t x = 0; x < values.size(); ++x) {
        // The first 256 columns hold the levels in order, so the column number is the expected
        // byte; the extra values after them follow srgb8, which limits them to 0 or 255.
        const int expected = x < 256 ? int(x) : SequencePlayer::srgb8(values[x]);
        const std::array<int, 4> shown = at(image, int(x), 0);
        EXPECT_EQ(shown[0], expected) << values[x];
        EXPECT_EQ(shown[3], 255);  // opaque whatever the frame's alpha
    }
}

TEST_F(FrameRendererTest, ThreeTransformsGiveThreeBitmapsAndLinearIsDarker)
{
    const Frame grey = solid(4, 4, {0.18F, 0.18F, 0.18F, 1});
    QList<QImage> images;
    for (DisplayTransform transform : SequencePlayer::allTransforms()) {
        Settings settings;
        settings.transform = transform;
        images.append(render(grey, nullptr, settings));
    }
    // The indices rely on the order of allTransforms: sRGB first, Rec. 709 second, linear third.
    // Linear shows 0.18 as 45.9, rounded to 46, against 118 under sRGB.
    EXPECT_NEAR(red(images[0], 0, 0), 118, 1);
    EXPECT_NEAR(red(images[1], 0, 0), std::lround(TransferCurves::rec709Encode(0.18F) * 255), 1);
    EXPECT_NEAR(red(images[2], 0, 0), 46, 1);
    EXPECT_LT(red(images[2], 0, 0), red(images[0], 0, 0));
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    for (const QImage& image : images)
        EXPECT_EQ(image.format(), QImage::Format_RGBX8888);
    // Each image must carry the colour space its bytes were encoded for, since whatever draws it
    // can only interpret them by that tag.
    EXPECT_EQ(images[0].colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(images[2].colorSpace(), QColorSpace(QColorSpace::SRgbLinear));
    EXPECT_TRUE(images[1].colorSpace().isValid());
    EXPECT_NE(images[1].colorSpace(), images[0].colorSpace());
    EXPECT_NE(images[1].colorSpace(), images[2].colorSpace());
}

// A frame counts as having pixels only if its buffer fits its size: 4 by 4 needs 64 floats and
// gets 8, and 2 by 2 needs 16 and gets 3.
TEST_F(FrameRendererTest, FrameWithoutPixelsRendersNothing)
{
    EXPECT_FALSE(renderer.render(Frame(0, 0, {}, QUrl(), 0), nullptr, Settings{}));
    EXPECT_FALSE(renderer.render(Frame(4, 4, std::vector<float>(8), QUrl(), 0), nullptr, Settings{}));
    // A broken B frame is no B frame.
    const Frame a = solid(2, 2, {0.5F, 0.5F, 0.5F, 1});
    const Frame broken(2, 2, std::vector<float>(3), QUrl(), 0);
    Settings settings = linear();
    settings.compare = Compare::difference;
    EXPECT_EQ(render(a, &broken, settings), render(a, nullptr, linear()));
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

// A frame of many values, each pixel its own.
FramePtr gradient(int width, int height, float scale)
{
    // Red follows the column, green the row and blue their sum, so mixed-up pixels or channels
    // show. A scale of 2 takes values above one, which a lowered exposure brings back into range.
    std::vector<float> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(), {scale * float(x) / float(width), scale * float(y) / float(height),
                                         scale * float(x + y) / float(width + height), 1});
    return std::make_shared<const Frame>(width, height, std::move(pixels), QUrl(), 0);
}

// Both frames have the same size, so a renderer that recognised a kept frame by size alone would
// show the wrong picture at the switch from first to second.
TEST_F(FrameRendererTest, ASharedFrameRenderedAgainAndAgainMatchesEveryFreshRender)
{
    const FramePtr first = gradient(97, 31, 2);
    const FramePtr second = gradient(97, 31, 0.5F);
    struct Step {
        const FramePtr* frame;
        double exposure;
        double gamma;
        ChannelView channel;
    };
    // The same frame again (its halves kept from the second render on),
    // another frame of the same size, the first again, another view.
    const Step steps[] = {
        {&first, 0, 1, ChannelView::rgb},    {&first, 0.5, 2.2, ChannelView::rgb},
        {&first, -1.5, 1, ChannelView::rgb}, {&first, 0.5, 2.2, ChannelView::rgb},
        {&second, 0.5, 2.2, ChannelView::rgb}, {&second, 1, 1, ChannelView::rgb},
        {&first, 1, 1, ChannelView::rgb},    {&first, 1, 1, ChannelView::green},
        {&first, 1, 1, ChannelView::rgb},
    };
    for (const Step& step : steps) {
        Settings settings;
        settings.exposure = step.exposure;
        settings.gamma = step.gamma;
        settings.channel = step.channel;
        SCOPED_TRACE(step.exposure);
        const std::optional<QImage> shared = renderer.render(*step.frame, nullptr, settings);
        // A new renderer has nothing kept from earlier steps, which makes its image the reference;
        // the match must be exact.
        const std::optional<QImage> expected = FrameRenderer().render(**step.frame, nullptr, settings);
        // Fatal, because the next line dereferences both results.
        ASSERT_TRUE(shared && expected);
        EXPECT_EQ(*shared, *expected);
    }
    // A null frame renders nothing, even though this renderer has just shown others.
    EXPECT_FALSE(renderer.render(FramePtr(), nullptr, Settings{}));
}

} // namespace
} // namespace tarnwick
