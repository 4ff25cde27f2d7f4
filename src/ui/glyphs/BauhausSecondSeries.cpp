/*
 * Fills the second half of the glyph table. One-off pictures are lambdas, four plain shapes come
 * from a factory that returns a drawer for a given shape and palette colour, and two names share
 * one function. Filling the table paints nothing: a drawer runs later with its painter, box and
 * palette, and lays its shapes down in call order, so later ones cover earlier ones. The moon also
 * asks the theme for a colour while it draws, so its result depends on more than the palette.
 */
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/BauhausGlyphs.h"
#include "ui/glyphs/GlyphCanvas.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tarnwick::Glyphs {
namespace {

const QColor kWhite(Qt::white);

// Chooses the branch in fillInset, where anything but rectangle becomes a disc; a further value
// needs its own branch there.
enum class Shape { rectangle, ellipse };

// The one routine behind four entries: a shape filling the box but for a
// tenth on every side.
void fillInset(const GlyphCanvas& g, const QColor& colour, Shape shape)
{
    if (shape == Shape::rectangle)
        g.bar(0.1, 0.1, 0.8, 0.8, colour);
    else
        g.disc(0.1, 0.1, 0.8, 0.8, colour);
}

// The member pointer names a colour without reading it: &Palette::blue is looked up in the palette
// of each draw, so a stored entry follows whatever palette it is given. Shape and pointer are
// captured by value because the drawer outlives this call.
Drawer inset(Shape shape, QColor Palette::*colour)
{
    return [shape, colour](QPainter& p, const QRectF& box, const Palette& c) {
        fillInset(GlyphCanvas(p, box), c.*colour, shape);
    };
}

void drive(QPainter& p, const QRectF& box, const Palette& c)
{
    const GlyphCanvas g(p, box);
    g.bar(0.05, 0.25, 0.9, 0.5, c.yellow);
    g.outline(0.05, 0.25, 0.9, 0.5, 0.1, c.ink);
    // The dot's centre is at 0.42 + 0.16 / 2 = 0.5, the middle of the body's height.
    g.disc(0.72, 0.42, 0.14, 0.16, c.ink);
}

} // namespace

void addBauhausSecondSeries(Table& table)
{
    table.insert(QStringLiteral("eject.fill"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        // The triangle's base is as wide as the bar below, 0.1 to 0.9, with a gap of 0.1 between
        // them.
        g.polygon({{0.1, 0.62}, {0.9, 0.62}, {0.5, 0.12}}, c.ink);
        g.bar(0.1, 0.72, 0.8, 0.16, c.ink);
    });
    table.insert(QStringLiteral("record.circle"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.ring(0.08, 0.08, 0.84, 0.84, 0.1, c.ink);
        g.disc(0.3, 0.3, 0.4, 0.4, c.red);
    });
    table.insert(QStringLiteral("stop.circle.fill"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.disc(0.05, 0.05, 0.9, 0.9, c.red);
        g.bar(0.32, 0.32, 0.36, 0.36, kWhite);
    });
    // The crescent is a chrome disc painted over an ink disc, so on any
    // other background the covering disc shows.
    table.insert(QStringLiteral("moon"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.disc(0.1, 0.1, 0.8, 0.8, c.ink);
        // The covering disc centres on (0.7, 0.37) with radius 0.35, against (0.5, 0.5) and 0.4
        // for the ink, which leaves ink at the left and below. It runs to x 1.05, past the box.
        // The role is resolved at each draw, not when the table is built.
        g.disc(0.35, 0.02, 0.7, 0.7, Theme::chrome().resolve());
    });
    table.insert(QStringLiteral("sun.max"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.disc(0.22, 0.22, 0.56, 0.56, c.yellow);
        g.ring(0.22, 0.22, 0.56, 0.56, 0.08, c.ink);
        // Eight rays 45° apart, the first pointing right and the third down.
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            // A ray runs from 0.36 to 0.48 off the centre, starting 0.08 beyond the disc's radius
            // of 0.28. For i = 2 the angle is pi / 2 and the ray goes from (0.5, 0.86) to (0.5,
            // 0.98).
            g.segments({{{0.5 + 0.36 * std::cos(a), 0.5 + 0.36 * std::sin(a)},
                         {0.5 + 0.48 * std::cos(a), 0.5 + 0.48 * std::sin(a)}}},
                       0.1, c.ink);
        }
    });
    table.insert(QStringLiteral("circle.lefthalf.filled"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        // The ring's box gives a radius of 0.8 / 2 = 0.4, the same as the sector's, so the two
        // must change together.
        g.ring(0.1, 0.1, 0.8, 0.8, 0.1, c.ink);
        // From the bottom through the left to the top, closed along the
        // vertical diameter.
        g.fill(g.canvas().sector({0.5, 0.5}, 0.4, 90, 270), c.ink);
    });
    table.insert(QStringLiteral("menubar.dock.rectangle"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.05, 0.1, 0.9, 0.62, c.ink);
        // The frame is what this smaller bar leaves of the ink one: 0.07 at the sides, 0.08 above
        // and below.
        g.bar(0.12, 0.18, 0.76, 0.46, c.blue);
        g.bar(0.3, 0.8, 0.4, 0.12, c.ink);
    });
    table.insert(QStringLiteral("doc.text"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.15, 0.05, 0.7, 0.9, c.ink);
        // White laid over ink leaves an even border of 0.07, as in 0.22 - 0.15; the text lines
        // must follow or the sheet would hide them.
        g.bar(0.22, 0.12, 0.56, 0.76, kWhite);
        for (const double y : {0.3, 0.48, 0.66})
            g.bar(0.3, y, 0.4, 0.08, c.ink);
    });
    table.insert(QStringLiteral("app.badge"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.08, 0.08, 0.36, 0.36, c.red);
        g.bar(0.56, 0.08, 0.36, 0.36, c.yellow);
        g.bar(0.08, 0.56, 0.36, 0.36, c.blue);
        g.bar(0.56, 0.56, 0.36, 0.36, c.ink);
    });
    table.insert(QStringLiteral("house"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.polygon({{0.05, 0.5}, {0.95, 0.5}, {0.5, 0.05}}, c.red);
        g.bar(0.18, 0.5, 0.64, 0.45, c.ink);
        // The door ends at 0.66 + 0.29 = 0.95, level with the foot of the walls at 0.5 + 0.45.
        g.bar(0.42, 0.66, 0.16, 0.29, c.yellow);
    });
    // One entry for both drives: they draw the same picture.
    const Drawer driveEntry = drive;
    table.insert(QStringLiteral("internaldrive"), driveEntry);
    table.insert(QStringLiteral("externaldrive"), driveEntry);
    table.insert(QStringLiteral("clock"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.disc(0.08, 0.08, 0.84, 0.84, c.yellow);
        g.ring(0.08, 0.08, 0.84, 0.84, 0.1, c.ink);
        // Both hands pass through the centre (0.46 + 0.08 / 2 = 0.5) and overlap there, which
        // joins them into one L.
        g.bar(0.46, 0.25, 0.08, 0.3, c.ink);
        g.bar(0.46, 0.46, 0.25, 0.08, c.ink);
    });
    table.insert(QStringLiteral("building.columns"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.polygon({{0.05, 0.3}, {0.95, 0.3}, {0.5, 0.05}}, c.ink);
        // The columns span 0.36 to 0.78, leaving 0.06 below the gable and 0.04 above the base so
        // that the ink parts stay distinct.
        for (const double x : {0.15, 0.45, 0.75})
            g.bar(x, 0.36, 0.12, 0.42, c.ink);
        g.bar(0.08, 0.82, 0.84, 0.12, c.ink);
    });
    table.insert(QStringLiteral("person.crop.square"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.outline(0.08, 0.08, 0.84, 0.84, 0.1, c.ink);
        // The head ends at 0.52 and the shoulders start at 0.56; without that gap the two ink
        // shapes would merge.
        g.disc(0.35, 0.22, 0.3, 0.3, c.ink);
        g.bar(0.22, 0.56, 0.56, 0.26, c.ink);
    });
    table.insert(QStringLiteral("shield.lefthalf.filled"), [](QPainter& p, const QRectF& box, const Palette& c) {
        GlyphCanvas(p, box).polygon({{0.15, 0.1}, {0.85, 0.1}, {0.85, 0.55}, {0.5, 0.92}, {0.15, 0.55}}, c.blue);
    });
    // The numbered entries show no digit: a yellow disc, a red triangle, a blue square and an ink
    // square tell 1 to 4 apart.
    table.insert(QStringLiteral("1.square.fill"), [](QPainter& p, const QRectF& box, const Palette& c) {
        GlyphCanvas(p, box).disc(0.08, 0.08, 0.84, 0.84, c.yellow);
    });
    table.insert(QStringLiteral("2.square.fill"), [](QPainter& p, const QRectF& box, const Palette& c) {
        GlyphCanvas(p, box).polygon({{0.06, 0.9}, {0.94, 0.9}, {0.5, 0.1}}, c.red);
    });
    table.insert(QStringLiteral("3.square.fill"), inset(Shape::rectangle, &Palette::blue));
    table.insert(QStringLiteral("4.square.fill"), inset(Shape::rectangle, &Palette::ink));
    table.insert(QStringLiteral("square.grid.3x3.fill"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        // Cells of 0.22 at a pitch of 0.31 leave gaps of 0.09 and end at 0.7 + 0.22 = 0.92,
        // matching the margin of 0.08 at the start.
        for (const double x : {0.08, 0.39, 0.7})
            for (const double y : {0.08, 0.39, 0.7})
                g.bar(x, y, 0.22, 0.22, c.ink);
    });
    table.insert(QStringLiteral("square.fill"), [](QPainter& p, const QRectF& box, const Palette& c) {
        // The margin here is 0.12, not the 0.1 of fillInset, so the factory cannot replace this
        // entry.
        GlyphCanvas(p, box).bar(0.12, 0.12, 0.76, 0.76, c.ink);
    });
    table.insert(QStringLiteral("star"), [](QPainter& p, const QRectF& box, const Palette& c) {
        // A ring 0.7 across, while star.fill is a yellow disc 0.8 across, so the filled state
        // differs in size as well as colour.
        GlyphCanvas(p, box).ring(0.15, 0.15, 0.7, 0.7, 0.1, c.ink);
    });
    table.insert(QStringLiteral("star.fill"), inset(Shape::ellipse, &Palette::yellow));
    table.insert(QStringLiteral("info.circle"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.ring(0.08, 0.08, 0.84, 0.84, 0.1, c.ink);
        g.bar(0.44, 0.42, 0.12, 0.34, c.ink);
        // The dot ends at 0.36, 0.06 above the stem, and shares its centre line: 0.43 + 0.07 =
        // 0.44 + 0.06 = 0.5.
        g.disc(0.43, 0.22, 0.14, 0.14, c.ink);
    });
    table.insert(QStringLiteral("globe"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.disc(0.08, 0.08, 0.84, 0.84, c.blue);
        // Both white bars are as long as the disc is wide, 0.84, and cross at its centre.
        g.bar(0.08, 0.46, 0.84, 0.08, kWhite);
        g.bar(0.46, 0.08, 0.08, 0.84, kWhite);
    });
    table.insert(QStringLiteral("textformat"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.1, 0.1, 0.8, 0.14, c.ink);
        // The stem starts at the crossbar's top, not below it, so no seam can show between them.
        g.bar(0.43, 0.1, 0.14, 0.8, c.ink);
    });
    table.insert(QStringLiteral("doc.zipper"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.15, 0.05, 0.7, 0.9, c.yellow);
        g.outline(0.15, 0.05, 0.7, 0.9, 0.08, c.ink);
        // Marks of 0.1 at a pitch of 0.2 leave equal gaps; the last ends at 0.82, inside the
        // sheet's edge at 0.95.
        for (const double y : {0.12, 0.32, 0.52, 0.72})
            g.bar(0.44, y, 0.12, 0.1, c.ink);
    });
    table.insert(QStringLiteral("cpu"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.2, 0.2, 0.6, 0.6, c.ink);
        g.bar(0.35, 0.35, 0.3, 0.3, c.blue);
    });
    table.insert(QStringLiteral("memorychip"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.1, 0.25, 0.8, 0.5, c.ink);
        // Each pin ends at 0.1 + 0.15 = 0.25, exactly where the body begins.
        for (const double x : {0.16, 0.35, 0.54, 0.73})
            g.bar(x, 0.1, 0.08, 0.15, c.ink);
    });
    // The same disc as star.fill; only the colour separates the two.
    table.insert(QStringLiteral("network"), inset(Shape::ellipse, &Palette::blue));
    table.insert(QStringLiteral("fanblades"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.disc(0.1, 0.1, 0.8, 0.8, c.ink);
        g.disc(0.4, 0.4, 0.2, 0.2, kWhite);
    });
    table.insert(QStringLiteral("thermometer.medium"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.bar(0.42, 0.08, 0.16, 0.6, c.ink);
        // The bulb starts at 0.6, above the stem's end at 0.68, and covers it; it reaches down to
        // the box's edge at 1.0.
        g.disc(0.3, 0.6, 0.4, 0.4, c.red);
    });
    table.insert(QStringLiteral("battery.100"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        g.outline(0.05, 0.3, 0.8, 0.4, 0.08, c.ink);
        // The charge keeps 0.07 to the casing's edge on all four sides, as in 0.85 - 0.78; its
        // width is fixed and follows no real level.
        g.bar(0.12, 0.37, 0.66, 0.26, c.yellow);
        g.bar(0.87, 0.42, 0.08, 0.16, c.ink);
    });
    table.insert(QStringLiteral("chart.bar"), [](QPainter& p, const QRectF& box, const Palette& c) {
        const GlyphCanvas g(p, box);
        // All three bars stand on 0.95 (0.55 + 0.4, 0.3 + 0.65, 0.1 + 0.85), so a change to a top
        // needs the opposite change to the height.
        g.bar(0.1, 0.55, 0.2, 0.4, c.red);
        g.bar(0.4, 0.3, 0.2, 0.65, c.yellow);
        g.bar(0.7, 0.1, 0.2, 0.85, c.blue);
    });
}

} // namespace tarnwick::Glyphs
