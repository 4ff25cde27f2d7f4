/*
 * Checks a further set of instrument glyphs, mostly in a 100-point square at one pixel a point, so
 * coordinates read as percentages of the side. Three colours are told apart: the ink handed in
 * through the palette, and the accent and base taken from the theme. Wide rectangles then show
 * which measures stretch with the rectangle and which follow its width. SetUp fixes the theme and
 * dark appearance first, because drawing and expected colours both depend on them.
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

// Must differ from the theme's accent and base, or the probes couldn't tell which of the three a
// glyph used.
constexpr QRgb kInk = 0x203040;

class InstrumentSecondGroupTest : public GlyphTest {
protected:
    void SetUp() override
    {
        useBuiltIn(QStringLiteral("instrument"));
        Theme::setDark(true);
    }

    // The canvas, when given, is the area pictured, and may be larger than the rectangle drawn in.
    // That makes ink outside the rectangle visible; without it the picture ends at the rectangle's
    // edges.
    static QImage glyph(const QString& name, QRectF rect = QRectF(0, 0, 100, 100), QRgb ink = kInk,
                        std::optional<QRectF> canvas = std::nullopt)
    {
        return rendered(GlyphArtwork::table().value(name), inkPalette(ink), rect, 1, canvas);
    }
    static QRgb accent() { return Theme::accent().rgb() & 0xFFFFFF; }
    // The window colour, in which marks on filled shapes are drawn as if cut out of them.
    static QRgb base() { return Theme::base().resolve().rgb() & 0xFFFFFF; }
};

TEST_F(InstrumentSecondGroupTest, TheStarHasItsTenVerticesFromTheTopPoint)
{
    // Clockwise in steps of 36°, alternating between radius 44 and 19 about (50, 50). The second
    // outer point, for instance, is (50 + 44 cos 18°, 50 − 44 sin 18°) = (91.85, 36.4).
    const QPointF expected[] = {{50, 6},        {61.17, 34.63}, {91.85, 36.4}, {68.07, 55.87}, {75.86, 85.6},
                                {50, 69},       {24.14, 85.6},  {31.93, 55.87}, {8.15, 36.4}, {38.83, 34.63}};
    const QPainterPath star = GlyphArtwork::starPath(QRectF(0, 0, 100, 100));
    // Must hold before the loop, which reads elements by index up to the tenth.
    ASSERT_EQ(star.elementCount(), 11) << "ten vertices and the closing line";
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(star.elementAt(i).x, expected[i].x(), 0.01) << i;
        EXPECT_NEAR(star.elementAt(i).y, expected[i].y(), 0.01) << i;
    }
    EXPECT_EQ(QPointF(star.elementAt(10)), QPointF(50, 6));

    // Across a 200 × 100 rectangle the star stretches: x with the width.
    const QPainterPath wide = GlyphArtwork::starPath(QRectF(0, 0, 200, 100));
    // Twice the 91.85 of the square, while y keeps its 36.4.
    EXPECT_NEAR(wide.elementAt(2).x, 183.7, 0.01);
    EXPECT_NEAR(wide.elementAt(2).y, 36.4, 0.01);
}

TEST_F(InstrumentSecondGroupTest, TheSunsRaysAndTheFansBladesLieWhereTheirAnglesSay)
{
    const QImage sun = glyph("sun.max");
    // The 45° ray from (75.46, 75.46) to (82.53, 82.53), 7.15 wide.
    for (const double t : {76.0, 79.0, 82.0})
        EXPECT_TRUE(isColour(sun, t, t, kInk)) << t;
    // The ray's line runs from 36 to 46 from the centre. These two points lie on the same diagonal
    // at about 30 and 51, one short of the ray and one past it.
    EXPECT_TRUE(isClearAt(sun, 71.5, 71.5));
    EXPECT_TRUE(isClearAt(sun, 86, 86));
    EXPECT_TRUE(isColour(sun, 50, 50, accent()));
    EXPECT_TRUE(isColour(sun, 91, 50, kInk)) << "the ray at 0° points right";

    // Blades end at (82, 50), (34, 77.71) and (34, 22.29); nothing lies at
    // 60°, 180° and 300°.
    const QImage fan = glyph("fanblades");
    // At 28.8 from the centre, nine tenths of the blade length of 32, at 0°, 120° and 240°. The
    // clear points after it lie halfway between the blades, 28 out.
    for (const QPointF& p : {QPointF(78.8, 50), QPointF(35.6, 74.94), QPointF(35.6, 25.06)})
        EXPECT_TRUE(isColour(fan, p.x(), p.y(), kInk)) << p.x() << ", " << p.y();
    for (const QPointF& p : {QPointF(64, 74.25), QPointF(22, 50), QPointF(64, 25.75)})
        EXPECT_TRUE(isClearAt(fan, p.x(), p.y())) << p.x() << ", " << p.y();
    EXPECT_TRUE(isColour(fan, 50, 50, accent())) << "the hub";
}

TEST_F(InstrumentSecondGroupTest, TheDigitSquareCentresItsDigitInTheBaseOnAnInkSquare)
{
    const QImage three = glyph("3.square.fill");
    // The square from (6, 6) to (94, 94) with corners of radius 22.
    EXPECT_TRUE(isColour(three, 6.5, 50, kInk));
    EXPECT_TRUE(isColour(three, 93.2, 50, kInk));
    EXPECT_TRUE(isColour(three, 50, 6.5, kInk));
    EXPECT_TRUE(isClearAt(three, 5, 50));
    // The corner's arc is centred on (28, 28): (8, 8) is about 28 away, outside the radius of 22,
    // and (15, 15) about 18, inside it.
    EXPECT_TRUE(isClearAt(three, 8, 8)) << "a rounded corner";
    EXPECT_TRUE(isColour(three, 15, 15, kInk));
    // The digit: 62 points high in its line, so its figure is about 45
    // high, centred on (50, 50).
    const QRect digit = test::extentOf(three, base(), three.rect());
    // The tolerances leave room for the font, whose figures needn't sit exactly in the middle of
    // their line; the height is bounded on both sides for the same reason.
    EXPECT_NEAR(digit.center().x(), 50, 2);
    EXPECT_NEAR(digit.center().y(), 50, 4);
    EXPECT_GT(digit.height(), 38);
    EXPECT_LT(digit.height(), 52);
    EXPECT_GT(digit.width(), 20);

    // Other digits draw other figures on the same square.
    EXPECT_NE(glyph("1.square.fill"), three);
    EXPECT_NE(glyph("4.square.fill"), glyph("2.square.fill"));
}

TEST_F(InstrumentSecondGroupTest, FilledDiscsTakeTheirMarksFromTheBaseAndTwoIgnoreTheInk)
{
    for (const char* name : {"plus.circle.fill", "stop.circle.fill"}) {
        const QImage image = glyph(QLatin1String(name));
        // Comparing whole pictures drawn with two inks also covers the soft edge pixels, which
        // countOf skips because it counts opaque ones only.
        EXPECT_EQ(image, glyph(QLatin1String(name), QRectF(0, 0, 100, 100), 0xFF0000)) << name;
        EXPECT_TRUE(isColour(image, 10, 50, accent())) << name;
        EXPECT_TRUE(isColour(image, 50, 50, base())) << name;
        EXPECT_EQ(test::countOf(image, kInk), 0) << name;
    }
    const QImage xmark = glyph("xmark.circle.fill");
    EXPECT_TRUE(isColour(xmark, 10, 50, kInk));
    EXPECT_TRUE(isColour(xmark, 50, 50, base()));
    // Out on an arm of the cross, so a mere dot in the middle wouldn't pass.
    EXPECT_TRUE(isColour(xmark, 36, 36, base()));
}

TEST_F(InstrumentSecondGroupTest, OnlyTheGlyphsThatNameTheAccentShowIt)
{
    const QStringList plain{"rectangle.split.2x1", "menubar.dock.rectangle", "line.3.horizontal", "magnifyingglass",
                            "xmark", "xmark.circle.fill", "plus", "plus.circle", "eject.fill", "star", "info.circle",
                            "moon", "circle.lefthalf.filled", "1.square.fill", "2.square.fill", "3.square.fill",
                            "4.square.fill"};
    // The accent element of every other glyph of the group, at a point
    // inside it.
    const QList<std::pair<QString, QPointF>> accented{
        {"film", {51, 51}},
        {"sidebar.left", {21, 50}},
        {"sidebar.right", {79, 50}},
        {"rectangle.righthalf.inset.filled", {70, 50}},
        {"app.badge", {79, 21}},
        {"line.3.horizontal.decrease", {50, 76}},
        {"textformat", {78, 64}},
        {"plus.circle.fill", {20, 20}},
        {"record.circle", {50, 50}},
        {"stop.circle.fill", {20, 20}},
        {"star.fill", {50, 50}},
        {"sun.max", {50, 50}},
        {"cpu", {50, 50}},
        {"memorychip", {31, 50}},
        {"fanblades", {50, 50}},
        {"thermometer.medium", {50, 74}},
        {"battery.100", {21, 50}},
        {"chart.bar", {50, 63}},
    };
    // Counts fully opaque accent pixels over the whole picture, so no probe point is needed for
    // these.
    for (const QString& name : plain)
        EXPECT_EQ(test::countOf(glyph(name), accent()), 0) << name.toStdString();
    for (const auto& [name, at] : accented)
        EXPECT_TRUE(isColour(glyph(name), at.x(), at.y(), accent())) << name.toStdString();
    // 17 plain and 18 accented names. This guards the two lists against a lost entry; it doesn't
    // look at the table, so a new glyph has to be added here by hand.
    EXPECT_EQ(plain.size() + accented.size(), 35);
    // The cells of film and memorychip beside the accented one are ink.
    EXPECT_TRUE(isColour(glyph("film"), 27, 51, kInk));
    EXPECT_TRUE(isColour(glyph("memorychip"), 49, 50, kInk));
}

TEST_F(InstrumentSecondGroupTest, AWideRectangleStretchesEllipsesButKeepsRadiiAndWidths)
{
    const QRectF wide(0, 0, 200, 100);
    // The dot E(0.3, 0.3, 0.4, 0.4) becomes 80 × 40; the ring keeps its
    // stroke at 0.7 × 26.
    const QImage record = glyph("record.circle", wide);
    // Left 0.3 × 200 = 60 and width 80 end at pixel 139; top 30 and height 40 end at 69.
    const QRect dot = test::extentOf(record, accent(), record.rect());
    EXPECT_NEAR(dot.left(), 60, 1);
    EXPECT_NEAR(dot.right(), 139, 1);
    EXPECT_NEAR(dot.top(), 30, 1);
    EXPECT_NEAR(dot.bottom(), 69, 1);
    // 18.2 wide although the rectangle is twice as wide as before: the stroke width doesn't
    // stretch.
    EXPECT_NEAR(test::runThrough(record, QPoint(12, 50), 1, 0), 18, 1);

    // The middle bar (80, 34, 40, 58) has corners of 0.06 × 200 = 12.
    const QImage bars = glyph("chart.bar", wide);
    // The corner's centre is (92, 46), so this pixel lies beyond the radius of 12. With a radius
    // taken from the height, 0.06 × 100 = 6, it would be inked.
    EXPECT_TRUE(isClearAt(bars, 82, 36));
    EXPECT_TRUE(isColour(bars, 88, 42, accent()));

    // The moon's arcs stay circular (radius 84 about the middle): its top
    // rises 34 above a rectangle placed 100 down a taller picture.
    const QImage moon = glyph("moon", QRectF(0, 100, 200, 100), kInk, QRectF(0, 0, 200, 300));
    EXPECT_TRUE(isColour(moon, 90, 75, kInk));
    EXPECT_TRUE(isColour(moon, 20, 150, kInk));
    EXPECT_TRUE(isClearAt(moon, 180, 150)) << "open to the right";

    // The digit's size follows the width too: taller than in a square of
    // the rectangle's height.
    const QImage three = glyph("3.square.fill", QRectF(0, 100, 200, 100), kInk, QRectF(0, 0, 200, 300));
    // A square of side 100 gives a figure about 45 high; sized by the width of 200 it is about 90,
    // and 70 separates the two.
    EXPECT_GT(test::extentOf(three, base(), three.rect()).height(), 70);
}

TEST_F(InstrumentSecondGroupTest, TheHalfDiscFillsTheLeftAndTheCrescentOpensRight)
{
    const QImage half = glyph("circle.lefthalf.filled");
    EXPECT_TRUE(isColour(half, 30, 50, kInk));
    EXPECT_TRUE(isClearAt(half, 70, 50));
    // The right half is clear inside, so ink this far right can only be the ring.
    EXPECT_TRUE(isColour(half, 92, 50, kInk)) << "the ring";
    const QImage moon = glyph("moon");
    EXPECT_TRUE(isColour(moon, 15, 50, kInk));
    EXPECT_TRUE(isClearAt(moon, 70, 50));
    EXPECT_TRUE(isColour(moon, 50, 12, kInk)) << "the upper horn";
    EXPECT_TRUE(isColour(moon, 50, 88, kInk)) << "the lower horn";
}

} // namespace
} // namespace tarnwick
