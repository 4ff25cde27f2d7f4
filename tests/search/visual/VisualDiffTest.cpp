/*
 * Checks the comparison of two pictures step by step and as a whole. Both pictures become gray
 * planes on one grid, the planes a mask of changed pixels, and the mask a list of regions and a
 * red heat overlay; compareImages goes the whole way, and describe turns its result into lines for
 * the reader. Text boxes take a separate path through textChanges, which pairs them between the
 * pictures. Inputs are painted or written by hand, so the expected shares and positions can be
 * worked out from the numbers in each test.
 */
#include "search/visual/VisualDiff.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace VisualDiff;
using Box = VisualAsset::TextBox;

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A mask of width × height with the given rectangles changed.
std::vector<std::uint8_t> maskWith(int width, int height, const std::vector<QRect>& changed)
{
    // One byte per pixel, row after row, 1 for changed: pixel (x, y) lies at y × width + x.
    std::vector<std::uint8_t> mask(std::size_t(width) * std::size_t(height), 0);
    // QRect's right() and bottom() name the last pixel inside the rectangle, so the loops must
    // include them. The rectangles must lie within width × height, as nothing clips them here.
    for (const QRect& rect : changed)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 1;
    return mask;
}

// Both pictures get the same size, so that describe adds no "Size changed" line to the ones a test
// is about.
ImageResult sized(qint64 width, qint64 height)
{
    ImageResult result;
    result.width = result.otherWidth = width;
    result.height = result.otherHeight = height;
    return result;
}

TEST(VisualDiffTest, IdenticalPicturesAreIdentical)
{
    QImage picture = filled(120, 80, QColor(90, 140, 200));
    QPainter(&picture).fillRect(20, 10, 30, 30, Qt::yellow);
    const Comparison compared = compareImages(picture, picture, 1024, false);
    EXPECT_EQ(compared.result.changedShare, 0.0);
    EXPECT_TRUE(compared.result.regions.isEmpty());
    EXPECT_TRUE(compared.result.textChanges.isEmpty());
    EXPECT_FALSE(compared.result.backgroundChanged);
    EXPECT_EQ(describe(compared.result), QStringList{"Identical"});
}

TEST(VisualDiffTest, AGrayStepOf25IsAChangeAnd24IsNot)
{
    // The threshold itself counts as a change and the direction does not matter: 100 → 125 and 125
    // → 100 are both marked, 100 → 124 is not.
    const struct {
        int first;
        int second;
        std::uint8_t changed;
    } table[] = {{100, 124, 0}, {100, 125, 1}, {125, 100, 1}, {0, 255, 1}, {200, 200, 0}};
    for (const auto& row : table) {
        const std::vector<std::uint8_t> first = grayPlane(filled(4, 4, QColor(row.first, row.first, row.first)), 4, 4);
        const std::vector<std::uint8_t> second =
            grayPlane(filled(4, 4, QColor(row.second, row.second, row.second)), 4, 4);
        EXPECT_EQ(first.front(), row.first) << "gray stays gray";
        EXPECT_EQ(changeMask(first, second, kChangeThreshold), std::vector<std::uint8_t>(16, row.changed))
            << row.first << " → " << row.second;
    }
}

TEST(VisualDiffTest, SmallOrLoneChangesAreMinorAndMakeNoRegion)
{
    // The picture has 4096 pixels in cells of 16 × 16. The first change is 4 × 5 = 20 pixels: 7.8
    // % of its cell, too little to make it hot, and 0.49 % of the picture. The second fills one
    // cell, 256 pixels or 6.25 %, but a single hot cell is too few for a region. In both cases the
    // share is still reported, so a small change is never called identical.
    const QImage picture = filled(64, 64, QColor(128, 128, 128));
    const struct {
        const char* name;
        QRect changed;
        const char* line;
    } table[] = {
        {"under 8 % of one cell", QRect(3, 3, 4, 5), "0.49% of pixels differ (minor)"},
        {"one whole cell, alone", QRect(16, 32, 16, 16), "6.25% of pixels differ (minor)"},
    };
    for (const auto& row : table) {
        QImage other = picture;
        QPainter(&other).fillRect(row.changed, Qt::black);
        const Comparison compared = compareImages(picture, other, 1024, false);
        EXPECT_TRUE(compared.result.regions.isEmpty()) << row.name;
        EXPECT_EQ(describe(compared.result), QStringList{row.line}) << row.name;
    }
}

TEST(VisualDiffTest, HotCellsJoinAlongSidesOnly)
{
    // 21 pixels make cells of 16 and 5: the corner cell has 25 pixels, so
    // two changed ones are exactly 8 %.
    const struct {
        // A region is given as left, top, width and height in fractions of the picture, then the
        // share of its pixels that changed. Its box follows whole cells, not the changed pixels:
        // in the last row the second cell has only 4 of 16 rows changed, yet the box is 32 × 16
        // pixels and the share is the mean of 1 and 0.25. Cells that touch at a corner stay apart,
        // and with a minimum of 2 each of them is dropped.
        const char* name;
        QSize size;
        std::vector<QRect> changed;
        int minCells;
        QList<Region> expected;
    } table[] = {
        {"exactly 8 % is hot", {21, 21}, {QRect(16, 16, 2, 1)}, 1, {{16.0 / 21, 16.0 / 21, 5.0 / 21, 5.0 / 21, 0.08}}},
        {"4 % is not", {21, 21}, {QRect(16, 16, 1, 1)}, 1, {}},
        {"corners touching make two lone cells", {32, 32}, {QRect(0, 0, 16, 16), QRect(16, 16, 16, 16)}, 2, {}},
        {"sides touching make one region", {48, 32}, {QRect(0, 0, 16, 16), QRect(16, 0, 16, 4)}, 2,
         {{0, 0, 32.0 / 48, 16.0 / 32, (1 + 0.25) / 2}}},
    };
    for (const auto& row : table) {
        const std::vector<std::uint8_t> mask = maskWith(row.size.width(), row.size.height(), row.changed);
        EXPECT_EQ(regions(mask, row.size.width(), row.size.height(), kCell, row.minCells), row.expected) << row.name;
    }
}

TEST(VisualDiffTest, RegionsComeLargestFirstAndEqualOnesInTheOrderFound)
{
    // The square of 64 × 64 is 16 cells and comes first although it is painted third. The other
    // three have 2 cells each, so they keep the order of a scan from the top row down and from
    // left to right.
    const std::vector<std::uint8_t> mask = maskWith(
        128, 128, {QRect(0, 0, 32, 16), QRect(96, 0, 32, 16), QRect(0, 64, 64, 64), QRect(96, 96, 16, 32)});
    const QList<Region> found = regions(mask, 128, 128, kCell, kMinimumCells);
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[0], (Region{0, 0.5, 0.5, 0.5, 1}));
    EXPECT_EQ(found[1], (Region{0, 0, 0.25, 0.125, 1}));
    EXPECT_EQ(found[2], (Region{0.75, 0, 0.25, 0.125, 1}));
    EXPECT_EQ(found[3], (Region{0.75, 0.75, 0.125, 0.25, 1}));
}

TEST(VisualDiffTest, AnotherSizeIsStretchedOntoTheFirstGridAndNamedFirst)
{
    // The black part begins at three quarters of the width in both pictures, 150 of 200 and 300 of
    // 400, so stretching the second onto 200 × 100 leaves no difference. The size line then stands
    // alone, without "Identical".
    QImage first = filled(200, 100, Qt::white);
    QPainter(&first).fillRect(150, 0, 50, 100, Qt::black);
    QImage second = filled(400, 300, Qt::white);
    QPainter(&second).fillRect(300, 0, 100, 300, Qt::black);
    const Comparison same = compareImages(first, second, 1024, false);
    EXPECT_EQ(same.result.changedShare, 0.0) << "the same picture, stretched";
    EXPECT_EQ(describe(same.result), QStringList{"Size changed: 200×100 → 400×300"});
    ASSERT_TRUE(same.heat);
    EXPECT_EQ(same.heat->size(), QSize(200, 100)) << "a larger maxSide never enlarges";

    // The new block is a quarter of the width and half of the height, so 0.125 of the picture. The
    // tolerance leaves room for pixels blended at the edges when both are scaled down to 100 × 50.
    QPainter(&second).fillRect(0, 0, 100, 150, Qt::black);
    const Comparison changed = compareImages(first, second, 100, false);
    ASSERT_TRUE(changed.heat);
    EXPECT_EQ(changed.heat->size(), QSize(100, 50));
    EXPECT_NEAR(changed.result.changedShare, 0.125, 0.01);
    const QStringList lines = describe(changed.result);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Size changed: 200×100 → 400×300");
    EXPECT_TRUE(lines[1].startsWith("Region 1: top-left, ")) << lines[1].toStdString();
}

TEST(VisualDiffTest, TheHeatOverlayIsRedWhereChangedAndClearElsewhere)
{
    // Only the pixel at (1, 0) is marked. Its alpha of 224 is below 255, so a little of the
    // picture still shows through the red.
    const std::optional<QImage> heat = heatOverlay(maskWith(3, 2, {QRect(1, 0, 1, 1)}), 3, 2);
    ASSERT_TRUE(heat);
    EXPECT_EQ(heat->pixelColor(1, 0), QColor(255, 45, 45, 224));
    EXPECT_EQ(heat->pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(heat->pixelColor(2, 1).alpha(), 0);
}

TEST(VisualDiffTest, ADifferentDominantColourChangesTheBackground)
{
    const Comparison compared = compareImages(filled(80, 60, QColor(200, 30, 30)), filled(80, 60, QColor(30, 60, 200)),
                                              1024, false);
    EXPECT_TRUE(compared.result.backgroundChanged);
    EXPECT_EQ(describe(compared.result).front(), "Background colour changed");
    // A shift of 10 in red and 5 in green still counts as the same background; only a clearly
    // different dominant colour is reported.
    EXPECT_FALSE(compareImages(filled(80, 60, QColor(200, 30, 30)), filled(80, 60, QColor(190, 35, 30)), 1024, false)
                     .result.backgroundChanged);
}

TEST(VisualDiffTest, TextsAreMatchedByKeyThenByPlace)
{
    // Box fields are text, left, bottom, width and height as fractions, with y growing upwards. A
    // move from y 0.80 to 0.70 is therefore downwards and comes out as dy = +0.1.
    const QList<Box> from = {
        {"Title", 0.10, 0.80, 0.20, 0.05, {}},   // moves right and down
        {"Price 10", 0.50, 0.50, 0.10, 0.04, {}}, // changes at its place
        {" Still ", 0.70, 0.10, 0.10, 0.04, {}},  // unchanged but for case and spaces
        {"Gone", 0.05, 0.05, 0.10, 0.04, {}},     // removed
        {"Nudged", 0.25, 0.375, 0.125, 0.0625, {}}, // moves by under 0.01: no change
        {"Edge", 0.5, 0.25, 0.125, 0.0625, {}},     // moves by a little more
    };
    const QList<Box> to = {
        {"New", 0.80, 0.90, 0.10, 0.04, {}},
        {"still", 0.70, 0.10, 0.10, 0.04, {}},
        {"Price 12", 0.52, 0.48, 0.10, 0.04, {}},
        {"Nudged", 0.2578125, 0.3671875, 0.125, 0.0625, {}},
        {"Edge", 0.515625, 0.25, 0.125, 0.0625, {}},
        {"TITLE", 0.30, 0.70, 0.20, 0.05, {}},
    };
    const QList<TextChange> changes = textChanges(from, to);
    ASSERT_EQ(changes.size(), 5);
    // The order is part of the contract: moved texts first, in the order of the first picture,
    // then changed, removed and added ones.
    EXPECT_EQ(changes[0].kind, TextChange::Kind::moved);
    EXPECT_EQ(changes[0].text, "Title") << "as read in the first picture";
    EXPECT_NEAR(changes[0].dx, 0.2, 1e-12);
    EXPECT_NEAR(changes[0].dy, 0.1, 1e-12) << "downwards is positive";
    EXPECT_EQ(changes[1], TextChange::moved("Edge", 0.015625, 0));
    EXPECT_EQ(changes[2], TextChange::changed("Price 10", "Price 12"));
    EXPECT_EQ(changes[3].kind, TextChange::Kind::removed);
    EXPECT_EQ(changes[3].text, "Gone");
    // Removed and added texts carry the centre of their box, measured from the top: x is 0.05 +
    // 0.10 / 2 = 0.10, and y is 1 − (0.05 + 0.04 / 2) = 0.93.
    EXPECT_NEAR(changes[3].x, 0.10, 1e-12);
    EXPECT_NEAR(changes[3].y, 1 - 0.07, 1e-12);
    EXPECT_EQ(changes[4].kind, TextChange::Kind::added);
    EXPECT_EQ(changes[4].text, "New");
    EXPECT_NEAR(changes[4].x, 0.85, 1e-12);
    EXPECT_NEAR(changes[4].y, 1 - 0.92, 1e-12);
}

TEST(VisualDiffTest, TextLinesCutLongTextsAndSignTheirOffsets)
{
    ImageResult result = sized(40, 40);
    // A text of 32 characters is shown whole; one of 33 is cut to its first 30 and an ellipsis.
    const QString whole(32, u'w'), cut = QString(30, u'c') + "xyz";
    result.textChanges = {
        TextChange::added(whole, 0.9, 0.1),
        TextChange::removed(cut, 0.5, 0.5),
        TextChange::moved("Logo", 0.011, -0.004),
        TextChange::moved("Logo", -0.1, 0.5),
        TextChange::changed("A", "B"),
    };
    EXPECT_EQ(describe(result), (QStringList{
                                    "Text added “" + whole + "” (top-right)",
                                    "Text removed “" + QString(30, u'c') + "…” (centre)",
                                    "“Logo” moved +0 px, +0 px",
                                    "“Logo” moved -4 px, +20 px",
                                    "Text changed “A” → “B”",
                                }));
}

TEST(VisualDiffTest, AtMostSixRegionLinesWhileTheListIsUnderTwelve)
{
    ImageResult result = sized(100, 100);
    result.changedShare = 0.3;
    // Seven regions, each 0.1 × 0.2 = 2 % of the picture. The sixth starts at x = 0.5, so its
    // centre at 0.55 lies in the middle third and it is called "top", not "top-left".
    for (int index = 0; index < 7; ++index)
        result.regions.append({0.1 * index, 0.0, 0.1, 0.2, 0.5});
    const QStringList lines = describe(result);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "Region 1: top-left, 2% of the picture, 50% pixels changed");
    EXPECT_EQ(lines[5], "Region 6: top, 2% of the picture, 50% pixels changed");

    // Text lines come before region lines: nine of them leave room for three regions below the cap
    // of twelve, so the last line is Region 3.
    for (int index = 0; index < 9; ++index)
        result.textChanges.append(TextChange::changed("A", "B"));
    const QStringList capped = describe(result);
    ASSERT_EQ(capped.size(), 12);
    EXPECT_EQ(capped.back(), "Region 3: top-left, 2% of the picture, 50% pixels changed");
}

TEST(VisualDiffTest, PositionsAreNamedByThirds)
{
    // The borders are at one and two thirds, with y growing downwards. 0.34 and 0.66 fall just
    // inside the middle third, 0.33 and 0.67 just outside it.
    const struct {
        double x;
        double y;
        const char* word;
    } table[] = {
        {0.5, 0.5, "centre"}, {0.1, 0.5, "left"},      {0.9, 0.5, "right"},        {0.5, 0.1, "top"},
        {0.5, 0.9, "bottom"}, {0.1, 0.1, "top-left"},  {0.9, 0.9, "bottom-right"}, {0.34, 0.66, "centre"},
        {0.33, 0.67, "bottom-left"},
    };
    for (const auto& row : table)
        EXPECT_EQ(position(row.x, row.y), row.word) << row.x << ", " << row.y;
}

} // namespace
} // namespace tarnwick
