/*
 * Paints one flat picture per file kind straight onto the caller's painter. draw() wraps the
 * painter and the square in a Canvas, which turns fractions of the side into painter coordinates
 * and holds the line width, and a switch on the kind then lays down the shapes. Later shapes cover
 * earlier ones, so the order of calls in a case is part of the picture. Document kinds start with
 * drawSheet(), which builds its own canvas on the same square, and put their marks on top. Colours
 * come from functions that ask the theme at each call.
 */
#include "core/artwork/FileKindGlyphs.h"

#include "core/artwork/ArtworkCanvas.h"
#include "core/artwork/ArtworkText.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::FileKindGlyphs {
namespace {

// The bauhaus pictures' building blocks; every border is ink at the line
// width, inset by half of it.
class Canvas : public ArtworkCanvas {
public:
    // The free function is named in full because the member lineWidth() would hide it here.
    Canvas(QPainter& painter, const QRectF& rect)
        : ArtworkCanvas(painter, rect), lineWidth_(FileKindGlyphs::lineWidth(rect.width())) {}

    double lineWidth() const { return lineWidth_; }
    using ArtworkCanvas::fill;
    // A pen is centred on its path, so the inset puts the outer edge of the stroke on the edge of
    // the box: at side 64 the width is 4 and the path moves in by 2.
    void border(const QRectF& rect) const { stroke(rounded(inset(rect, lineWidth_ / 2), 0)); }
    void stroke(const QPainterPath& path) const
    {
        // Flat caps end a line exactly at its end point and mitred joins keep the corners square.
        ArtworkCanvas::stroke(path, QPen(ink(), lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    void disc(const QRectF& square, const QColor& colour) const { fill(oval(square), colour); }
    void tile(const QColor& colour) const
    {
        // The border uses the same box and comes second, so it covers the outer rim of the fill.
        fill(box(0.08, 0.08, 0.84, 0.84), colour);
        border(box(0.08, 0.08, 0.84, 0.84));
    }
    void label(const QString& text, double size, const QColor& colour) const
    {
        // The size is a fraction of the side, so 0.38 at side 64 asks for 24.32. The text is
        // centred at 0.56 of the height, a little below the middle.
        const QFont font = ArtworkText::font({{QStringLiteral("Futura-Bold"), size * side()}}, size * side(), QFont::Bold, painter());
        ArtworkText::drawCentred(painter(), text, font, colour, at(0.5, 0.56));
    }

private:
    double lineWidth_;
};

QColor rgb(QRgb value)
{
    // fromRgb ignores the top byte and makes the colour opaque, so six-digit values are enough.
    return QColor::fromRgb(value);
}

} // namespace

QColor ink() { return rgb(Theme::isDark() ? 0xF1EDE4 : 0x141414); }
QColor paper() { return rgb(Theme::isDark() ? 0x2A2A2A : 0xFFFFFF); }
QColor red() { return Theme::recordRed(); }
QColor yellow() { return Theme::signalYellow(); }
QColor blue() { return Theme::signalBlue(); }

double lineWidth(double side)
{
    // Side 40 gives 2.5 and so 3; below side 8 the rounding gives 0 and the minimum of 1 takes
    // over.
    return std::max(1.0, std::round(side / 16));
}

void drawSheet(QPainter& painter, const QRectF& rect, const std::optional<QColor>& band, double width)
{
    // A plain ArtworkCanvas is used because the border width comes from the caller, not from the
    // side.
    const ArtworkCanvas canvas(painter, rect);
    const QRectF sheet = canvas.box(0.14, 0.06, 0.72, 0.88);
    const QPainterPath border = canvas.rounded(ArtworkCanvas::inset(sheet, width / 2), 0);
    const QPen pen(ink(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    canvas.fill(sheet, paper());
    canvas.stroke(border, pen);
    if (band) {
        // The band starts at the sheet's own top edge and paints over the border there, so the
        // same border is stroked a second time.
        canvas.fill(canvas.box(0.14, 0.06, 0.72, 0.28), *band);
        canvas.stroke(border, pen);
    }
}

bool draw(QPainter& painter, FileKind kind, const std::optional<QColor>& tint, const QRectF& rect)
{
    // Every case leaves by break, so this save is matched by the restore at the end; a return
    // inside the switch would leave the painter's state changed.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Canvas c(painter, rect);
    const double lw = c.lineWidth();
    switch (kind) {
    case FileKind::folder:
        // The tab reaches down to 0.34 and the body starts at 0.28, so the body, painted later,
        // hides the overlap and no gap can show.
        c.fill(c.box(0.06, 0.18, 0.40, 0.16), ink());
        c.fill(c.box(0.06, 0.28, 0.88, 0.58), tint.value_or(blue()));
        c.border(c.box(0.06, 0.28, 0.88, 0.58));
        break;
    case FileKind::image:
        c.tile(paper());
        // The three sectors share centre and radius and cover 180 + 90 + 90 degrees, a full disc.
        c.fill(c.sector({0.5, 0.5}, 0.34, 90, 270), red());
        c.fill(c.sector({0.5, 0.5}, 0.34, 270, 360), yellow());
        c.fill(c.sector({0.5, 0.5}, 0.34, 0, 90), blue());
        break;
    case FileKind::video:
        c.tile(paper());
        c.fill(c.polyline({{0.18, 0.20}, {0.18, 0.80}, {0.50, 0.50}}, true), blue());
        c.fill(c.polyline({{0.82, 0.20}, {0.82, 0.80}, {0.50, 0.50}}, true), red());
        break;
    case FileKind::audio:
        c.tile(yellow());
        for (const double radius : {0.20, 0.40, 0.60})
            c.stroke(c.arc({0.16, 0.84}, radius, 270, 360));
        // This dot is centred on 0.16, 0.84, the common centre of the arcs, so the two must be
        // moved together.
        c.disc(c.box(0.11, 0.79, 0.10, 0.10), ink());
        break;
    case FileKind::psd:
        c.tile(blue());
        c.label(QStringLiteral("Ps"), 0.38, paper());
        break;
    case FileKind::ai:
        c.tile(yellow());
        c.label(QStringLiteral("Ai"), 0.38, ink());
        break;
    case FileKind::pdf:
        drawSheet(painter, rect, red(), lw);
        c.label(QStringLiteral("PDF"), 0.26, ink());
        break;
    case FileKind::text:
        drawSheet(painter, rect, std::nullopt, lw);
        c.fill(c.polyline({{0.22, 0.14}, {0.22, 0.42}, {0.50, 0.28}}, true), red());
        for (const double y : {0.50, 0.62, 0.74})
            c.fill(c.box(0.26, y, 0.48, 0.05), ink());
        break;
    case FileKind::code:
        drawSheet(painter, rect, std::nullopt, lw);
        c.label(QStringLiteral("</>"), 0.26, ink());
        break;
    case FileKind::table:
        c.tile(paper());
        // Dots 0.12 wide at steps of 0.16 leave gaps of 0.04 and fill 0.20 to 0.80, centred in the
        // square.
        for (const double x : {0.20, 0.36, 0.52, 0.68})
            for (const double y : {0.20, 0.36, 0.52, 0.68})
                c.disc(c.box(x, y, 0.12, 0.12), ink());
        break;
    case FileKind::slides:
        c.fill(c.box(0.08, 0.14, 0.84, 0.62), yellow());
        c.border(c.box(0.08, 0.14, 0.84, 0.62));
        // The foot starts at 0.76, just where the board ends (0.14 + 0.62).
        c.fill(c.box(0.44, 0.76, 0.12, 0.14), ink());
        break;
    case FileKind::archive:
        c.tile(yellow());
        for (const double y : {0.16, 0.35, 0.54, 0.73})
            c.fill(c.box(0.08, y, 0.84, 0.08), ink());
        break;
    case FileKind::disk: {
        // Twice the offset plus the size is 1 in every pair, for example 2 × 0.22 + 0.56, which
        // keeps the rings on one centre.
        for (const auto& [x, w] : {std::pair(0.08, 0.84), std::pair(0.22, 0.56), std::pair(0.36, 0.28)}) {
            QPainterPath ring;
            ring.addEllipse(c.box(x, x, w, w).adjusted(lw / 2, lw / 2, -lw / 2, -lw / 2));
            c.stroke(ring);
        }
        c.disc(c.box(0.42, 0.42, 0.16, 0.16), yellow());
        break;
    }
    case FileKind::font:
        c.tile(paper());
        c.label(QStringLiteral("Aa"), 0.42, ink());
        break;
    case FileKind::exr:
        // The ink square stays visible as a frame 0.08 wide around the four cells, which fill 0.16
        // to 0.84.
        c.fill(c.box(0.08, 0.08, 0.84, 0.84), ink());
        c.fill(c.box(0.16, 0.16, 0.34, 0.34), red());
        c.fill(c.box(0.50, 0.16, 0.34, 0.34), yellow());
        c.fill(c.box(0.16, 0.50, 0.34, 0.34), blue());
        c.fill(c.box(0.50, 0.50, 0.34, 0.34), paper());
        break;
    case FileKind::model:
        c.fill(c.polyline({{0.08, 0.08}, {0.92, 0.08}, {0.08, 0.92}}, true), blue());
        c.fill(c.polyline({{0.92, 0.08}, {0.92, 0.92}, {0.08, 0.92}}, true), red());
        // The first two triangles share a diagonal and fill the square; this one lies wholly in
        // the red half and has to come after it.
        c.fill(c.polyline({{0.50, 0.50}, {0.92, 0.50}, {0.92, 0.92}}, true), yellow());
        break;
    case FileKind::app:
        c.tile(yellow());
        // An eight-corner star: the tips lie 0.34 from the centre and the inner corners 0.067317
        // from it in both x and y.
        c.fill(c.polyline({{0.84, 0.50}, {0.567317, 0.567317}, {0.50, 0.84}, {0.432683, 0.567317},
                          {0.16, 0.50}, {0.432683, 0.432683}, {0.50, 0.16}, {0.567317, 0.432683}}, true),
               ink());
        break;
    case FileKind::file:
        drawSheet(painter, rect, std::nullopt, lw);
        break;
    }
    painter.restore();
    return true;
}

} // namespace tarnwick::FileKindGlyphs
