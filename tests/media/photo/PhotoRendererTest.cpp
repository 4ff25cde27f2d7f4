/*
 * Renders small made-up pictures and compares the results with Qt's own transforms, with numbers
 * worked out by hand, or with a second route through the renderer. A picture goes through
 * rendered() for a whole edit, or straight through adjust(), levels() and toneCurve() for single
 * stages. The outcome is judged by near() on 8-bit colours or read through at() as floats. Whole
 * renders give stored colours while the single stages work on linear light, so an expected number
 * belongs to one of these two scales.
 */
#include "media/photo/PhotoRenderer.h"

#include "media/photo/PhotoPixels.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>

using namespace Qt::StringLiterals;

namespace tarnwick::PhotoRenderer {
namespace {

// A picture every pixel of which tells where it came from: a gradient
// from left to right, another from top to bottom, and a red mark in the
// top left corner.
QImage marked(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(40 + 150 * x / width, 40 + 150 * y / height, 90));
    }
    // The unnamed painter is destroyed at the end of this statement, so it has let go of the image
    // before the return. The mark is an eighth of each side, rounded down: 20 × 11 pixels for 160
    // × 90.
    QPainter(&image).fillRect(QRect(0, 0, width / 8, height / 8), QColor(230, 20, 20));
    return image;
}

// Pixels differ by at most `tolerance` in every channel.
::testing::AssertionResult near(const QImage& actual, const QImage& expected, int tolerance)
{
    // Sizes come first because the loop reads both pictures at the coordinates of `actual`. The
    // first pixel out of tolerance ends the comparison. Two null pictures have equal sizes and no
    // pixels, so they count as near.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "sizes " << actual.width() << "x" << actual.height() << " and "
                                             << expected.width() << "x" << expected.height();
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QColor a = actual.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) > tolerance || std::abs(a.green() - b.green()) > tolerance
                || std::abs(a.blue() - b.blue()) > tolerance || std::abs(a.alpha() - b.alpha()) > tolerance)
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << a.name(QColor::HexArgb).toStdString()
                                                     << " for " << b.name(QColor::HexArgb).toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

// Renders without any assets. A render that gives nothing is reported by the expectation and
// passed on as a null image, so the caller's own checks still run and fail on its size.
QImage rendered(const PhotoEdit& edit, const QImage& source, bool sixteenBit = false)
{
    const PhotoAssets assets;
    const std::optional<QImage> out = render(edit, source, assets, std::nullopt, sixteenBit);
    EXPECT_TRUE(out);
    return out.value_or(QImage());
}

// One float pixel of linear light `value` in every colour channel.
QImage linearPixel(float r, float g, float b)
{
    // The format is premultiplied; the alpha of 1 makes the stored floats equal to the plain
    // colour values.
    QImage pixel(1, 1, QImage::Format_RGBA32FPx4);
    auto* p = reinterpret_cast<float*>(pixel.scanLine(0));
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 1;
    return pixel;
}

// Moves on from the row's start by four floats per pixel: at(image, 2) points at the red of the
// third pixel, and [1] from there is its green. The pointer borrows the image's memory, so with a
// temporary image the value must be read before the statement ends.
const float* at(const QImage& image, int x = 0, int y = 0)
{
    return reinterpret_cast<const float*>(image.constScanLine(y)) + 4 * x;
}

TEST(PhotoRendererTest, ADefaultEditRendersThePictureAsItIs)
{
    const QImage source = marked(160, 90);
    EXPECT_TRUE(near(rendered(PhotoEdit{}, source), source, 1));
    EXPECT_EQ(outputSize(PhotoEdit{}, 4000, 3000), QSize(4000, 3000));
}

TEST(PhotoRendererTest, TurnsAndFlipsMoveEveryPixelWhereTheyShould)
{
    const QImage source = marked(160, 90);
    PhotoEdit turn;
    turn.quarterTurns = 1;
    EXPECT_TRUE(near(rendered(turn, source), source.transformed(QTransform().rotate(90)), 1));
    EXPECT_EQ(outputSize(turn, 4000, 3000), QSize(3000, 4000));
    // A clockwise turn takes source pixel (x, y) to (89 − y, x). The 20 × 11 mark therefore lands
    // on columns 79 to 89 and rows 0 to 19, with (85, 5) inside it.
    EXPECT_EQ(rendered(turn, source).pixelColor(85, 5), QColor(230, 20, 20)) << "the mark is now top right";

    // Both flips together make half a turn. It is given as −2 to cover negative counts, and as
    // whole pixels only change places, the tolerance is 0.
    PhotoEdit both;
    both.flipH = true;
    both.flipV = true;
    PhotoEdit half;
    half.quarterTurns = -2;
    EXPECT_TRUE(near(rendered(both, source), rendered(half, source), 0));
    PhotoEdit mirror;
    mirror.flipH = true;
    EXPECT_TRUE(near(rendered(mirror, source), source.mirrored(true, false), 1));
}

TEST(PhotoRendererTest, StraighteningCutsTheLargestUprightRectangleEitherWay)
{
    // The result keeps the picture's proportions, and the height is the tight side. At 5° the
    // scale is 1 / (cos 5° + 4/3 · sin 5°) ≈ 0.899, which gives about 3595.8 × 2696.9; both are
    // cut down to whole pixels. The angle's sign does not change the size.
    for (const double angle : {5.0, -5.0}) {
        PhotoEdit edit;
        edit.straighten = angle;
        EXPECT_EQ(outputSize(edit, 4000, 3000), QSize(3595, 2696)) << angle;
        const QImage straight = rendered(edit, marked(400, 300));
        EXPECT_EQ(straight.size(), QSize(359, 269)) << angle;
        // No corner of the turned picture reaches into the result.
        for (const QPoint corner : {QPoint(0, 0), QPoint(358, 0), QPoint(0, 268), QPoint(358, 268)})
            EXPECT_EQ(straight.pixelColor(corner).alpha(), 255) << angle;
    }
    EXPECT_EQ(straightenedSize(400, 300, 0), QSizeF(400, 300));
}

TEST(PhotoRendererTest, ACropFromTheTopLeftKeepsTheTopLeft)
{
    const QImage source = marked(160, 80);
    PhotoEdit edit;
    edit.crop = PhotoRect{0, 0, 0.5, 0.5};
    const QImage quarter = rendered(edit, source);
    EXPECT_TRUE(near(quarter, source.copy(0, 0, 80, 40), 1));
    // Crops are fractions of the picture. This one starts at (40, 40) and reaches past the right
    // and bottom edges, so 120 × 40 pixels are left.
    edit.crop = PhotoRect{0.25, 0.5, 2, 2};
    EXPECT_EQ(rendered(edit, source).size(), QSize(120, 40)) << "cut to the picture";
}

TEST(PhotoRendererTest, LevelsWithAnEmptyRangeUseOneHundredth)
{
    // Black and white are both 0.2, so the range is taken as 0.01 instead of dividing by zero:
    // 0.205 gives (0.205 − 0.2) / 0.01 = 0.5. Values at or below black become 0, while 0.3 would
    // give 10 and is held at 1.
    const QImage dark = levels(linearPixel(0.1f, 0.2f, 0.205f), 0.2, 1, 0.2);
    EXPECT_EQ(at(dark)[0], 0);
    EXPECT_EQ(at(dark)[1], 0);
    EXPECT_NEAR(at(dark)[2], 0.5, 1e-5);
    EXPECT_EQ(at(levels(linearPixel(0.3f, 0.3f, 0.3f), 0.2, 1, 0.2))[0], 1);
    EXPECT_NEAR(at(levels(linearPixel(0.25f, 0.25f, 0.25f), 0, 2, 1))[0], 0.5, 1e-5) << "gamma 2 is the square root";
}

TEST(PhotoRendererTest, PositiveHighlightsRaiseTheCurveAtThreeQuartersUpToOne)
{
    // At 0.5 the tone 0.75 gains 0.06; at 3 it is held at 1. The 0.25 checked in the loop sits on
    // a curve point that highlights must not move.
    const struct {
        double highlights;
        float expected;
    } cases[] = {{0.5, 0.81f}, {3, 1.0f}};
    for (const auto& each : cases) {
        PhotoEdit edit;
        edit.highlights = each.highlights;
        EXPECT_NEAR(at(adjust(linearPixel(0.75f, 0.75f, 0.75f), edit, 1))[0], each.expected, 1e-5) << each.highlights;
        EXPECT_NEAR(at(adjust(linearPixel(0.5f, 0.25f, 1), edit, 1))[1], 0.25, 1e-5) << "the other points stay";
    }
    PhotoEdit lower;
    lower.highlights = -0.5;
    const float light = at(adjust(linearPixel(0.9f, 0.9f, 0.9f), lower, 1))[0];
    const float dark = at(adjust(linearPixel(0.02f, 0.02f, 0.02f), lower, 1))[0];
    EXPECT_LT(light, 0.9f * 0.8f);
    EXPECT_GT(dark / 0.02f, light / 0.9f) << "light tones are pulled down more than dark ones";
}

TEST(PhotoRendererTest, MonochromeIgnoresHueAndSaturation)
{
    for (const auto& [hue, saturation] : {std::pair{90.0, 0.0}, std::pair{0.0, 0.5}, std::pair{90.0, 0.5}}) {
        PhotoEdit edit;
        edit.monochrome = true;
        edit.hue = hue;
        edit.saturation = saturation;
        const QImage grey = adjust(linearPixel(0.6f, 0.2f, 0.1f), edit, 1);
        const float* p = at(grey);
        EXPECT_NEAR(p[0], p[1], 1e-6) << hue << " " << saturation;
        EXPECT_NEAR(p[1], p[2], 1e-6) << hue << " " << saturation;
    }
    PhotoEdit turned;
    turned.hue = 120;
    const QImage green = adjust(linearPixel(0.6f, 0.1f, 0.1f), turned, 1);
    EXPECT_GT(at(green)[1], at(green)[0]) << "a third of a turn makes red green";
}

TEST(PhotoRendererTest, BlurFollowsTheScaleAndKeepsEdgesFreeOfDarkFringes)
{
    // A flat colour stays flat, up to its edges.
    QImage flat(120, 80, QImage::Format_RGBA8888);
    flat.fill(QColor(200, 150, 100));
    PhotoEdit edit;
    edit.blur = 1;
    EXPECT_TRUE(near(rendered(edit, flat), flat, 1));

    // A dark half beside a light one: the full picture blurred at radius 40
    // and a quarter-size preview at radius 10 show the same profile.
    QImage edge(800, 40, QImage::Format_RGBA8888);
    edge.fill(Qt::white);
    QPainter(&edge).fillRect(0, 0, 400, 40, Qt::black);
    const QImage linear = PhotoPixels::toLinear(edge);
    const QImage full = adjust(linear, edit, 1);
    const auto [preview, scale] = downscaled(linear, 200);
    ASSERT_DOUBLE_EQ(scale, 0.25);
    const QImage small = adjust(preview, edit, scale);
    // Column x of the full picture lies at x / 4 in the preview, and row 20 at row 5. The limits
    // 0.02 and 0.98 prove that these columns are inside the blurred transition; without them two
    // sharp edges would pass as well.
    for (const int x : {360, 380, 400, 420, 440}) {
        EXPECT_NEAR(at(full, x, 20)[0], at(small, x / 4, 5)[0], 0.03) << x;
        EXPECT_GT(at(full, x, 20)[0], 0.02) << x;
        EXPECT_LT(at(full, x, 20)[0], 0.98) << x;
    }
    EXPECT_NEAR(at(full, 799, 20)[0], 1, 1e-3) << "the far edge is not darkened";
}

// A blur spread over bands of rows must give every value of one blur of
// the whole, also at the bands' seams and the picture's edges, and for the
// shapes OpenCV treats apart (one pixel wide or high).
TEST(PhotoRendererTest, BlursSpreadOverThreadsGiveTheValuesOfOneBlur)
{
    const int threads = cv::getNumThreads();
    cv::setNumThreads(8);
    // The fixed seed repeats the same values in each run. The range goes past 0 and 1 so that
    // clamping in one of the blurs would show.
    std::mt19937 random(179);
    std::uniform_real_distribution<float> value(-0.1f, 1.2f);
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(1, 300), cv::Size(300, 1), cv::Size(7, 500),
                                cv::Size(33, 129), cv::Size(1000, 667)}) {
        cv::Mat from(size, CV_32FC4);
        for (int y = 0; y < from.rows; ++y) {
            auto* row = from.ptr<float>(y);
            for (int i = 0; i < from.cols * 4; ++i)
                row[i] = value(random);
        }
        for (const double sigma : {0.4, 3.26, 6.6, 13.0}) {
            cv::Mat whole;
            cv::GaussianBlur(from, whole, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
            cv::Mat banded;
            PhotoPixels::gaussianBlur(from, banded, sigma);
            ASSERT_EQ(banded.size(), size);
            ASSERT_EQ(banded.type(), CV_32FC4);
            for (int y = 0; y < size.height; ++y)
                ASSERT_EQ(std::memcmp(banded.ptr(y), whole.ptr(y), size_t(size.width) * 16), 0)
                    << size.width << "x" << size.height << " sigma " << sigma << " row " << y;
        }
    }
    cv::setNumThreads(threads);
}

// The changes of single pixels are made together row by row; each pixel
// must still see them one after another, in their order, and a picture the
// caller keeps is never written over, also by a blur made in place.
TEST(PhotoRendererTest, ChangesOfPixelsAddUpInTheirOrderAndLeaveTheCallersPicture)
{
    const QImage linear = PhotoPixels::toLinear(marked(64, 48));
    // This must be a deep copy. A plain assignment would share memory with `linear`, and a stray
    // write would then change both and go unseen.
    const QImage kept = linear.copy();
    PhotoEdit edit;
    edit.black = 0.1;
    edit.gamma = 1.4;
    edit.curve = {0, 0.3, 0.5, 0.6, 1};
    const QImage both = adjust(linear, edit, 1);
    EXPECT_EQ(both, toneCurve(levels(linear, 0.1, 1.4, 1), edit.curve));
    EXPECT_NE(both, levels(toneCurve(linear, edit.curve), 0.1, 1.4, 1)) << "the order shows";
    edit.blur = 1;
    const QImage blurred = adjust(linear, edit, 1);
    EXPECT_NE(blurred, both);
    EXPECT_EQ(linear, kept);
}

// Pictures of 8 bits go into light as their 16-bit widening does.
TEST(PhotoRendererTest, LightOfEightBitPicturesIsTheLightOfTheirWidening)
{
    QImage source = marked(40, 30).convertToFormat(QImage::Format_ARGB32);
    source.setPixelColor(3, 4, QColor(10, 200, 30, 77));
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGBA8888}) {
        const QImage picture = source.convertToFormat(format);
        EXPECT_EQ(PhotoPixels::toLinear(picture), PhotoPixels::toLinear(PhotoPixels::wide(picture))) << format;
    }
}

// A large float picture on memory of its own behaves as any picture: it
// is written in place while held alone, and a copy written later leaves it.
TEST(PhotoRendererTest, LargeFloatPicturesAreOrdinaryPictures)
{
    for (const QSize size : {QSize(40, 30), QSize(2000, 1200)}) {
        QImage picture = PhotoPixels::floatPicture(size);
        ASSERT_FALSE(picture.isNull()) << size.width();
        EXPECT_EQ(picture.format(), QImage::Format_RGBA32FPx4);
        EXPECT_EQ(picture.size(), size);
        picture.fill(Qt::black);
        const uchar* const memory = picture.constBits();
        // scanLine() gives a shared image memory of its own before a write. This picture is held
        // only once, so its address must stay the same. The pixel written is the last of the last
        // row, at the far end of the memory.
        reinterpret_cast<float*>(picture.scanLine(size.height() - 1))[4 * (size.width() - 1)] = 0.5f;
        EXPECT_EQ(picture.constBits(), memory) << "written in place";
        QImage copy = picture;
        reinterpret_cast<float*>(copy.scanLine(0))[0] = 1;
        EXPECT_EQ(at(picture)[0], 0);
        EXPECT_EQ(at(copy)[0], 1);
        EXPECT_EQ(at(copy, size.width() - 1, size.height() - 1)[0], 0.5f);
    }
    EXPECT_TRUE(PhotoPixels::floatPicture(QSize(0, 10)).isNull());
    // 2^30 × 2^30 pixels of 16 bytes make 2^64 bytes, which wraps to 0 in 64 bits, so such a size
    // has to give a null picture.
    EXPECT_TRUE(PhotoPixels::floatPicture(QSize(1 << 30, 1 << 30)).isNull());
}

TEST(PhotoRendererTest, TheSavedPictureTakesItsLongSideOnlyWhenThatIsSmaller)
{
    const QImage source = marked(4000, 3000);
    const struct {
        std::optional<std::int64_t> longSide;
        QSize expected;
    } cases[] = {{1600, {1600, 1200}}, {8000, {4000, 3000}}, {0, {4000, 3000}}};
    for (const auto& each : cases) {
        PhotoEdit edit;
        edit.longSide = each.longSide;
        EXPECT_EQ(rendered(edit, source).size(), each.expected) << each.longSide.value_or(-1);
    }
    PhotoEdit smaller;
    smaller.longSide = 100;
    const QImage small = rendered(smaller, marked(400, 200));
    ASSERT_EQ(small.size(), QSize(100, 50));
    // Scaled, not cut: the mark is still in its corner, the gradients span it.
    EXPECT_TRUE(near(small.copy(2, 1, 1, 1), marked(400, 200).copy(8, 4, 1, 1), 2));
    // One pixel of the small picture stands for 4 × 4 of the source: (80, 40) covers columns 320
    // to 323 and rows 160 to 163, and (321, 161) is near their middle.
    EXPECT_TRUE(near(small.copy(80, 40, 1, 1), marked(400, 200).copy(321, 161, 1, 1), 3));
}

TEST(PhotoRendererTest, APreviewLooksLikeTheSavedPictureAtItsSize)
{
    const QImage source = marked(4000, 3000);
    PhotoEdit edit;
    edit.exposure = 0.3;
    edit.saturation = 0.4;
    edit.blur = 0.5;
    PhotoLayer title;
    title.id = QUuid::createUuid();
    title.kind = PhotoLayer::ShapeStyle{false, 0x20A040, std::nullopt, 0, 0};
    // Layers are placed in source pixels. This one spans columns 2400 to 3600 and rows 1600 to
    // 2400, which is 1200 to 1800 and 800 to 1200 in the preview.
    title.center = {3000, 2000};
    title.size = {1200, 800};
    edit.layers = {title};
    const PhotoAssets assets;
    const std::optional<QImage> small = preview(edit, source, assets);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(2000, 1500));
    const QImage full = rendered(edit, source).scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const QPoint point : {QPoint(100, 100), QPoint(1000, 300), QPoint(1500, 1000), QPoint(1900, 1400),
                               QPoint(60, 1200), QPoint(1210, 1000), QPoint(2000 - 1, 500)})
        EXPECT_TRUE(near(small->copy(QRect(point, QSize(1, 1))), full.copy(QRect(point, QSize(1, 1))), 6))
            << point.x() << "," << point.y();
    EXPECT_EQ(preview(PhotoEdit{}, marked(300, 200), assets)->size(), QSize(300, 200)) << "a small source as it is";
}

TEST(PhotoRendererTest, SixteenBitRendersKeepWhatEightBitsCannotHold)
{
    QImage deep(64, 1, QImage::Format_RGBA64);
    // The 64 greys lie within one 8-bit level: 30000 / 257 ≈ 116.7 and 30063 / 257 ≈ 117.0 both
    // round to 117. Passing through 8 bits at any point would make them all the same.
    for (int x = 0; x < 64; ++x)
        deep.setPixelColor(x, 0, QColor::fromRgba64(QRgba64::fromRgba64(30000 + x, 30000 + x, 30000 + x, 65535)));
    const QImage out = rendered(PhotoEdit{}, deep, true);
    ASSERT_EQ(out.format(), QImage::Format_RGBA64);
    for (int x = 0; x < 64; ++x)
        EXPECT_NEAR(out.pixelColor(x, 0).rgba64().red(), 30000 + x, 2) << x;
    EXPECT_EQ(rendered(PhotoEdit{}, deep, false).format(), QImage::Format_RGBA8888);
}

TEST(PhotoRendererTest, TheHistogramCountsLumaOfTheStoredBytes)
{
    QImage white(300, 20, QImage::Format_RGBA8888);
    white.fill(Qt::white);
    std::vector<double> expected(256, 0);
    expected[254] = 1;
    EXPECT_EQ(histogram(white), expected);

    QImage clear(50, 50, QImage::Format_RGBA8888);
    clear.fill(Qt::transparent);
    expected.assign(256, 0);
    expected[0] = 1;
    EXPECT_EQ(histogram(clear), expected);

    QImage halves(100, 10, QImage::Format_RGBA8888);
    // A stored grey of 128 is counted in bin 128, so the bytes are not turned into linear light
    // first. Both halves reach 1, which shows that the bins are divided by the fullest one and not
    // by the number of pixels.
    halves.fill(QColor(128, 128, 128));
    QPainter(&halves).fillRect(0, 0, 50, 10, Qt::black);
    expected.assign(256, 0);
    expected[0] = 1;
    expected[128] = 1;
    EXPECT_EQ(histogram(halves), expected);
    EXPECT_TRUE(histogram(QImage()).empty());
}

TEST(PhotoRendererTest, EachSourceIsSavedInAFormatThatKeepsWhatTheEditMade)
{
    const struct {
        const char* name;
        ImageFormat expected;
    } cases[] = {{"a.jpg", ImageFormat::jpeg}, {"a.PNG", ImageFormat::png},  {"a.tiff", ImageFormat::tiff},
                 {"a.heic", ImageFormat::jpeg}, {"a.HEIF", ImageFormat::jpeg}, {"a.webp", ImageFormat::png},
                 {"a.gif", ImageFormat::png},  {"a.psd", ImageFormat::png},  {"a", ImageFormat::png}};
    for (const auto& each : cases)
        EXPECT_EQ(saveFormat(QUrl::fromLocalFile(u"/photos/"_s + QString::fromLatin1(each.name))), each.expected)
            << each.name;

    PhotoEdit edit;
    EXPECT_FALSE(hasTransparency(edit));
    // A mask alone is enough, and so is a hidden background alone; the mask is reset in between so
    // that neither covers for the other.
    edit.backgroundMaskID = QUuid::createUuid();
    EXPECT_TRUE(hasTransparency(edit));
    edit.backgroundMaskID.reset();
    edit.backgroundVisible = false;
    EXPECT_TRUE(hasTransparency(edit));
}

TEST(PhotoRendererTest, ASourceTooLargeForTheBudgetGivesNothingWithoutBeingRead)
{
    // 30,000 × 30,000 pixels claimed over a buffer of one row: a render that
    // touched more than its size would crash here.
    const auto row = std::make_unique<uchar[]>(4 * 30'000);
    // Qt wraps the buffer without copying it, so the picture claims 3.6 billion bytes while
    // 120,000 exist. `row` is declared first and so outlives the picture.
    const QImage huge(row.get(), 30'000, 30'000, 0, QImage::Format_RGBA8888);
    const PhotoAssets assets;
    EXPECT_EQ(render(PhotoEdit{}, huge, assets, std::nullopt, false), std::nullopt);

    const QImage small = marked(500, 500);
    // The source itself holds 250,000 pixels of four bytes, 1,000,000 in all and just under 1 <<
    // 20, yet it is refused: the budget weighs more than the source's own bytes.
    EXPECT_EQ(render(PhotoEdit{}, small, assets, std::nullopt, false, 1 << 20), std::nullopt);
    EXPECT_TRUE(render(PhotoEdit{}, small, assets, std::nullopt, false, 64 << 20));
}

} // namespace
} // namespace tarnwick::PhotoRenderer
