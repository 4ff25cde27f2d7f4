/*
 * Checks template matching on pictures drawn in code, where the right place and size are known
 * beforehand. logo and scene make the sample and the picture, grayPlane turns the picture into the
 * plane that find searches, and the peak comes back as a score with a rectangle in fractions of
 * the plane. directScore works the score out again by plain summation through spatialScore, as a
 * yardstick independent of find. The later cases pin down what a single pasted logo leaves open:
 * sizes on the scale ladder, ties, the filters at the edges and exact colour distances.
 */
#include "media/tools/TemplateMatch.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using namespace TemplateMatch;

// A logo with edges in every direction: a ring, a bar and a triangle.
QImage logo(int side, QColor ink = QColor(200, 40, 30))
{
    // Shapes are placed in fractions of side, so the logo keeps its proportions at 64 and at 107
    // pixels. The white ground is opaque, and a pasted logo therefore covers a full square of the
    // scene.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, side / 10.0));
    painter.drawEllipse(QRectF(side * 0.1, side * 0.1, side * 0.5, side * 0.5));
    painter.fillRect(QRectF(side * 0.65, side * 0.15, side * 0.2, side * 0.7), ink.darker());
    QPainterPath triangle;
    triangle.moveTo(side * 0.1, side * 0.9);
    triangle.lineTo(side * 0.5, side * 0.65);
    triangle.lineTo(side * 0.55, side * 0.95);
    painter.fillPath(triangle, QColor(30, 90, 200));
    return image;
}

// A scene of soft random blobs with the logo pasted at `at`.
QImage scene(QSize size, const QImage& pasted, QPoint at)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(120, 130, 110));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fixed seed makes repeated runs draw the same blobs, so the score limits in the tests are
    // met or missed reproducibly.
    QRandomGenerator random(7);
    for (int blob = 0; blob < 40; ++blob) {
        painter.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())), 6 + random.bounded(20),
                            6 + random.bounded(20));
    }
    // Drawn last, so that no blob covers part of the logo.
    painter.drawImage(at, pasted);
    return image;
}

// The normalised cross-correlation at one place, summed directly.
double spatialScore(const Plane& plane, const std::vector<float>& core, int width, int height, int x, int y)
{
    // Expects a core whose mean is already zero. The mean of the plane's window then drops out of
    // product by itself, and variance is the one place where it has to be subtracted.
    double sum = 0, squares = 0, product = 0, energy = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const double value = plane.values[std::size_t(y + row) * std::size_t(plane.width) + std::size_t(x + column)];
            const double t = core[std::size_t(row) * std::size_t(width) + std::size_t(column)];
            sum += value;
            squares += value * value;
            product += value * t;
            energy += t * t;
        }
    // The sum of squared deviations from the window's mean, left undivided: the values 1 and 3
    // give 10 - 16 / 2 = 2. energy is an undivided sum too, so the pixel counts cancel out in the
    // quotient. The window needs some contrast, or the root below is zero.
    const double variance = squares - sum * sum / (double(width) * height);
    return product / std::sqrt(variance * energy);
}

// The score of the peak's place summed directly: the template rendered at
// the peak's size, cut to its core 6 pixels inside and made mean-free.
double directScore(const QImage& sample, const Plane& plane, const Peak& peak)
{
    // Turns the fractions back into pixels; rounding takes away the small error that the division
    // by the plane's size left behind.
    const int fullWidth = int(std::round(peak.rect.width() * plane.width));
    const int fullHeight = int(std::round(peak.rect.height() * plane.height));
    const std::optional<Plane> rendered = grayPlane(sample, 0, fullWidth, fullHeight, false);
    // Correlations lie between -1 and 1, so -2 cannot pass for a score and the caller's comparison
    // fails clearly.
    if (!rendered)
        return -2;
    // Takes 6 pixels off both sides, so a rendering 64 wide leaves a core of 52. Near the border
    // the local mean comes from a clipped window, and those pixels would differ from the same ones
    // inside a scene.
    const int width = fullWidth - 12, height = fullHeight - 12;
    std::vector<float> core;
    double mean = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            core.push_back(rendered->values[std::size_t(y + 6) * std::size_t(fullWidth) + std::size_t(x + 6)]);
            mean += core.back();
        }
    // spatialScore relies on this step: with a mean left in the core, product would also measure
    // how bright the window is.
    mean /= double(core.size());
    for (float& value : core)
        value -= float(mean);
    // The rectangle describes the full template, so its core starts 6 pixels further in: a peak at
    // 150 is summed from 156.
    const int x = int(std::round(peak.rect.x() * plane.width)) + 6;
    const int y = int(std::round(peak.rect.y() * plane.height)) + 6;
    return spatialScore(plane, core, width, height, x, y);
}

TEST(TemplateMatchTest, PlanesAreFittedNeverEnlargedOrDrawnAtTheSizeAsked)
{
    QImage wide(1024, 512, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    // The longer side comes down to 256 and the other follows in proportion, 512 to 128.
    const std::optional<Plane> fitted = grayPlane(wide, 256, 0, 0, true);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(QSize(fitted->width, fitted->height), QSize(256, 128));
    EXPECT_EQ(fitted->values.size(), std::size_t(256 * 128));
    const std::optional<Plane> small = grayPlane(wide.scaled(100, 50), 256, 0, 0, true);
    ASSERT_TRUE(small);
    EXPECT_EQ(QSize(small->width, small->height), QSize(100, 50));
    // With false as the last argument the size asked for wins over both the limit and the
    // picture's shape: 2 : 1 is drawn as 40 × 30.
    const std::optional<Plane> exact = grayPlane(wide, 256, 40, 30, false);
    ASSERT_TRUE(exact);
    EXPECT_EQ(QSize(exact->width, exact->height), QSize(40, 30));
    // A flat picture is all zero once its local mean is out.
    for (float value : exact->values)
        EXPECT_NEAR(value, 0.0f, 1e-5f);
    EXPECT_FALSE(grayPlane(QImage(), 256, 0, 0, true));
}

TEST(TemplateMatchTest, ThePastedLogoIsFoundAtItsPlaceAndScoresAsTheDirectSumDoes)
{
    const QImage sample = logo(64);
    // At 256 wide the scene fits the limit as it is, so plane pixels and scene pixels are the same
    // and the paste position can be compared directly.
    const std::optional<Plane> plane = grayPlane(scene({256, 200}, sample, {150, 70}), 256, 0, 0, true);
    ASSERT_TRUE(plane);
    const std::optional<Peak> peak = find(sample, *plane);
    ASSERT_TRUE(peak);
    EXPECT_GT(peak->score, 0.9f);
    // x is a fraction of the plane's width and y of its height, hence the factors 256 and 200. One
    // pixel of play is left because find tries a ladder of sizes, which need not contain 64.
    EXPECT_NEAR(peak->rect.x() * 256, 150, 1.0);
    EXPECT_NEAR(peak->rect.y() * 200, 70, 1.0);
    EXPECT_NEAR(peak->rect.width() * 256, 64, 1.0);

    // Summed at the size and place that find reports, so this checks the score itself even when
    // the peak lies a pixel off the pasted logo.
    EXPECT_NEAR(peak->score, directScore(sample, *plane, *peak), 1e-4);
}

TEST(TemplateMatchTest, NothingIsFoundInPlanesOutOfBoundsOrForFlatOrThinTemplates)
{
    const QImage sample = logo(64);
    // The limit of 300 keeps grayPlane from shrinking the scene to 256, so find gets a plane that
    // holds the logo and still turns it down for its width.
    const std::optional<Plane> tooWide = grayPlane(scene({300, 200}, sample, {10, 10}), 300, 0, 0, true);
    ASSERT_TRUE(tooWide);
    ASSERT_EQ(tooWide->width, 300);
    EXPECT_FALSE(find(sample, *tooWide));

    const std::optional<Plane> plane = grayPlane(scene({256, 256}, sample, {20, 20}), 256, 0, 0, true);
    ASSERT_TRUE(plane);
    QImage flat(64, 64, QImage::Format_RGB32);
    flat.fill(Qt::gray);
    EXPECT_FALSE(find(flat, *plane)) << "no energy at any size";
    // 1200 × 40 is 30 : 1, so even across the full 256 pixels the template would be less than 9
    // high.
    EXPECT_FALSE(find(logo(64).scaled(1200, 40), *plane)) << "under 28 high at every size";

    // Zero values give every window a variance of zero, which leaves no denominator for a score.
    Plane flatPlane{64, 64, std::vector<float>(64 * 64, 0.0f)};
    EXPECT_FALSE(find(sample, flatPlane)) << "no place has contrast under it";
}

TEST(TemplateMatchTest, ColourDistancesCompareTheLayoutsOfSampleAndRegion)
{
    const QImage sample = logo(64);
    const QImage picture = scene({256, 200}, sample, {150, 70});
    // The square where scene pasted the logo, as fractions of the 256 × 200 picture.
    const QRectF there(150.0 / 256, 70.0 / 200, 64.0 / 256, 64.0 / 200);
    EXPECT_NEAR(colorDistance(sample, picture, there), 0.0f, 0.5f);

    // The lowest red drawn in the logo is the triangle's 30, so the clamp at 0 takes nothing from
    // the shift. Averaged over the channels this makes (30 + 0 + 0) / 3 = 10.
    QImage shifted = sample;
    for (int y = 0; y < shifted.height(); ++y)
        for (int x = 0; x < shifted.width(); ++x) {
            const QColor colour = shifted.pixelColor(x, y);
            shifted.setPixelColor(x, y, QColor(std::max(0, colour.red() - 30), colour.green(), colour.blue()));
        }
    EXPECT_NEAR(colorDistance(shifted, picture, there), 10.0f, 0.5f) << "30 off in one channel of three";

    // 255, the largest difference a channel can have, is also the answer when there is nothing to
    // compare: a region too narrow, one starting past the right edge, or a null sample.
    EXPECT_EQ(colorDistance(sample, picture, QRectF(0, 0, 3.0 / 256, 0.5)), 255.0f) << "three pixels wide";
    EXPECT_EQ(colorDistance(sample, picture, QRectF(1.2, 0, 0.5, 0.5)), 255.0f) << "outside the picture";
    EXPECT_EQ(colorDistance(QImage(), picture, there), 255.0f);

    // Four by four cells with three channels each make 48 values.
    const std::optional<std::vector<float>> signature = colorSignature(sample, 4);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->size(), std::size_t(48));
}

// Positions that score exactly alike: a plane of values in 64ths (so the
// window sums are exact) that repeats under a shift of half its size, with
// the template's own rendering pasted in once and so met again shifted.
Plane repeatingPlane(const QImage& sample, QPoint pasted, QPoint shift)
{
    const std::optional<Plane> rendered = grayPlane(sample, 0, sample.width(), sample.height(), false);
    Plane plane{256, 256, std::vector<float>(256 * 256)};
    // The plane is still all zero at this point, so find reports no peak in it and the caller's
    // assertion stops the test.
    if (!rendered)
        return plane;
    QRandomGenerator random(21);
    auto at = [&plane](int x, int y) -> float& { return plane.values[std::size_t(y) * 256 + std::size_t(x)]; };
    // bounded(33) - 16 runs from -16 to 16, which gives values from -0.25 to 0.25. Sums of such
    // fractions stay exact in floating point, so two equal windows get equal sums whatever was
    // added up before them.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            at(x, y) = float(random.bounded(33) - 16) / 64.0f;
    // Brought to 64ths like the ground around it, which costs the match a little of its perfect
    // score.
    for (int y = 0; y < sample.height(); ++y)
        for (int x = 0; x < sample.width(); ++x)
            at(pasted.x() + x, pasted.y() + y) =
                std::round(rendered->values[std::size_t(y) * std::size_t(sample.width()) + std::size_t(x)] * 64) / 64;
    // Copied from the first half over the second, along the shift.
    const bool down = shift.y() != 0;
    // A shift with a vertical part rewrites the lower half, a purely horizontal one the right
    // half. Being half the plane, the shift makes the reads fall into the untouched half: under
    // {128, 128} the point (10, 200) reads (138, 72). Adding 256 keeps the remainder from going
    // negative. The pasted rendering must lie wholly in the first half, as 107 pixels from 10 do
    // by ending at 116.
    for (int y = down ? 128 : 0; y < 256; ++y)
        for (int x = down ? 0 : 128; x < 256; ++x)
            at(x, y) = at((x - shift.x() + 256) % 256, (y - shift.y() + 256) % 256);
    return plane;
}

TEST(TemplateMatchCases, AWideTemplateFillsThePlaneWidthAtTheFirstScale)
{
    const QImage picture = scene({256, 256}, logo(64), {90, 110});
    const std::optional<Plane> plane = grayPlane(picture, 256, 0, 0, true);
    ASSERT_TRUE(plane);
    // 4 : 1, so the widest that fits is the plane's width: 256 × 64, a
    // core of 244 × 52.
    const QImage strip = picture.copy(0, 100, 256, 64);
    const std::optional<Peak> peak = find(strip, *plane);
    ASSERT_TRUE(peak);
    EXPECT_GT(peak->score, 0.95f);
    // The strip is tried at its own size, so the peak falls on whole pixels and the fractions can
    // be held to 1e-9.
    EXPECT_NEAR(peak->rect.x(), 0.0, 1e-9);
    EXPECT_NEAR(peak->rect.y(), 100.0 / 256, 1e-9);
    EXPECT_NEAR(peak->rect.width(), 1.0, 1e-9);
    EXPECT_NEAR(peak->rect.height(), 0.25, 1e-9);
    EXPECT_NEAR(peak->score, directScore(strip, *plane, *peak), 1e-4);
}

TEST(TemplateMatchCases, AnExactCropAtALadderSizeIsFoundWithItsOwnRectangle)
{
    const QImage picture = scene({256, 256}, logo(64), {120, 60});
    const std::optional<Plane> plane = grayPlane(picture, 256, 0, 0, true);
    ASSERT_TRUE(plane);
    // Sides of 256 × 0.95^k for k = 2, 6 and 12.
    const QRect crops[] = {{14, 20, 231, 231}, {40, 50, 188, 188}, {100, 90, 138, 138}};
    // At a ladder size the crop is compared without a change of scale, so the place must be exact
    // and the score close to 1, unlike for a logo whose size falls between two steps.
    for (const QRect& crop : crops) {
        const std::optional<Peak> peak = find(picture.copy(crop), *plane);
        ASSERT_TRUE(peak) << crop.width();
        EXPECT_GT(peak->score, 0.97f) << crop.width();
        // A normalised correlation cannot exceed 1; the allowance is for rounding in floats.
        EXPECT_LE(peak->score, 1.0f + 1e-5f) << crop.width();
        // The core lies 6 pixels inside the crop; the margin is added back.
        EXPECT_NEAR(peak->rect.x(), crop.x() / 256.0, 1e-9) << crop.width();
        EXPECT_NEAR(peak->rect.y(), crop.y() / 256.0, 1e-9) << crop.width();
        EXPECT_NEAR(peak->rect.width(), crop.width() / 256.0, 1e-9) << crop.width();
        EXPECT_NEAR(peak->rect.height(), crop.height() / 256.0, 1e-9) << crop.width();
    }
}

TEST(TemplateMatchCases, OfPlacesScoringAlikeTheHigherThenTheLeftWins)
{
    // 107 pixels is the ladder's size at k = 17, rendered as it is.
    const QImage sample = logo(107);
    // The copy of the first row's logo stands at (138, 40), level with the original. The second
    // row's wraps round to (12, 138), since 140 + 128 - 256 = 12, and so sets a higher place
    // against one further left. Height has to decide before the column does.
    const struct {
        const char* name;
        QPoint pasted;
        QPoint shift;
        QPoint winner;
    } table[] = {
        {"same row: the left one", {10, 40}, {128, 0}, {10, 40}},
        {"higher and to the right over lower and to the left", {140, 10}, {128, 128}, {140, 10}},
    };
    for (const auto& row : table) {
        const Plane plane = repeatingPlane(sample, row.pasted, row.shift);
        const std::optional<Peak> peak = find(sample, plane);
        ASSERT_TRUE(peak) << row.name;
        EXPECT_GT(peak->score, 0.95f) << row.name;
        EXPECT_NEAR(peak->rect.x() * 256, row.winner.x(), 1e-9) << row.name;
        EXPECT_NEAR(peak->rect.y() * 256, row.winner.y(), 1e-9) << row.name;
        EXPECT_NEAR(peak->rect.width() * 256, 107, 1e-9) << row.name;
    }
}

TEST(TemplateMatchCases, TheFiltersRepeatTheEdgesAndTakeOutTheMeanOfTheClippedWindow)
{
    // The taps add up to 1, so smoothing leaves the level of an even area unchanged.
    const float kernel[] = {0.054f, 0.244f, 0.404f, 0.244f, 0.054f};
    // A point inside spreads as the kernel along both directions.
    std::vector<float> point(9 * 7, 0.0f);
    // Row 3, column 4: far enough from the four sides for the two taps each way to stay inside.
    point[3 * 9 + 4] = 1;
    smooth(point, 9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // Also guards the indices below: within two pixels of the point, x - 2 and y - 1 run
            // from 0 to 4. The middle tap falls on the point itself, where 0.404 × 0.404 leaves
            // about 0.163.
            const bool near = std::abs(x - 4) <= 2 && std::abs(y - 3) <= 2;
            const float expected = near ? kernel[x - 2] * kernel[y - 1] : 0.0f;
            EXPECT_NEAR(point[std::size_t(y) * 9 + std::size_t(x)], expected, 1e-6) << x << "," << y;
        }
    // In a corner the taps past the edge read the corner itself.
    std::vector<float> corner(6 * 6, 0.0f);
    corner[0] = 1;
    smooth(corner, 6, 6);
    // For column 0 the taps at -2, -1 and 0 all read the corner: 0.054 + 0.244 + 0.404 = 0.702,
    // squared over both directions about 0.493. Column 1 reaches the corner with two taps, column
    // 2 with one and column 3 with none.
    const float edge = kernel[0] + kernel[1] + kernel[2];
    EXPECT_NEAR(corner[0], edge * edge, 1e-6);
    EXPECT_NEAR(corner[1], (kernel[0] + kernel[1]) * edge, 1e-6);
    EXPECT_NEAR(corner[2], kernel[0] * edge, 1e-6);
    EXPECT_NEAR(corner[3], 0.0f, 1e-6);

    // A ramp along x: inside, the window's mean is the value itself; at the
    // ends the window is clipped to 6 columns.
    std::vector<float> ramp;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 20; ++x)
            ramp.push_back(float(x));
    subtractLocalMean(ramp, 20, 3);
    for (int y = 0; y < 3; ++y) {
        // The window reaches 5 to either side. At column 0 it spans 0 to 5 with a mean of 2.5, at
        // column 2 the mean is 3.5, and at column 19 it spans 14 to 19 with a mean of 16.5. The
        // rows are alike, so clipping in height changes nothing.
        EXPECT_NEAR(ramp[std::size_t(y) * 20 + 0], -2.5f, 1e-5) << y;
        EXPECT_NEAR(ramp[std::size_t(y) * 20 + 2], -1.5f, 1e-5) << y;  // window 0…7
        EXPECT_NEAR(ramp[std::size_t(y) * 20 + 10], 0.0f, 1e-5) << y;
        EXPECT_NEAR(ramp[std::size_t(y) * 20 + 19], 2.5f, 1e-5) << y;
    }
}

TEST(TemplateMatchCases, ARegionOfTheSamplesOwnPixelsIsAtDistanceZero)
{
    const QImage picture = scene({256, 200}, logo(64), {150, 70});
    const QRect region(150, 70, 64, 64);
    const QRectF there(150.0 / 256, 70.0 / 200, 64.0 / 256, 64.0 / 200);
    // Cropped from the picture instead of drawn afresh, so both sides reduce identical pixels and
    // the distance has to be exactly 0, with no tolerance.
    EXPECT_EQ(colorDistance(picture.copy(region), picture, there), 0.0f);
    EXPECT_EQ(colorDistance(picture.copy(region), picture, QRectF(150.0 / 256, 70.0 / 200, 3.0 / 256, 0.3)), 255.0f);
}

} // namespace
} // namespace tarnwick
