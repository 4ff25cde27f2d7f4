/*
 * Fills the first half of the glyph table: each symbol name is bound to a lambda that captures
 * nothing and paints only when it is called with a painter, a box and a palette. A drawing wraps
 * painter and box in a GlyphCanvas and places its shapes in fractions of the box, with y growing
 * downwards. The order of the calls is the order of painting, so a shape covers what was drawn
 * before it. Two helpers serve drawings that share a window frame or need several bars in one
 * colour.
 */
#include "ui/glyphs/BauhausGlyphs.h"
#include "ui/glyphs/GlyphCanvas.h"

namespace tarnwick::Glyphs {
namespace {

// Fixed instead of taken from the palette, so details in it stay white whatever colours a drawing
// is handed.
const QColor kWhite(Qt::white);

// The window of the sidebar glyphs: an outline the panels sit in.
void window(const GlyphCanvas& g, const QColor& ink) { g.outline(0.08, 0.15, 0.84, 0.7, 0.1, ink); }

// Each QRectF only carries four fractions (x, y, width, height), not pixels.
void bars(const GlyphCanvas& g, std::initializer_list<QRectF> rects, const QColor& colour)
{
    for (const QRectF& r : rects)
        g.bar(r.x(), r.y(), r.width(), r.height(), colour);
}

} // namespace

void addBauhausFirstSeries(Table& table)
{
    // The flat side stands at x 0.75 and the tip at 0.2. chevron.right mirrors it (1 - 0.75 =
    // 0.25, 1 - 0.2 = 0.8), so change the two together.
    table.insert(QStringLiteral("chevron.left"), [](QPainter& p, const QRectF& box, const Palette& c) {
        GlyphCanvas(p, box).polygon({{0.75, 0.1}, {0.75, 0.9}, {0.2, 0.5}}, c.ink);
    });
    table.insert(QStringLiteral("chevron.right"), [](QPainter& p, const QRectF& box, const Palette& c) {
        GlyphCanvas(p, box).polygon({{0.25, 0.1}, {0.25, 0.9}, {0.8, 0.5}}, c.ink);
    });
    table.insert(QStringLiteral("chevron.up"), [](QPainter& p, const QRectF& box, const Palette& c) {
        GlyphCanvas(p, box).polygon({{0.1, 0.8}, {0.9, 0.8}, {0.5, 0.2}}, c.ink);
    });
    // Not an exact flip of chevron.up: the base lies at 0.25, not 0.2, which makes it 0.55 high
    // against 0.6.
    table.insert(QStringLiteral("chevron.down"), [](QPainter& p, const QRectF& box, const Palette& c) {
        GlyphCanvas(p, box).polygon({{0.1, 0.25}, {0.9, 0.25}, {0.5, 0.8}}, c.ink);
    });
    table.insert(QStringLiteral("arrow.right"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        // The shaft ends at 0.05 + 0.55 = 0.6, past the head's base at 0.55, so the overlap leaves
        // no seam between them.
        g.bar(0.05, 0.4, 0.55, 0.2, c.ink);
        g.polygon({{0.55, 0.15}, {0.55, 0.85}, {0.95, 0.5}}, c.ink);
    });
    table.insert(QStringLiteral("arrow.right.to.line"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.02, 0.4, 0.5, 0.2, c.ink);
        g.polygon({{0.5, 0.15}, {0.5, 0.85}, {0.82, 0.5}}, c.ink);
        // The line starts at 0.86, which keeps a gap of 0.04 to the arrow's tip at 0.82.
        g.bar(0.86, 0.1, 0.12, 0.8, c.ink);
    });
    table.insert(QStringLiteral("arrow.down.circle"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.disc(0.05, 0.05, 0.9, 0.9, c.red);
        g.polygon({{0.25, 0.35}, {0.75, 0.35}, {0.5, 0.75}}, kWhite);
    });
    table.insert(QStringLiteral("arrow.counterclockwise"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        // The ring is a closed circle; only the triangle painted over its upper left gives it a
        // direction.
        g.ring(0.15, 0.15, 0.7, 0.7, 0.14, c.ink);
        g.polygon({{0.05, 0.1}, {0.4, 0.1}, {0.2, 0.42}}, c.ink);
    });
    table.insert(QStringLiteral("tag"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.polygon({{0.5, 0.05}, {0.95, 0.5}, {0.5, 0.95}, {0.05, 0.5}}, c.red);
        // The hole is a white disc centred at (0.5, 0.3), not a cut-out, so the background does
        // not show through it.
        g.disc(0.42, 0.22, 0.16, 0.16, kWhite);
    });
    table.insert(QStringLiteral("folder"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        // The tab reaches down to 0.35 and the body starts at 0.3, so the body must come second to
        // cover the tab's lower edge. The outline comes last to stay whole.
        g.bar(0.05, 0.2, 0.4, 0.15, c.ink);
        g.bar(0.05, 0.3, 0.9, 0.55, c.blue);
        g.outline(0.05, 0.3, 0.9, 0.55, 0.08, c.ink);
    });
    table.insert(QStringLiteral("folder.badge.plus"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.05, 0.15, 0.4, 0.15, c.ink);
        g.bar(0.05, 0.25, 0.9, 0.55, c.yellow);
        // Both arms centre on (0.5, 0.55): 0.42 + 0.16 / 2 across and 0.38 + 0.34 / 2 down for the
        // upright one.
        bars(g, {{0.42, 0.38, 0.16, 0.34}, {0.33, 0.47, 0.34, 0.16}}, c.ink);
    });
    table.insert(QStringLiteral("trash"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        // The lid spans 0.12 to 0.26 and leaves 0.04 free above the body at 0.3; the handle ends
        // at 0.12, right on the lid.
        g.bar(0.1, 0.12, 0.8, 0.14, c.ink);
        g.bar(0.2, 0.3, 0.6, 0.62, c.red);
        g.bar(0.38, 0.02, 0.24, 0.1, c.ink);
    });
    table.insert(QStringLiteral("list.bullet"), [](QPainter& p, const QRectF& box, const Palette& c) {
        bars(GlyphCanvas(p, box), {{0.1, 0.15, 0.8, 0.16}, {0.1, 0.45, 0.8, 0.16}, {0.1, 0.75, 0.8, 0.16}}, c.ink);
    });
    table.insert(QStringLiteral("square.grid.2x2"), [](QPainter& p, const QRectF& box, const Palette& c) {
        // Two cells of 0.34 and a gap of 0.12 run from 0.1 to 0.9 in both directions.
        bars(GlyphCanvas(p, box),
             {{0.1, 0.1, 0.34, 0.34}, {0.56, 0.1, 0.34, 0.34}, {0.1, 0.56, 0.34, 0.34}, {0.56, 0.56, 0.34, 0.34}},
             c.ink);
    });
    table.insert(QStringLiteral("photo"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.05, 0.05, 0.9, 0.9, c.yellow);
        g.disc(0.25, 0.25, 0.5, 0.5, c.ink);
    });
    table.insert(QStringLiteral("film"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.05, 0.05, 0.9, 0.9, c.red);
        // The corners average (0.35 + 0.35 + 0.78) / 3 = 0.49 across, so the triangle looks
        // centred although its extent leans to the right.
        g.polygon({{0.35, 0.25}, {0.35, 0.75}, {0.78, 0.5}}, kWhite);
    });
    table.insert(QStringLiteral("rectangle.stack"), [](QPainter& p, const QRectF& box, const Palette& c) {
        // Widths of 0.8, 0.6 and 0.4 all centre on 0.5, and the heights are chosen to leave 0.07
        // between neighbours, as from 0.28 to 0.35.
        bars(GlyphCanvas(p, box), {{0.1, 0.6, 0.8, 0.3}, {0.2, 0.35, 0.6, 0.18}, {0.3, 0.12, 0.4, 0.16}}, c.ink);
    });
    table.insert(QStringLiteral("sidebar.left"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        window(g, c.ink);
        g.bar(0.08, 0.15, 0.32, 0.7, c.ink);
    });
    table.insert(QStringLiteral("sidebar.right"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        window(g, c.ink);
        // The panel must end where the window does: 0.6 + 0.32 = 0.92 = 0.08 + 0.84.
        g.bar(0.6, 0.15, 0.32, 0.7, c.ink);
    });
    table.insert(QStringLiteral("rectangle.split.2x1"), [](QPainter& p, const QRectF& box, const Palette& c) {
        bars(GlyphCanvas(p, box), {{0.08, 0.15, 0.38, 0.7}, {0.54, 0.15, 0.38, 0.7}}, c.ink);
    });
    table.insert(QStringLiteral("rectangle.righthalf.inset.filled"),
                 [](QPainter& p, const QRectF& box, const Palette& c) {
                     const GlyphCanvas g(p, box);
                     window(g, c.ink);
                     // Unlike the sidebar panels, this one stays clear of the frame: it ends at
                     // 0.82, 0.1 short of the window's right edge, with 0.13 free above and below.
                     g.bar(0.55, 0.28, 0.27, 0.44, c.ink);
                 });
    table.insert(QStringLiteral("line.3.horizontal"), [](QPainter& p, const QRectF& box, const Palette& c) {
        bars(GlyphCanvas(p, box), {{0.1, 0.18, 0.8, 0.14}, {0.1, 0.46, 0.8, 0.14}, {0.1, 0.74, 0.8, 0.14}}, c.ink);
    });
    table.insert(QStringLiteral("line.3.horizontal.decrease"), [](QPainter& p, const QRectF& box, const Palette& c) {
        // The rows sit at the heights of line.3.horizontal; each bar is narrower but still
        // centred, as in 0.25 + 0.5 / 2 = 0.5.
        bars(GlyphCanvas(p, box), {{0.1, 0.18, 0.8, 0.14}, {0.25, 0.46, 0.5, 0.14}, {0.38, 0.74, 0.24, 0.14}}, c.ink);
    });
    table.insert(QStringLiteral("magnifyingglass"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.ring(0.08, 0.08, 0.58, 0.58, 0.14, c.ink);
        // The circle centres on 0.37 with a radius of 0.29, so on the diagonal it reaches about
        // 0.37 + 0.29 * 0.707 = 0.575. The handle starts just beyond that and has to follow if the
        // ring moves.
        g.segments({{{0.6, 0.6}, {0.95, 0.95}}}, 0.16, c.ink);
    });
    table.insert(QStringLiteral("xmark.circle.fill"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.disc(0.05, 0.05, 0.9, 0.9, c.ink);
        // The strokes' ends lie 0.18 * 1.414 = 0.25 from the centre, well inside the disc's radius
        // of 0.45.
        g.segments({{{0.32, 0.32}, {0.68, 0.68}}, {{0.68, 0.32}, {0.32, 0.68}}}, 0.12, kWhite);
    });
    table.insert(QStringLiteral("xmark"), [](QPainter& p, const QRectF& box, const Palette& c) {
        GlyphCanvas(p, box).segments({{{0.2, 0.2}, {0.8, 0.8}}, {{0.8, 0.2}, {0.2, 0.8}}}, 0.14, c.ink);
    });
    table.insert(QStringLiteral("plus"), [](QPainter& p, const QRectF& box, const Palette& c) {
        bars(GlyphCanvas(p, box), {{0.42, 0.1, 0.16, 0.8}, {0.1, 0.42, 0.8, 0.16}}, c.ink);
    });
    table.insert(QStringLiteral("plus.circle"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.ring(0.08, 0.08, 0.84, 0.84, 0.1, c.ink);
        // These arms equal those of plus.circle.fill, so the two glyphs differ only in surround
        // and colours.
        bars(g, {{0.44, 0.25, 0.12, 0.5}, {0.25, 0.44, 0.5, 0.12}}, c.ink);
    });
    table.insert(QStringLiteral("plus.circle.fill"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.disc(0.05, 0.05, 0.9, 0.9, c.blue);
        bars(g, {{0.44, 0.25, 0.12, 0.5}, {0.25, 0.44, 0.5, 0.12}}, kWhite);
    });
}

} // namespace tarnwick::Glyphs
