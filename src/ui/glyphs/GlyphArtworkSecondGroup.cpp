// The instrument glyphs "film" to "chart.bar": frames, discs, rays, arcs
// and digits in the ink, the accent on one element of most, and marks in
// the theme's base colour on the filled discs and squares.
#include "ui/glyphs/GlyphUnits.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace tarnwick::GlyphArtwork {
namespace {

// Kept as arrays because `strokePair` takes two spans, one for each open line of the cross.
constexpr std::array<QPointF, 2> kXmarkFirst{{{0.2, 0.2}, {0.8, 0.8}}};
constexpr std::array<QPointF, 2> kXmarkSecond{{{0.8, 0.2}, {0.2, 0.8}}};
constexpr std::array<QPointF, 2> kPlusFirst{{{0.5, 0.14}, {0.5, 0.86}}};
constexpr std::array<QPointF, 2> kPlusSecond{{{0.14, 0.5}, {0.86, 0.5}}};

// A unit point `radius` out from the centre at `degrees` (toward +y).
QPointF spoke(double radius, double degrees)
{
    // Degrees become radians for the library functions. As y grows downward, radius 0.36 at 90°
    // gives (0.5, 0.86), straight below the centre.
    const double angle = degrees * std::numbers::pi / 180;
    return {0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle)};
}

void film(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.08, 0.16, 0.84, 0.68, 0.16), ink, 0.8);
    // The squares start at 0.20, 0.44 and 0.68; the middle one, centred near 0.5, takes the
    // accent.
    for (int i = 0; i < 3; ++i)
        g.fill(g.rr(0.20 + 0.24 * i, 0.44, 0.14, 0.14, 0.05), i == 1 ? accent() : ink);
}

// The window the sidebar and split glyphs sit in.
void frame(const Units& g, const QColor& ink) { g.stroke(g.rr(0.06, 0.16, 0.88, 0.68, 0.16), ink, 0.7); }

void sidebarLeft(const Units& g, const QColor& ink)
{
    frame(g, ink);
    // The panel repeats the frame's left edge, top, height and corner radius, so its outer corners
    // follow the frame's. Drawn second, it covers the inner half of the frame's stroke on that
    // side.
    g.fill(g.rr(0.06, 0.16, 0.30, 0.68, 0.16), accent());
}

void sidebarRight(const Units& g, const QColor& ink)
{
    frame(g, ink);
    // 0.64 + 0.30 = 0.94, the frame's right edge (0.06 + 0.88), so the panel ends flush with it. A
    // new width needs a new x here, unlike on the left.
    g.fill(g.rr(0.64, 0.16, 0.30, 0.68, 0.16), accent());
}

void rectangleSplit(const Units& g, const QColor& ink)
{
    frame(g, ink);
    // The divider stops 0.02 short of the frame's top and bottom lines, and the strokes' thickness
    // closes the difference.
    g.stroke(g.line({{0.5, 0.18}, {0.5, 0.82}}), ink, 0.6);
}

void rectangleRightHalfInset(const Units& g, const QColor& ink)
{
    frame(g, ink);
    // The panel keeps 0.06 from the frame at the top, right and bottom: it ends at 0.88 and 0.78
    // where the frame ends at 0.94 and 0.84.
    g.fill(g.rr(0.52, 0.22, 0.36, 0.56, 0.12), accent());
}

void menubarDock(const Units& g, const QColor& ink)
{
    frame(g, ink);
    g.fill(g.rr(0.06, 0.16, 0.88, 0.18, 0.08), ink);
}

void appBadge(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.08, 0.12, 0.72, 0.72, 0.20), ink, 0.8);
    // The badge is centred at (0.79, 0.21), over the square's upper right corner, and is painted
    // second so that it hides the outline beneath.
    g.fill(g.oval(0.60, 0.02, 0.38, 0.38), accent());
}

void lines(const Units& g, const QColor& ink)
{
    for (const double y : {0.24, 0.50, 0.76})
        g.stroke(g.line({{0.1, y}, {0.9, y}}), ink, 0.75);
}

void linesDecrease(const Units& g, const QColor& ink)
{
    g.stroke(g.line({{0.1, 0.24}, {0.9, 0.24}}), ink, 0.75);
    g.stroke(g.line({{0.2, 0.5}, {0.8, 0.5}}), ink, 0.75);
    // The lines are 0.8, 0.6 and 0.32 long, each centred on 0.5, and only the shortest is in the
    // accent.
    g.stroke(g.line({{0.34, 0.76}, {0.66, 0.76}}), accent(), 0.75);
}

void magnifyingGlass(const Units& g, const QColor& ink)
{
    g.stroke(g.oval(0.1, 0.1, 0.6, 0.6), ink, 0.8);
    // The lens has centre 0.4 and radius 0.3, so its edge crosses the diagonal at about 0.61. The
    // handle starts at 0.66, near enough for the thick strokes to meet.
    g.stroke(g.line({{0.66, 0.66}, {0.92, 0.92}}), ink, 0.8);
}

void textFormat(const Units& g, const QColor& ink)
{
    g.stroke(g.line({{0.14, 0.84}, {0.42, 0.14}, {0.7, 0.84}}), ink, 0.7);
    // The bar's ends lie on the legs: at y = 0.6 the left leg is at x ≈ 0.24 and the right one at
    // x ≈ 0.60. Moving the bar up or down means recomputing both.
    g.stroke(g.line({{0.24, 0.6}, {0.6, 0.6}}), ink, 0.6);
    g.stroke(g.line({{0.78, 0.44}, {0.78, 0.84}}), accent(), 0.7);
}

void xmark(const Units& g, const QColor& ink) { strokePair(g.painter, ink, kXmarkFirst, kXmarkSecond, g.rect); }

void xmarkCircleFill(const Units& g, const QColor& ink)
{
    g.fill(g.oval(0.04, 0.04, 0.92, 0.92), ink);
    // The cross must follow the disc, or the fill would cover it. In the theme's base colour it
    // reads as cut out of the ink.
    g.stroke(g.line({{0.32, 0.32}, {0.68, 0.68}}), base(), 0.7);
    g.stroke(g.line({{0.68, 0.32}, {0.32, 0.68}}), base(), 0.7);
}

void plus(const Units& g, const QColor& ink) { strokePair(g.painter, ink, kPlusFirst, kPlusSecond, g.rect); }

void plusCircle(const Units& g, const QColor& ink)
{
    g.stroke(g.oval(0.08, 0.08, 0.84, 0.84), ink, 0.8);
    g.stroke(g.line({{0.5, 0.28}, {0.5, 0.72}}), ink, 0.7);
    g.stroke(g.line({{0.28, 0.5}, {0.72, 0.5}}), ink, 0.7);
}

// Takes no ink: the disc is in the accent and the plus in the base colour, so the entry is made
// with `colourless` and the palette has no effect on it.
void plusCircleFill(const Units& g)
{
    g.fill(g.oval(0.04, 0.04, 0.92, 0.92), accent());
    g.stroke(g.line({{0.5, 0.26}, {0.5, 0.74}}), base(), 0.7);
    g.stroke(g.line({{0.26, 0.5}, {0.74, 0.5}}), base(), 0.7);
}

void ejectFill(const Units& g, const QColor& ink)
{
    // The closing edge runs from the peak back to the left corner; the bar below starts at 0.72,
    // leaving 0.16 between the two.
    g.fill(g.line({{0.1, 0.56}, {0.9, 0.56}, {0.5, 0.1}}, true), ink);
    g.fill(g.rr(0.1, 0.72, 0.8, 0.18, 0.07), ink);
}

void recordCircle(const Units& g, const QColor& ink)
{
    g.stroke(g.oval(0.06, 0.06, 0.88, 0.88), ink, 0.7);
    // Ring and dot share the centre (0.5, 0.5), with radii 0.44 and 0.2.
    g.fill(g.oval(0.3, 0.3, 0.4, 0.4), accent());
}

void stopCircleFill(const Units& g)
{
    g.fill(g.oval(0.04, 0.04, 0.92, 0.92), accent());
    // 0.34 to 0.66 on both axes centres the square on the disc.
    g.fill(g.rr(0.34, 0.34, 0.32, 0.32, 0.06), base());
}

void infoCircle(const Units& g, const QColor& ink)
{
    g.stroke(g.oval(0.08, 0.08, 0.84, 0.84), ink, 0.8);
    // The dot spans 0.22 to 0.36 and the stem starts at 0.44, so a gap remains even with the
    // stem's round cap.
    g.fill(g.oval(0.43, 0.22, 0.14, 0.14), ink);
    g.stroke(g.line({{0.5, 0.44}, {0.5, 0.74}}), ink, 0.7);
}

void moon(const Units& g, const QColor& ink)
{
    // The outer arc down round the left, then the inner one back: widest
    // on the left, open to the right.
    QPainterPath crescent;
    addArc(crescent, g.rect, {0.5, 0.5}, 0.42, 60, 300);
    // The angles are swapped to run back from top to bottom through the left, and `addArc` joins
    // the two arcs with a short line. The inner arc reaches left to 0.40 and the outer to 0.08, so
    // the crescent is 0.32 thick at its widest.
    addArc(crescent, g.rect, {0.74, 0.5}, 0.34, 300, 60);
    crescent.closeSubpath();
    g.fill(crescent, ink);
}

void sunMax(const Units& g, const QColor& ink)
{
    g.fill(g.oval(0.3, 0.3, 0.4, 0.4), accent());
    for (int k = 0; k < 8; ++k) {
        // Eight rays at steps of 45° run from radius 0.36 to 0.46, clear of the disc's radius of
        // 0.2.
        const QPointF from = spoke(0.36, k * 45.0);
        const QPointF to = spoke(0.46, k * 45.0);
        g.stroke(g.line({from, to}), ink, 0.55);
    }
}

void circleLeftHalfFilled(const Units& g, const QColor& ink)
{
    g.stroke(g.oval(0.08, 0.08, 0.84, 0.84), ink, 0.7);
    QPainterPath half;
    // From 90 to 270 the arc passes 180, the left side; closing it draws the vertical diameter.
    // The radius 0.42 is half the ring's 0.84, but it follows the width alone, so arc and ring
    // coincide only in a square rectangle.
    addArc(half, g.rect, {0.5, 0.5}, 0.42, 90, 270);
    half.closeSubpath();
    g.fill(half, ink);
}

void cpu(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.22, 0.22, 0.56, 0.56, 0.12), ink, 0.7);
    g.fill(g.rr(0.4, 0.4, 0.2, 0.2, 0.05), accent());
    // Each position serves as x for the top and bottom pins and as y for the side ones, giving
    // twelve pins in three passes. They stop at 0.2 and 0.8, just outside the body's edges at 0.22
    // and 0.78.
    for (const double p : {0.32, 0.5, 0.68}) {
        g.stroke(g.line({{p, 0.06}, {p, 0.2}}), ink, 0.4);
        g.stroke(g.line({{p, 0.8}, {p, 0.94}}), ink, 0.4);
        g.stroke(g.line({{0.06, p}, {0.2, p}}), ink, 0.4);
        g.stroke(g.line({{0.8, p}, {0.94, p}}), ink, 0.4);
    }
}

void memoryChip(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.14, 0.24, 0.72, 0.52, 0.12), ink, 0.7);
    // The blocks start at 0.26, 0.44 and 0.62; the accent marks the leftmost.
    for (int i = 0; i < 3; ++i)
        g.fill(g.rr(0.26 + 0.18 * i, 0.36, 0.1, 0.28, 0.04), i == 0 ? accent() : ink);
}

void fanBlades(const Units& g, const QColor& ink)
{
    g.stroke(g.oval(0.08, 0.08, 0.84, 0.84), ink, 0.7);
    // The blades point to 0°, 120° and 240°; the second ends near (0.34, 0.78). The hub is painted
    // after them to cover the point where they meet.
    for (int k = 0; k < 3; ++k)
        g.stroke(g.line({{0.5, 0.5}, spoke(0.32, k * 120.0)}), ink, 0.7);
    g.fill(g.oval(0.42, 0.42, 0.16, 0.16), accent());
}

void thermometer(const Units& g, const QColor& ink)
{
    g.stroke(g.line({{0.5, 0.14}, {0.5, 0.6}}), ink, 0.9);
    // The bulb begins at 0.56, above the stem's end at 0.6, and is painted second, so it hides the
    // stem's round cap.
    g.fill(g.oval(0.32, 0.56, 0.36, 0.36), accent());
}

void battery(const Units& g, const QColor& ink)
{
    g.stroke(g.rr(0.04, 0.3, 0.8, 0.4, 0.12), ink, 0.6);
    // The cells start at 0.13, 0.35 and 0.57 with gaps of 0.06. All three are drawn whatever the
    // real charge, as no level reaches this routine.
    for (int i = 0; i < 3; ++i)
        g.fill(g.rr(0.13 + 0.22 * i, 0.38, 0.16, 0.24, 0.04), accent());
    g.fill(g.rr(0.88, 0.42, 0.08, 0.16, 0.03), ink);
}

void chartBar(const Units& g, const QColor& ink)
{
    // The three bars share a baseline: top plus height is 0.92 for each, as in 0.58 + 0.34.
    // Changing a top means changing its height by the opposite amount.
    g.fill(g.rr(0.08, 0.58, 0.2, 0.34, 0.06), ink);
    g.fill(g.rr(0.4, 0.34, 0.2, 0.58, 0.06), accent());
    g.fill(g.rr(0.72, 0.12, 0.2, 0.8, 0.06), ink);
}

// The entry of a routine that paints only in the accent and base.
Glyphs::Drawer colourless(void (*routine)(const Units&))
{
    // The function pointer is copied into the drawer, while the units are made afresh for each
    // call from that call's painter and rectangle.
    return [routine](QPainter& painter, const QRectF& rect, const Glyphs::Palette&) { routine(Units{painter, rect}); };
}

// Captures the character by value, so one routine serves the four digit entries.
Glyphs::Drawer digit(char character)
{
    return [character](QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette) {
        digitSquare(painter, palette.ink, QChar::fromLatin1(character), rect);
    };
}

} // namespace

void addSecondGroup(Glyphs::Table& table)
{
    // Most routines take an ink and go through `inkEntry`; the two that paint only in theme
    // colours use `colourless`. The stars are written inline because `starPath` needs just the
    // rectangle.
    const std::pair<const char*, Glyphs::Drawer> entries[] = {
        {"film", inkEntry(film)},
        {"sidebar.left", inkEntry(sidebarLeft)},
        {"sidebar.right", inkEntry(sidebarRight)},
        {"rectangle.split.2x1", inkEntry(rectangleSplit)},
        {"rectangle.righthalf.inset.filled", inkEntry(rectangleRightHalfInset)},
        {"menubar.dock.rectangle", inkEntry(menubarDock)},
        {"app.badge", inkEntry(appBadge)},
        {"line.3.horizontal", inkEntry(lines)},
        {"line.3.horizontal.decrease", inkEntry(linesDecrease)},
        {"magnifyingglass", inkEntry(magnifyingGlass)},
        {"textformat", inkEntry(textFormat)},
        {"xmark", inkEntry(xmark)},
        {"xmark.circle.fill", inkEntry(xmarkCircleFill)},
        {"plus", inkEntry(plus)},
        {"plus.circle", inkEntry(plusCircle)},
        {"plus.circle.fill", colourless(plusCircleFill)},
        {"eject.fill", inkEntry(ejectFill)},
        {"record.circle", inkEntry(recordCircle)},
        {"stop.circle.fill", colourless(stopCircleFill)},
        {"star",
         [](QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette) {
             painter.strokePath(starPath(rect), pen(rect, palette.ink, 0.55));
         }},
        {"star.fill",
         [](QPainter& painter, const QRectF& rect, const Glyphs::Palette&) {
             // The filled star takes the accent, unlike the outlined one, so the palette's ink
             // does not reach it.
             painter.fillPath(starPath(rect), accent());
         }},
        {"info.circle", inkEntry(infoCircle)},
        {"moon", inkEntry(moon)},
        {"sun.max", inkEntry(sunMax)},
        {"circle.lefthalf.filled", inkEntry(circleLeftHalfFilled)},
        {"1.square.fill", digit('1')},
        {"2.square.fill", digit('2')},
        {"3.square.fill", digit('3')},
        {"4.square.fill", digit('4')},
        {"cpu", inkEntry(cpu)},
        {"memorychip", inkEntry(memoryChip)},
        {"fanblades", inkEntry(fanBlades)},
        {"thermometer.medium", inkEntry(thermometer)},
        {"battery.100", inkEntry(battery)},
        {"chart.bar", inkEntry(chartBar)},
    };
    for (const auto& [name, drawer] : entries)
        table.insert(QString::fromLatin1(name), drawer);
}

} // namespace tarnwick::GlyphArtwork
