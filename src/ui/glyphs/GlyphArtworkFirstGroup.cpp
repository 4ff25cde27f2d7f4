// The instrument glyphs "chevron.left" to "photo": lines, rounded
// rectangles and ellipses in the ink, with the accent on the badges, teeth,
// lights, hands, the top bullet, the first grid cell and the sun.
#include "ui/glyphs/GlyphUnits.h"

#include <array>
#include <utility>

namespace tarnwick::GlyphArtwork {
namespace {

// Each chevron is mirrored about the middle of its long axis: here both ends sit 0.34 above and
// below the tip at 0.50.
constexpr std::array<QPointF, 3> kChevronLeft{{{0.66, 0.16}, {0.32, 0.50}, {0.66, 0.84}}};
constexpr std::array<QPointF, 3> kChevronRight{{{0.34, 0.16}, {0.68, 0.50}, {0.34, 0.84}}};
constexpr std::array<QPointF, 3> kChevronUp{{{0.16, 0.66}, {0.50, 0.32}, {0.84, 0.66}}};
constexpr std::array<QPointF, 3> kChevronDown{{{0.16, 0.34}, {0.50, 0.68}, {0.84, 0.34}}};

// The drawer keeps a reference to the array, not a copy, so the argument must outlive the table.
// The four constants have static storage; a temporary passed here would leave the drawer dangling.
Glyphs::Drawer chevron(const std::array<QPointF, 3>& points)
{
    return [&points](QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette) {
        drawChevron(painter, rect, palette, points);
    };
}

void arrowRight(const Units& g, const QColor& ink)
{
    g.stroke(g.line({{0.12, 0.50}, {0.84, 0.50}}), ink, 1);
    // The head's middle point repeats the shaft's end at (0.84, 0.50); move both together or the
    // tip splits.
    g.stroke(g.line({{0.58, 0.24}, {0.84, 0.50}, {0.58, 0.76}}), ink, 1);
}

void arrowRightToLine(const Units& g, const QColor& ink)
{
    g.stroke(g.line({{0.08, 0.50}, {0.70, 0.50}}), ink, 1);
    g.stroke(g.line({{0.46, 0.28}, {0.70, 0.50}, {0.46, 0.72}}), ink, 1);
    // The bar stands 0.18 to the right of the arrow tip at 0.70, so a gap stays between them even
    // with both round-ended strokes.
    g.stroke(g.line({{0.88, 0.16}, {0.88, 0.84}}), ink, 1);
}

void arrowDownCircle(const Units& g, const QColor& ink)
{
    // The ring is thinner than the arrow inside it, and the arrow's ends at 0.26 and 0.72 stay
    // well within its 0.08 to 0.92.
    g.stroke(g.oval(0.08, 0.08, 0.84, 0.84), ink, 0.8);
    g.stroke(g.line({{0.50, 0.26}, {0.50, 0.72}}), ink, 1);
    g.stroke(g.line({{0.30, 0.52}, {0.50, 0.72}, {0.70, 0.52}}), ink, 1);
}

void arrowCounterclockwise(const Units& g, const QColor& ink)
{
    // From the upper right down round the bottom to the upper left: the
    // gap of 60° at the top holds the head.
    QPainterPath arc;
    // The sweep is 300°. It starts near (0.72, 0.26), just under the head's corner at (0.74,
    // 0.20), so changing the start angle means moving the head too.
    addArc(arc, g.rect, {0.50, 0.52}, 0.34, -50, 250);
    g.stroke(arc, ink, 0.85);
    g.stroke(g.line({{0.52, 0.06}, {0.74, 0.20}, {0.56, 0.36}}), ink, 0.85);
}

void folder(const Units& g, const QColor& ink)
{
    // The body begins at 0.26 and the tab below ends at 0.30; the overlap of 0.04 joins the two
    // fills without a seam.
    g.fill(g.rr(0.06, 0.26, 0.88, 0.60, 0.16), ink);
    g.fill(g.rr(0.06, 0.14, 0.40, 0.16, 0.06), ink);
}

void folderBadgePlus(const Units& g, const QColor& ink)
{
    // The body ends at 0.76 instead of the plain folder's 0.94, which makes room for the plus
    // centred at (0.78, 0.72). The plus comes last so that it lies over the body's corner.
    g.fill(g.rr(0.04, 0.26, 0.72, 0.56, 0.16), ink);
    g.fill(g.rr(0.04, 0.14, 0.34, 0.16, 0.06), ink);
    g.stroke(g.line({{0.78, 0.52}, {0.78, 0.92}}), accent(), 0.8);
    g.stroke(g.line({{0.58, 0.72}, {0.98, 0.72}}), accent(), 0.8);
}

// The sheet outline shared by the text and zipper documents, which draw it first and put their
// marks on top.
void page(const Units& g, const QColor& ink) { g.stroke(g.rr(0.16, 0.08, 0.68, 0.84, 0.14), ink, 0.8); }

void docText(const Units& g, const QColor& ink)
{
    page(g, ink);
    for (const double y : {0.34, 0.52, 0.70})
        g.stroke(g.line({{0.30, y}, {0.70, y}}), ink, 0.55);
}

void docZipper(const Units& g, const QColor& ink)
{
    page(g, ink);
    // Teeth 0.09 tall at steps of 0.16 leave gaps of 0.07; x from 0.44 to 0.56 centres them on the
    // sheet.
    for (const double y : {0.22, 0.38, 0.54, 0.70})
        g.fill(g.rr(0.44, y, 0.12, 0.09, 0.03), accent());
}

void trash(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.20, 0.24, 0.60, 0.66, 0.14), ink, 0.8);
    // The lid is wider than the bin and sits 0.06 above its top edge; the short line over it is
    // the handle.
    g.stroke(g.line({{0.10, 0.18}, {0.90, 0.18}}), ink, 0.8);
    g.stroke(g.line({{0.38, 0.10}, {0.62, 0.10}}), ink, 0.8);
}

void tag(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.10, 0.10, 0.62, 0.62, 0.14), ink, 0.8);
    // The disc's centre (0.73, 0.73) falls almost on the square's lower right corner, and painting
    // it second covers the outline there.
    g.fill(g.oval(0.56, 0.56, 0.34, 0.34), accent());
}

void internalDrive(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.08, 0.20, 0.84, 0.60, 0.18), ink, 0.8);
    // The light is centred at y 0.50, the middle of this body and of the external drive's
    // shallower one, so both drives use the same oval.
    g.fill(g.oval(0.68, 0.42, 0.16, 0.16), accent());
}

void externalDrive(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.08, 0.24, 0.84, 0.52, 0.16), ink, 0.8);
    g.stroke(g.line({{0.24, 0.50}, {0.52, 0.50}}), ink, 0.55);
    g.fill(g.oval(0.68, 0.42, 0.16, 0.16), accent());
}

void house(const Units& g, const QColor& ink)
{
    g.stroke(g.line({{0.10, 0.50}, {0.50, 0.12}, {0.90, 0.50}}), ink, 1);
    // The walls are left open at the top because the roof closes the shape. At x = 0.20 the roof
    // line runs at about 0.405, a little above the wall's start at 0.46.
    g.stroke(g.line({{0.20, 0.46}, {0.20, 0.90}, {0.80, 0.90}, {0.80, 0.46}}), ink, 0.8);
}

void buildingColumns(const Units& g, const QColor& ink)
{
    g.stroke(g.line({{0.08, 0.34}, {0.50, 0.12}, {0.92, 0.34}}), ink, 0.8);
    // Three columns at steps of 0.24, with the middle one under the roof's peak at x = 0.50.
    for (const double x : {0.26, 0.50, 0.74})
        g.stroke(g.line({{x, 0.44}, {x, 0.80}}), ink, 0.6);
    g.stroke(g.line({{0.10, 0.90}, {0.90, 0.90}}), ink, 0.8);
}

void personCropSquare(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.10, 0.10, 0.80, 0.80, 0.22), ink, 0.8);
    g.fill(g.oval(0.36, 0.26, 0.28, 0.28), ink);
    g.stroke(g.line({{0.28, 0.78}, {0.72, 0.78}}), ink, 0.9);
}

void clock(const Units& g, const QColor& ink)
{
    g.stroke(g.oval(0.08, 0.08, 0.84, 0.84), ink, 0.8);
    // Both hands are one line bending at (0.50, 0.52), so the round join leaves no notch where
    // they meet.
    g.stroke(g.line({{0.50, 0.28}, {0.50, 0.52}, {0.72, 0.60}}), accent(), 0.7);
}

void shieldLeftHalfFilled(const Units& g, const QColor& ink)
{
    const QPainterPath shield =
        g.line({{0.50, 0.06}, {0.88, 0.22}, {0.88, 0.56}, {0.50, 0.94}, {0.12, 0.56}, {0.12, 0.22}}, true);
    QColor tint = ink;
    // The tint scales the ink's own alpha, so translucent ink stays in proportion: an alpha of 0.8
    // becomes 0.2.
    tint.setAlphaF(ink.alphaF() * 0.25);
    g.fill(shield, tint);
    // The outline follows the fill so that its inner half is not tinted over.
    g.stroke(shield, ink, 0.7);
}

void globe(const Units& g, const QColor& ink)
{
    g.stroke(g.oval(0.08, 0.08, 0.84, 0.84), ink, 0.7);
    // The narrow oval shares the outer one's centre, top and bottom, so the two touch at the poles
    // like a meridian.
    g.stroke(g.oval(0.32, 0.08, 0.36, 0.84), ink, 0.5);
    g.stroke(g.line({{0.10, 0.50}, {0.90, 0.50}}), ink, 0.5);
}

void network(const Units& g, const QColor& ink)
{
    g.stroke(g.oval(0.12, 0.12, 0.76, 0.76), ink, 0.7);
    // The ends lie on the circle: with radius 0.38, a chord 0.12 above the centre reaches about
    // 0.36 to each side, hence 0.14 and 0.86. A new height needs new ends.
    g.stroke(g.line({{0.14, 0.38}, {0.86, 0.38}}), ink, 0.5);
    g.stroke(g.line({{0.14, 0.64}, {0.86, 0.64}}), ink, 0.5);
}

void listBullet(const Units& g, const QColor& ink)
{
    // Only the first pass sees this flag true, so the accent goes to the top bullet and not to its
    // text bar.
    bool first = true;
    for (const double y : {0.20, 0.46, 0.72}) {
        g.fill(g.rr(0.08, y, 0.16, 0.14, 0.05), first ? accent() : ink);
        g.fill(g.rr(0.34, y, 0.58, 0.14, 0.05), ink);
        first = false;
    }
}

// Cells of a grid, column by column, the top-left one in the accent.
void grid(const Units& g, const QColor& ink, std::initializer_list<double> starts, double side, double radius)
{
    bool first = true;
    // One list of starts serves both axes, so n starts give n × n cells: two give four, three give
    // nine. Column and row spacing cannot differ.
    for (const double x : starts) {
        for (const double y : starts) {
            g.fill(g.rr(x, y, side, side, radius), first ? accent() : ink);
            first = false;
        }
    }
}

// Cells cover 0.08 to 0.44 and 0.56 to 0.92, leaving a gap of 0.12 and equal margins of 0.08.
void squareGrid2x2(const Units& g, const QColor& ink) { grid(g, ink, {0.08, 0.56}, 0.36, 0.10); }

// Starts 0.33 apart with a side of 0.24 leave gaps of 0.09 between cells.
void squareGrid3x3Fill(const Units& g, const QColor& ink) { grid(g, ink, {0.06, 0.39, 0.72}, 0.24, 0.07); }

void squareFill(const Units& g, const QColor& ink) { g.fill(g.rr(0.12, 0.12, 0.76, 0.76, 0.20), ink); }

void rectangleStack(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.10, 0.32, 0.80, 0.56, 0.16), ink, 0.8);
    // The lines behind the front card shorten upward, 0.56 wide and then 0.40, both centred on
    // 0.50, which suggests depth.
    g.stroke(g.line({{0.22, 0.20}, {0.78, 0.20}}), ink, 0.6);
    g.stroke(g.line({{0.30, 0.08}, {0.70, 0.08}}), ink, 0.6);
}

void photo(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.08, 0.16, 0.84, 0.68, 0.16), ink, 0.8);
    g.fill(g.oval(0.42, 0.36, 0.28, 0.28), accent());
}

} // namespace

void addFirstGroup(Glyphs::Table& table)
{
    // The chevrons share one drawer maker and differ only in their points; the other routines take
    // units and an ink, and `inkEntry` makes drawers of them. The name is the lookup key, so it
    // must match what callers ask for exactly.
    const std::pair<const char*, Glyphs::Drawer> entries[] = {
        {"chevron.left", chevron(kChevronLeft)},
        {"chevron.right", chevron(kChevronRight)},
        {"chevron.up", chevron(kChevronUp)},
        {"chevron.down", chevron(kChevronDown)},
        {"arrow.right", inkEntry(arrowRight)},
        {"arrow.right.to.line", inkEntry(arrowRightToLine)},
        {"arrow.down.circle", inkEntry(arrowDownCircle)},
        {"arrow.counterclockwise", inkEntry(arrowCounterclockwise)},
        {"folder", inkEntry(folder)},
        {"folder.badge.plus", inkEntry(folderBadgePlus)},
        {"doc.text", inkEntry(docText)},
        {"doc.zipper", inkEntry(docZipper)},
        {"trash", inkEntry(trash)},
        {"tag", inkEntry(tag)},
        {"internaldrive", inkEntry(internalDrive)},
        {"externaldrive", inkEntry(externalDrive)},
        {"house", inkEntry(house)},
        {"building.columns", inkEntry(buildingColumns)},
        {"person.crop.square", inkEntry(personCropSquare)},
        {"clock", inkEntry(clock)},
        {"shield.lefthalf.filled", inkEntry(shieldLeftHalfFilled)},
        {"globe", inkEntry(globe)},
        {"network", inkEntry(network)},
        {"list.bullet", inkEntry(listBullet)},
        {"square.grid.2x2", inkEntry(squareGrid2x2)},
        {"square.grid.3x3.fill", inkEntry(squareGrid3x3Fill)},
        {"square.fill", inkEntry(squareFill)},
        {"rectangle.stack", inkEntry(rectangleStack)},
        {"photo", inkEntry(photo)},
    };
    for (const auto& [name, drawer] : entries)
        table.insert(QString::fromLatin1(name), drawer);
}

} // namespace tarnwick::GlyphArtwork
