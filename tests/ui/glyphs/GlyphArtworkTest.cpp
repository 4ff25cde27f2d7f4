/*
 * Tests the instrument style's drawing table from its helpers upwards: stroke width and pen, unit
 * coordinates turned into points and paths, then single glyphs rendered and probed at chosen
 * pixels. Later cases go through GlyphImage, which finds a drawer by symbol and current theme, and
 * compare its pictures with drawers called directly. There a style must be registered and a theme
 * chosen before painting, and the registration outlives the case.
 */
#include "GlyphFixture.h"
#include "GlyphProbes.h"
#include "ui/glyphs/BauhausGlyphs.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/glyphs/GlyphArtwork.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/glyphs/MeetingGlyphs.h"
#include "support/CaseCopy.h"

#include <QSet>

namespace tarnwick {
namespace {

using test::GlyphTest;
using test::inkPalette;
using test::isClearAt;
using test::isColour;
using test::rendered;

// The names expected in the table, without repeats. A symbol added to the table needs its name
// here and new counts in the cases below.
const QStringList kNames{
    "chevron.left", "chevron.right", "chevron.up", "chevron.down", "arrow.right", "arrow.right.to.line",
    "arrow.down.circle", "arrow.counterclockwise", "folder", "folder.badge.plus", "doc.text", "doc.zipper", "trash",
    "tag", "internaldrive", "externaldrive", "house", "building.columns", "person.crop.square", "clock",
    "shield.lefthalf.filled", "globe", "network", "list.bullet", "square.grid.2x2", "square.grid.3x3.fill",
    "square.fill", "rectangle.stack", "photo", "film", "sidebar.left", "sidebar.right", "rectangle.split.2x1",
    "rectangle.righthalf.inset.filled", "menubar.dock.rectangle", "app.badge", "line.3.horizontal",
    "line.3.horizontal.decrease", "magnifyingglass", "textformat", "xmark", "xmark.circle.fill", "plus",
    "plus.circle", "plus.circle.fill", "eject.fill", "record.circle", "stop.circle.fill", "star", "star.fill",
    "info.circle", "moon", "sun.max", "circle.lefthalf.filled", "1.square.fill", "2.square.fill", "3.square.fill",
    "4.square.fill", "cpu", "memorychip", "fanblades", "thermometer.medium", "battery.100", "chart.bar"};

class GlyphArtworkTest : public GlyphTest {};

// Equal sizes alone would not prove equal names: the table holds 64 entries, the set shows 64
// different names, and each one is found in the table, which leaves no room for an unlisted
// symbol.
TEST_F(GlyphArtworkTest, TheTableHoldsTheSixtyFourNamesAndEachDrawsInsideItsSquare)
{
    useBuiltIn(QStringLiteral("instrument"));
    const Glyphs::Table& table = GlyphArtwork::table();
    EXPECT_EQ(table.size(), 64);
    EXPECT_EQ(QSet<QString>(kNames.begin(), kNames.end()).size(), 64);
    for (const QString& name : kNames) {
        ASSERT_TRUE(table.contains(name)) << name.toStdString();
        // Drawn into the middle of a larger picture: something shows and
        // nothing reaches beyond the square, strokes' round caps included.
        const QImage image = rendered(table.value(name), inkPalette(0x203040), QRectF(20, 20, 100, 100), 1,
                                      QRectF(0, 0, 140, 140));
        const QRect inked = test::inkedExtent(image);
        EXPECT_GT(inked.width() * inked.height(), 300) << name.toStdString();
        // The allowed area runs from 14 to 126, six pixels beyond the 20 to 120 box on each side,
        // which leaves room for about half of a 13-wide stroke.
        EXPECT_TRUE(QRect(14, 14, 112, 112).contains(inked)) << name.toStdString();
    }
    EXPECT_EQ(&GlyphArtwork::table(), &table) << "built once";
}

// The expected widths are 0.13 of the rectangle's width but no less than 1.4: 100 gives 13, while
// 10 would give 1.3 and is raised to 1.4. The factor comes after that, so 0.55 gives 1.4 × 0.55 =
// 0.77. Clamping last would turn 1.3 × 0.55 = 0.715 back into 1.4, and thin strokes would lose
// their lighter weight.
TEST_F(GlyphArtworkTest, TheBaseWidthIsClampedBeforeAStrokesFactor)
{
    EXPECT_DOUBLE_EQ(GlyphArtwork::lineWidth(QRectF(0, 0, 100, 100)), 13);
    EXPECT_DOUBLE_EQ(GlyphArtwork::lineWidth(QRectF(5, 5, 10, 10)), 1.4);
    EXPECT_DOUBLE_EQ(GlyphArtwork::lineWidth(QRectF(0, 0, 100, 300)), 13) << "the width decides";
    const QPen pen = GlyphArtwork::pen(QRectF(0, 0, 10, 10), Qt::black, 0.55);
    EXPECT_NEAR(pen.widthF(), 0.77, 1e-12);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.joinStyle(), Qt::RoundJoin);
    EXPECT_EQ(pen.miterLimit(), 10);
    EXPECT_EQ(pen.style(), Qt::SolidLine);
}

TEST_F(GlyphArtworkTest, UnitPointsFollowWidthAndHeightAndRadiiTheWidth)
{
    const QRectF rect(10, 20, 100, 200);
    EXPECT_EQ(GlyphArtwork::point(rect, 0.5, 0.5), QPointF(60, 120));
    EXPECT_EQ(GlyphArtwork::box(rect, 0.1, 0.1, 0.5, 0.5), QRectF(20, 40, 50, 100));
    EXPECT_EQ(GlyphArtwork::ellipse(rect, 0, 0, 1, 1).boundingRect(), rect);

    // A corner of radius 16 on both axes: its arc about (26, 36) passes
    // between these two points; a radius of 0.16 of the height (32 down)
    // would leave the first one outside.
    const QPainterPath corner = GlyphArtwork::rounded(rect, 0, 0, 1, 1, 0.16);
    EXPECT_EQ(corner.boundingRect(), rect);
    // The distance from (26, 36) decides: 10.5 on both axes is about 14.8, inside the radius of
    // 16, and 12.5 on both is about 17.7, outside.
    EXPECT_TRUE(corner.contains(QPointF(15.5, 25.5)));
    EXPECT_FALSE(corner.contains(QPointF(13.5, 23.5)));
    // Below y = 36 the left side is straight, so x = 10.5 is inside; at y = 31 the point is about
    // 16.3 from the centre and falls outside the arc.
    EXPECT_TRUE(corner.contains(QPointF(10.5, 37)));
    EXPECT_FALSE(corner.contains(QPointF(10.5, 31)));
}

TEST_F(GlyphArtworkTest, APolylineOfNoPointsIsAnEmptyPathClosedOrNot)
{
    for (const bool closed : {false, true}) {
        const QPainterPath path = GlyphArtwork::polyline({}, closed, QRectF(0, 0, 10, 10));
        EXPECT_TRUE(path.isEmpty());
        EXPECT_EQ(path.elementCount(), 0);
    }
    // Unit points land at x = 10 + 10u and y = 20 + 40v, so (0, 1) becomes (10, 60). Closing adds
    // a line back to the start as the fourth element.
    const QPainterPath triangle = GlyphArtwork::polyline({{0, 0}, {1, 0}, {0, 1}}, true, QRectF(10, 20, 10, 40));
    ASSERT_EQ(triangle.elementCount(), 4) << "three points and the closing line";
    EXPECT_EQ(QPointF(triangle.elementAt(1)), QPointF(20, 20));
    EXPECT_EQ(QPointF(triangle.elementAt(2)), QPointF(10, 60));
    EXPECT_EQ(QPointF(triangle.elementAt(3)), QPointF(10, 20));
}

TEST_F(GlyphArtworkTest, TheLeftChevronAtTwentyPointsIsOneRoundLineTwoPointSixWide)
{
    useBuiltIn(QStringLiteral("instrument"));
    constexpr double scale = 10;
    const QImage image = rendered(GlyphArtwork::table().value("chevron.left"), inkPalette(0x203040),
                                  QRectF(0, 0, 20, 20), scale);
    // The three points and the middle of both legs are inked.
    for (const QPointF& p : {QPointF(13.2, 3.2), QPointF(6.4, 10), QPointF(13.2, 16.8), QPointF(9.8, 6.6),
                             QPointF(9.8, 13.4)})
        EXPECT_TRUE(isColour(image, p.x(), p.y(), 0x203040, scale)) << p.x() << ", " << p.y();
    // Across a leg, 1.3 either side of its middle line: inked at 1.1,
    // clear at 1.5 (the normal of the upper leg is (1, 1)/√2).
    const double n = 1 / std::sqrt(2.0);
    EXPECT_TRUE(isColour(image, 9.8 + 1.1 * n, 6.6 + 1.1 * n, 0x203040, scale));
    EXPECT_TRUE(isColour(image, 9.8 - 1.1 * n, 6.6 - 1.1 * n, 0x203040, scale));
    EXPECT_TRUE(isClearAt(image, 9.8 + 1.5 * n, 6.6 + 1.5 * n, scale));
    EXPECT_TRUE(isClearAt(image, 9.8 - 1.5 * n, 6.6 - 1.5 * n, scale));
    // Round cap and join: 1.2 beyond each end along the line is inked
    // near the middle of the cap, while its square corner stays clear.
    EXPECT_TRUE(isColour(image, 13.2 + 1.1 * n, 3.2 - 1.1 * n, 0x203040, scale));
    // Going 1.25 outwards along the leg and 1.25 across it adds up to about 1.77 to the right. A
    // square cap would cover that spot, since both parts are below the half width of 1.3; a round
    // one ends 1.3 from the point.
    EXPECT_TRUE(isClearAt(image, 13.2 + 1.25 * n * 2, 3.2, scale)) << "no square cap";
    EXPECT_TRUE(isColour(image, 5.2, 10, 0x203040, scale)) << "the join reaches 1.2 left of the tip";
    // A mitred right angle would reach 1.3 × √2, about 1.84, left of the tip at 6.4, so this point
    // 1.5 left of it would be inked.
    EXPECT_TRUE(isClearAt(image, 4.9, 10, scale)) << "no miter";
}

TEST_F(GlyphArtworkTest, TheFilledStarTakesTheAccentWhateverTheInk)
{
    useBuiltIn(QStringLiteral("instrument"));
    const QRgb accent = Theme::accent().rgb() & 0xFFFFFF;
    const Glyphs::Drawer star = GlyphArtwork::table().value("star.fill");
    const QImage red = rendered(star, inkPalette(0xFF0000), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(isColour(red, 50, 50, accent));
    EXPECT_TRUE(isColour(red, 50, 10, accent)) << "the top point";
    EXPECT_EQ(red, rendered(star, inkPalette(0x00FF00, true), QRectF(0, 0, 100, 100)));
    EXPECT_EQ(test::countOf(red, 0xFF0000), 0);
}

TEST_F(GlyphArtworkTest, InstrumentDrawsTheTableThenTheMeetingGlyphsThenTheCatalogue)
{
    Glyphs::registerDrawnStyles();
    useBuiltIn(QStringLiteral("instrument"));
    const Glyphs::Table* table = GlyphImage::styleTable(ThemeStyle::instrument);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size(), 67) << "64 and the three meeting glyphs";
    // Goes through the symbol lookup for the current theme, whereas `drawn` below is handed its
    // drawer. Equal pictures therefore show which table the lookup chose.
    const auto painted = [](const QString& symbol) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        GlyphImage::paint(painter, QRectF(0, 0, 40, 40), symbol, QColor(0x203040), false);
        return image;
    };
    const auto drawn = [](const Glyphs::Drawer& drawer) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        GlyphImage::render(painter, QRectF(0, 0, 40, 40), drawer, QColor(0x203040), false);
        return image;
    };
    EXPECT_EQ(painted("folder"), drawn(GlyphArtwork::table().value("folder")));
    EXPECT_NE(painted("folder"), drawn(Glyphs::bauhaus().value("folder")));
    EXPECT_EQ(painted("bell"), drawn(MeetingGlyphs::table().value("bell")));
    EXPECT_EQ(painted("video.fill"), drawn(MeetingGlyphs::table().value("video.fill")));
    // Null means that no table draws the symbol; paint then falls back to the catalogue and still
    // leaves ink in the picture.
    EXPECT_EQ(GlyphImage::drawing("gearshape"), nullptr) << "the catalogue's gear";
    const QImage gear = painted("gearshape");
    EXPECT_GT(test::countOf(gear, 0x203040), 20);
}

// Counts how often the glyph image asks for the instrument table.
int instrumentRequests = 0;
const Glyphs::Table& countedInstrument()
{
    ++instrumentRequests;
    return GlyphArtwork::table();
}

// The base table is built once a process, on its first glyph.
TEST_F(GlyphArtworkTest, ClassicAndMonoNeverAskForTheTable)
{
    if (test::ranInFreshCopy())
        return;
    // Has to be in place before the first instrument glyph: a table built earlier would be kept,
    // and the counter would miss the request.
    GlyphImage::registerBaseTable(ThemeStyle::instrument, &countedInstrument);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (const char* theme : {"graphite", "mono-flat"}) {
        useBuiltIn(QLatin1String(theme));
        for (const QString& name : kNames)
            GlyphImage::paint(painter, QRectF(0, 0, 20, 20), name, std::nullopt, false);
        EXPECT_EQ(GlyphImage::styleTable(Theme::resolved().style), nullptr) << theme;
    }
    // Checked before the switch to instrument: 128 paints under two themes have caused no request,
    // and the 64 that follow cause exactly one.
    EXPECT_EQ(instrumentRequests, 0);
    useBuiltIn(QStringLiteral("instrument"));
    for (const QString& name : kNames)
        GlyphImage::paint(painter, QRectF(0, 0, 20, 20), name, std::nullopt, false);
    EXPECT_EQ(instrumentRequests, 1) << "asked once, on the first instrument glyph";
}

} // namespace
} // namespace tarnwick
