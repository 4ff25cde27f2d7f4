/*
 * Checks glyphs of the instrument theme by drawing them from GlyphArtwork's table into a
 * transparent picture and probing single pixels, stroke widths and the extent of a colour. Probe
 * points are chosen just inside or just outside an edge, so a shape that moves or changes size
 * fails. The ink comes in through the palette, whereas the accent is read from the current theme,
 * so SetUp has to choose the theme before anything is drawn or compared.
 */
#include "GlyphFixture.h"
#include "GlyphProbes.h"
#include "ui/glyphs/GlyphArtwork.h"

namespace tarnwick {
namespace {

using test::GlyphTest;
using test::inkPalette;
using test::isClearAt;
using test::isColour;
using test::rendered;

// Carries no alpha bits: the palette makes it opaque and the colour probes compare red, green and
// blue alone.
constexpr QRgb kInk = 0x203040;

class InstrumentFirstGroupTest : public GlyphTest {
protected:
    void SetUp() override { useBuiltIn(QStringLiteral("instrument")); }

    // Sizes are in points, and the picture is side × scale pixels each way. Probes that take
    // points need the same scale passed to them; runThrough and the extents work in pixels.
    static QImage glyph(const char* name, double side, double scale = 1, QRgb ink = kInk)
    {
        return rendered(GlyphArtwork::table().value(QLatin1String(name)), inkPalette(ink), QRectF(0, 0, side, side),
                        scale);
    }
    // Read from the theme at every call, so it follows a change of accent within a test. The alpha
    // is masked off to match plain 0xRRGGBB values.
    static QRgb accent() { return Theme::accent().rgb() & 0xFFFFFF; }
};

TEST_F(InstrumentFirstGroupTest, TheFolderAtSixteenIsItsBodyAndTabFilledWithNothingStroked)
{
    // Ten pixels a point puts the edges at fractions of a pixel: the left one at 9.6, the right
    // one at 150.4. Pixels 9 to 150 are therefore touched, 142 in all.
    constexpr double scale = 10;
    const QImage image = glyph("folder", 16, scale);
    // Body (0.96, 4.16) 14.08 × 9.6, tab (0.96, 2.24) 6.4 × 2.56: a stroke
    // would reach half its width (1.04) beyond them.
    EXPECT_EQ(test::inkedExtent(image), QRect(9, 22, 142, 116));
    // One pixel less on every side, as the edge pixels are partly covered and don't hold the full
    // ink.
    EXPECT_EQ(test::extentOf(image, kInk, image.rect()), QRect(10, 23, 140, 114));
    // The tab ends at 7.36 across and the body begins at 4.16 down.
    EXPECT_TRUE(isColour(image, 7.1, 3.3, kInk, scale));
    // Right of the tab and above the body, then just above the body's top edge: the step between
    // the two parts.
    EXPECT_TRUE(isClearAt(image, 7.5, 3, scale));
    EXPECT_TRUE(isClearAt(image, 8, 4.05, scale));
    EXPECT_TRUE(isColour(image, 8, 4.3, kInk, scale));
    // The body's lower left corner is rounded with radius 2.56 about
    // (3.52, 11.2); the tab's top right with 0.96 about (6.4, 3.2).
    EXPECT_TRUE(isColour(image, 2.2, 12.5, kInk, scale));
    // About 3.1 from the corner's centre, outside the radius of 2.56; the inked point before it is
    // about 1.9 away.
    EXPECT_TRUE(isClearAt(image, 1.3, 13.4, scale));
    EXPECT_TRUE(isColour(image, 6.9, 2.75, kInk, scale));
    // About 1.2 from the centre, outside 0.96.
    EXPECT_TRUE(isClearAt(image, 7.25, 2.35, scale));
}

TEST_F(InstrumentFirstGroupTest, TheTextPageAtTenStrokesItsPageAndLinesAtTheClampedWidth)
{
    // At 100 pixels a point: the page's left edge is crossed at 1.6 and the
    // first text line runs at 3.4 down.
    constexpr double scale = 100;
    const QImage image = glyph("doc.text", 10, scale);
    // The run is in pixels, so 1.12 points make 112; the tolerance of 2 allows for partly covered
    // ends.
    EXPECT_NEAR(test::runThrough(image, QPoint(160, 500), 1, 0), 112, 2) << "0.8 × 1.4";
    EXPECT_NEAR(test::runThrough(image, QPoint(500, 340), 0, 1), 77, 2) << "0.55 × 1.4";
    EXPECT_NEAR(test::runThrough(image, QPoint(500, 700), 0, 1), 77, 2);
}

TEST_F(InstrumentFirstGroupTest, WithARedInkOnlyTheTopBulletTakesTheAccent)
{
    const QImage image = glyph("list.bullet", 100, 1, 0xFF0000);
    EXPECT_TRUE(isColour(image, 16, 27, accent()));
    for (const double y : {53, 79}) {
        EXPECT_TRUE(isColour(image, 16, y, 0xFF0000)) << y;
        EXPECT_TRUE(isColour(image, 63, y, 0xFF0000)) << y;
    }
    EXPECT_TRUE(isColour(image, 63, 27, 0xFF0000));
    EXPECT_GT(test::countOf(image, accent()), 100);
    // The box spans 8 to 23 across and 20 to 33 down, so accent anywhere but round the top bullet
    // fails.
    EXPECT_TRUE(QRect(8, 20, 16, 14).contains(test::extentOf(image, accent(), image.rect())));
}

TEST_F(InstrumentFirstGroupTest, TheGridsMarkOnlyTheirTopLeftCell)
{
    struct Case {
        const char* name;
        QList<double> starts;
        double side;
    };
    for (const Case& c : {Case{"square.grid.2x2", {8, 56}, 36}, Case{"square.grid.3x3.fill", {6, 39, 72}, 24}}) {
        const QImage image = glyph(c.name, 100);
        // The starts serve both axes. Cell centres fall at 26 and 74 in the first grid, and at 18,
        // 51 and 84 in the second.
        for (const double x : c.starts) {
            for (const double y : c.starts) {
                const bool first = x == c.starts.front() && y == c.starts.front();
                EXPECT_TRUE(isColour(image, x + c.side / 2, y + c.side / 2, first ? accent() : kInk))
                    << c.name << " " << x << ", " << y;
            }
        }
        // The centres alone would miss accent spilling over a cell's edge or into a gap; the
        // extent catches it.
        const QRect firstCell(int(c.starts.front()), int(c.starts.front()), int(c.side), int(c.side));
        EXPECT_TRUE(firstCell.contains(test::extentOf(image, accent(), image.rect()))) << c.name;
    }
}

TEST_F(InstrumentFirstGroupTest, TheShieldIsTintedWholeAtAQuarterAndOutlined)
{
    const QImage image = glyph("shield.lefthalf.filled", 100, 1, 0x000000);
    // Points in the left half, the right half and the lower part. A quarter of 255 is about 64,
    // and since isColour accepts opaque pixels only, the alpha is compared instead.
    for (const QPointF& p : {QPointF(30, 45), QPointF(70, 45), QPointF(50, 75)}) {
        const QRgb pixel = test::pixelAt(image, p.x(), p.y());
        EXPECT_NEAR(qAlpha(pixel), 64, 1) << p.x() << ", " << p.y();
    }
    // The outline, 0.7 × 13 wide, along the right side at x = 88.
    EXPECT_NEAR(test::runThrough(image, QPoint(88, 40), 1, 0), 9, 1);
    // The stroke is opaque over the tint. The tint's alpha of 64 is below runThrough's threshold
    // of 128, so the run above measures the stroke and not the filled inside.
    EXPECT_EQ(qAlpha(test::pixelAt(image, 88, 40)), 255);
}

TEST_F(InstrumentFirstGroupTest, TheArrowsArcRunsRoundTheBottomAndLeavesTheTopOpen)
{
    // Centre (50, 52), radius 34: drawn at 0°, 90°, 180°, −30°, open at
    // 270° and 290°; its head's middle vertex at (74, 20).
    const QImage image = glyph("arrow.counterclockwise", 100);
    // With y pointing down, angles grow clockwise: 90° is the bottom (50, 86), and −30° is (50 +
    // 34 cos 30°, 52 − 17), about (79.4, 35).
    for (const QPointF& p : {QPointF(84, 52), QPointF(50, 86), QPointF(16, 52), QPointF(79.4, 35), QPointF(74, 20)})
        EXPECT_TRUE(isColour(image, p.x(), p.y(), kInk)) << p.x() << ", " << p.y();
    EXPECT_TRUE(isClearAt(image, 50, 18));
    EXPECT_TRUE(isClearAt(image, 61.6, 20.1));
}

TEST_F(InstrumentFirstGroupTest, EveryAccentMarkFollowsAChangedAccentAtTheNextPaint)
{
    struct Mark {
        const char* name;
        QPointF at;
    };
    const Mark marks[] = {
        {"folder.badge.plus", {78, 86}}, {"doc.zipper", {50, 26}},      {"tag", {73, 73}},
        {"internaldrive", {76, 50}},     {"externaldrive", {76, 50}},   {"clock", {50, 40}},
        {"list.bullet", {16, 27}},       {"square.grid.2x2", {26, 26}}, {"square.grid.3x3.fill", {18, 18}},
        {"photo", {56, 50}},
    };
    const Glyphs::Table* before = &GlyphArtwork::table();
    // Two different accents, so a mark with a fixed colour must fail for at least one of them.
    for (const QRgb chosen : {QRgb(0x19C37D), QRgb(0x7A33FF)}) {
        ThemeSpec theme = ThemeStore::shared().current();
        theme.accent = chosen;
        use(theme);
        // Stops here if the theme didn't take the accent, since every mark below would then fail
        // for the wrong reason.
        ASSERT_EQ(accent(), chosen);
        for (const Mark& mark : marks)
            EXPECT_TRUE(isColour(glyph(mark.name, 100), mark.at.x(), mark.at.y(), chosen))
                << mark.name << " " << std::hex << chosen;
    }
    // The same table object served both accents, so the drawers find the accent when they paint.
    EXPECT_EQ(&GlyphArtwork::table(), before);
}

} // namespace
} // namespace tarnwick
