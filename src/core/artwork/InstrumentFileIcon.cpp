/*
 * Draws a rounded tile and puts one motif for the file kind on it. draw() builds a Tile, which
 * maps fractions of the side to painter coordinates and holds the line width and the ink for that
 * one picture. It paints the tile's fill and edge first and then branches on the kind. Motifs are
 * made of orange parts and of ink at different opacities, so the greys follow the appearance
 * without colours of their own. Folders are the exception: they repaint the whole tile in their
 * tint.
 */
#include "core/artwork/InstrumentFileIcon.h"

#include "core/artwork/ArtworkCanvas.h"
#include "core/artwork/ArtworkText.h"
#include "core/theme/Appearance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnwick::InstrumentFileIcon {
namespace {

// The colour arrives by value, so the caller's stays as it was. The given alpha replaces any alpha
// the colour had; the two are not multiplied.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

class Tile : public ArtworkCanvas {
public:
    // The ink is read once here, so all ink parts of a picture match. Both free functions are
    // named in full because members of the same names hide them.
    Tile(QPainter& painter, const QRectF& rect)
        : ArtworkCanvas(painter, rect), lineWidth_(InstrumentFileIcon::lineWidth(rect.width())),
          ink_(InstrumentFileIcon::ink()) {}

    double lineWidth() const { return lineWidth_; }
    QColor ink(double alpha) const { return withAlpha(ink_, alpha); }

    void rounded(const QRectF& rect, double corner, const QColor& colour) const
    {
        // The overloads in this class hide the base class's function of the same name, so the base
        // must be named.
        fill(ArtworkCanvas::rounded(rect, corner), colour);
    }
    void rounded(double x, double y, double w, double h, double corner, const QColor& colour) const
    {
        rounded(box(x, y, w, h), corner, colour);
    }
    void oval(double x, double y, double w, double h, const QColor& colour) const
    {
        fill(ArtworkCanvas::oval(box(x, y, w, h)), colour);
    }
    void stroke(const QPainterPath& path, const QColor& colour, double width) const
    {
        ArtworkCanvas::stroke(path, QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    void line(QPointF from, QPointF to, const QColor& colour, double width) const
    {
        stroke(polyline({from, to}, false), colour, width);
    }
    // n ticks over 270° from 135°, open at the bottom (y grows downward).
    void dialTicks(int count, double inner, double outer) const
    {
        // The count must be at least 2, as the step divides by count - 1. With 11 ticks the step
        // is 27°: the first is at 135° at the lower left, the sixth at 270° at the top and the
        // last at 405°, which is 45° at the lower right.
        for (int i = 0; i < count; ++i) {
            const double angle = 3 * std::numbers::pi / 4 + double(i) / (count - 1) * 1.5 * std::numbers::pi;
            line({0.5 + inner * std::cos(angle), 0.5 + inner * std::sin(angle)},
                 {0.5 + outer * std::cos(angle), 0.5 + outer * std::sin(angle)}, ink(0.4), lineWidth_);
        }
    }
    void label(const QString& text, double size) const
    {
        const QFont font = ArtworkText::font({{QStringLiteral("HelveticaNeue-Medium"), size * side()}}, size * side(),
                                             QFont::Medium, painter());
        // The centre is moved down by 0.04 of the side, which sets the text slightly below the
        // middle.
        ArtworkText::drawCentred(painter(), text, font, orange(),
                                 rect().topLeft() + QPointF(side() / 2, rect().height() / 2 + 0.04 * side()));
    }

private:
    double lineWidth_;
    QColor ink_;
};

} // namespace

QColor tileFill() { return QColor::fromRgb(Theme::isDark() ? 0x242424 : 0xF4F4F4); }
QColor tileEdge() { return QColor::fromRgb(Theme::isDark() ? 0x343434 : 0xB3B3B3); }
QColor ink() { return QColor::fromRgb(Theme::isDark() ? 0xF2F1ED : 0x171717); }
QColor orange() { return QColor::fromRgb(0xFF4F18); }

double lineWidth(double side)
{
    // Side 64 gives 3.56 and so 4, side 32 gives 1.78 and so 2; below side 9 the minimum of 1
    // applies.
    return std::max(1.0, std::round(side / 18));
}

void draw(QPainter& painter, FileKind kind, const std::optional<QColor>& folderColor, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Tile t(painter, rect);
    const double lw = t.lineWidth();
    const QColor o = orange();
    const QRectF tile = t.box(0.04, 0.06, 0.92, 0.88);
    t.rounded(tile, 0.18, tileFill());
    // The path is moved in by half the line width, so the outer side of the edge meets the outline
    // of the fill instead of spilling over it.
    t.stroke(t.ArtworkCanvas::rounded(ArtworkCanvas::inset(tile, lw / 2), 0.18), tileEdge(), lw);
    switch (kind) {
    case FileKind::folder:
        // Covers the neutral fill and its edge with the same shape, so a folder shows its tint
        // right to the rim.
        t.rounded(tile, 0.18, folderColor.value_or(o));
        // A fixed dark colour instead of ink, so the bars darken the tint in both appearances.
        t.rounded(0.16, 0.16, 0.34, 0.11, 0.05, withAlpha(QColor::fromRgb(0x121212), 0.8));
        t.rounded(0.16, 0.78, 0.68, 0.06, 0.03, withAlpha(QColor::fromRgb(0x121212), 0.35));
        break;
    case FileKind::image:
        // The ticks start at radius 0.30 and the ring ends at 0.22, which leaves a clear gap of
        // 0.08.
        t.dialTicks(12, 0.30, 0.39);
        t.stroke(ArtworkCanvas::oval(ArtworkCanvas::inset(t.box(0.28, 0.28, 0.44, 0.44), lw / 2)), o, lw);
        t.oval(0.42, 0.42, 0.16, 0.16, o);
        break;
    case FileKind::video:
        t.rounded(0.18, 0.28, 0.64, 0.44, 0.08, t.ink(0.25));
        t.fill(t.polyline({{0.42, 0.36}, {0.42, 0.64}, {0.66, 0.50}}, true), o);
        break;
    case FileKind::audio:
        // An odd count puts the middle tick straight up, in line with the pointer below.
        t.dialTicks(11, 0.32, 0.41);
        t.oval(0.28, 0.28, 0.44, 0.44, o);
        // The pointer ends at 0.30, just inside the knob, whose top is at 0.28. It is drawn after
        // the knob, which would otherwise cover it.
        t.line({0.50, 0.50}, {0.50, 0.30}, t.ink(1), 1.4 * lw);
        break;
    // Labels share one routine; the three-character ones get smaller sizes so that they fit the
    // tile.
    case FileKind::psd: t.label(QStringLiteral("ps"), 0.34); break;
    case FileKind::ai: t.label(QStringLiteral("ai"), 0.34); break;
    case FileKind::pdf: t.label(QStringLiteral("pdf"), 0.26); break;
    case FileKind::code: t.label(QStringLiteral("</>"), 0.24); break;
    case FileKind::font: t.label(QStringLiteral("aa"), 0.36); break;
    case FileKind::text:
        // The bars start at 0.28, 0.41, 0.54 and 0.67. The first is orange, and the last is
        // shorter, like the end of a paragraph.
        for (int i = 0; i < 4; ++i)
            t.rounded(0.22, 0.28 + 0.13 * i, i < 3 ? 0.56 : 0.34, 0.07, 0.035, i == 0 ? o : t.ink(0.55));
        break;
    case FileKind::table:
        // Cells of 0.15 by 0.13 at steps of 0.19 and 0.17 leave gaps of 0.04 both ways; just the
        // top left cell is orange.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                t.rounded(0.22 + 0.19 * c, 0.28 + 0.17 * r, 0.15, 0.13, 0.035, c == 0 && r == 0 ? o : t.ink(0.45));
        break;
    case FileKind::slides:
        t.rounded(0.20, 0.26, 0.60, 0.36, 0.06, o);
        t.rounded(0.34, 0.68, 0.32, 0.07, 0.035, t.ink(0.5));
        break;
    case FileKind::archive:
        // Four bars 0.09 high at steps of 0.14, the last ending at 0.75; the first is the orange
        // one.
        for (int i = 0; i < 4; ++i)
            t.rounded(0.20, 0.24 + 0.14 * i, 0.60, 0.09, 0.045, i == 0 ? o : t.ink(0.45));
        break;
    case FileKind::disk:
        t.rounded(0.14, 0.32, 0.72, 0.36, 0.08, t.ink(0.25));
        t.oval(0.22, 0.40, 0.20, 0.20, o);
        t.oval(0.58, 0.40, 0.20, 0.20, o);
        break;
    case FileKind::exr:
        t.rounded(0.20, 0.26, 0.28, 0.22, 0.05, o);
        t.rounded(0.52, 0.26, 0.28, 0.22, 0.05, t.ink(0.45));
        t.rounded(0.20, 0.52, 0.28, 0.22, 0.05, t.ink(0.45));
        t.rounded(0.52, 0.52, 0.28, 0.22, 0.05, o);
        break;
    case FileKind::model: {
        // One path: the hexagon and its three spokes.
        QPainterPath path = t.polyline({{0.26, 0.38}, {0.50, 0.24}, {0.74, 0.38}, {0.74, 0.64}, {0.50, 0.78}, {0.26, 0.64}}, true);
        // The spokes run from an inner point to every second corner, which makes the hexagon read
        // as a cube. Each is added as a subpath of its own, so no line joins one spoke to the
        // next.
        for (const QPointF& end : {QPointF(0.26, 0.38), QPointF(0.74, 0.38), QPointF(0.50, 0.78)})
            path.addPath(t.polyline({{0.50, 0.51}, end}, false));
        t.stroke(path, o, lw);
        break;
    }
    case FileKind::app:
        // The pale disc is 0.06 larger all round and is painted first, so it remains as a ring
        // around the orange one.
        t.oval(0.24, 0.24, 0.52, 0.52, t.ink(0.22));
        t.oval(0.30, 0.30, 0.40, 0.40, o);
        break;
    case FileKind::file:
        t.rounded(0.28, 0.34, 0.44, 0.32, 0.06, t.ink(0.35));
        break;
    }
    painter.restore();
}

} // namespace tarnwick::InstrumentFileIcon
