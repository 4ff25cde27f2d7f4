/*
 * Draws file kinds as outlines in a single colour and a single stroke width. draw() builds a Lines
 * helper, which fixes ink and width for the picture and maps fractions of the side to painter
 * coordinates, and a switch then strokes the parts of the kind. Document kinds share
 * pageOutline(), which can also be called alone with another colour, size and width. Nothing is
 * filled, so what was painted beneath shows through and the order of strokes hardly matters.
 */
#include "core/artwork/MonoFileIcon.h"

#include "core/artwork/ArtworkCanvas.h"
#include "core/artwork/ArtworkText.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tarnwick::MonoFileIcon {
namespace {

// Round caps reach half a width past the ends of an open line, and round joins soften the corners.
QPen pen(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

class Lines : public ArtworkCanvas {
public:
    // Ink and width are taken once, so the strokes and the label of one picture agree.
    Lines(QPainter& painter, const QRectF& rect)
        : ArtworkCanvas(painter, rect), width_(strokeWidth(rect.width())), ink_(MonoFileIcon::ink()) {}

    // Rectangles and circles stay inside their nominal box.
    QRectF inside(double x, double y, double w, double h) const { return inset(box(x, y, w, h), width_ / 2); }
    void stroke(const QPainterPath& path) const { ArtworkCanvas::stroke(path, pen(ink_, width_)); }
    void rectangle(double x, double y, double w, double h, double corner) const { stroke(rounded(inside(x, y, w, h), corner)); }
    void circle(double x, double y, double w, double h) const { stroke(oval(inside(x, y, w, h))); }
    // Points are used as given, without the inset that rectangles and circles get, so the stroke
    // reaches half a width to either side of them.
    void lines(std::initializer_list<QPointF> points, bool closed) const { stroke(polyline(points, closed)); }
    void line(QPointF from, QPointF to) const { lines({from, to}, false); }
    // Hands on this picture's own ink and width, so that the page matches whatever is drawn on it.
    void page() const { pageOutline(painter(), ink_, rect(), side(), width_); }
    void label(const QString& text, double size) const
    {
        const QFont font = ArtworkText::font({{QStringLiteral("AvenirNext-Medium"), size * side()}}, size * side(),
                                             QFont::Medium, painter());
        // The text is centred 0.04 of the side below the middle of the square.
        ArtworkText::drawCentred(painter(), text, font, ink_, rect().center() + QPointF(0, 0.04 * side()));
    }

private:
    double width_;
    QColor ink_;
};

} // namespace

QColor ink()
{
    return Theme::text().resolve(Theme::isDark());
}

double strokeWidth(double side)
{
    // The width grows in steps at multiples of 14: side 64 gives 4 / 1.2, about 3.33, and side 32
    // gives 2 / 1.2, about 1.67. Below side 28 the quotient is under 1 and the minimum holds.
    return std::max(1.0, std::floor(side / 14) / 1.2);
}

void pageOutline(QPainter& painter, const QColor& colour, const QRectF& rect, double size, double lineWidth)
{
    // The canvas is a square of the given size at the rectangle's top-left corner; the rectangle's
    // own width and height play no part.
    const ArtworkCanvas canvas(painter, QRectF(rect.topLeft(), QSizeF(size, size)));
    // Saves and restores by itself, so it can be called outside draw() without changing the
    // caller's render hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline cuts the top right corner from 0.62, 0.08 to 0.80, 0.26.
    canvas.stroke(canvas.polyline({{0.20, 0.08}, {0.62, 0.08}, {0.80, 0.26}, {0.80, 0.92}, {0.20, 0.92}}, true),
                  pen(colour, lineWidth));
    // The other two sides of the flap, left open because the outline has already drawn the
    // slanting one.
    canvas.stroke(canvas.polyline({{0.62, 0.08}, {0.62, 0.26}, {0.80, 0.26}}, false), pen(colour, lineWidth));
    painter.restore();
}

void draw(QPainter& painter, FileKind kind, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Lines l(painter, rect);
    switch (kind) {
    case FileKind::folder:
        // Tab and body are one closed outline, so no line divides them.
        l.lines({{0.08, 0.22}, {0.38, 0.22}, {0.46, 0.32}, {0.92, 0.32}, {0.92, 0.84}, {0.08, 0.84}}, true);
        break;
    case FileKind::image:
        l.rectangle(0.10, 0.14, 0.80, 0.72, 0.04);
        l.lines({{0.18, 0.78}, {0.42, 0.50}, {0.56, 0.64}, {0.66, 0.54}, {0.82, 0.78}}, false);
        l.circle(0.62, 0.26, 0.14, 0.14);
        break;
    case FileKind::video:
        l.rectangle(0.10, 0.16, 0.80, 0.68, 0.04);
        l.lines({{0.40, 0.34}, {0.40, 0.66}, {0.66, 0.50}}, true);
        break;
    case FileKind::audio:
        l.circle(0.10, 0.10, 0.80, 0.80);
        l.circle(0.40, 0.40, 0.20, 0.20);
        break;
    // These three labels stand alone and can be large; those of pdf and code must fit between the
    // page's sides at 0.20 and 0.80.
    case FileKind::psd: l.label(QStringLiteral("Ps"), 0.5); break;
    case FileKind::ai: l.label(QStringLiteral("Ai"), 0.5); break;
    case FileKind::font: l.label(QStringLiteral("Aa"), 0.5); break;
    case FileKind::pdf:
        l.page();
        l.label(QStringLiteral("pdf"), 0.22);
        break;
    case FileKind::code:
        l.page();
        l.label(QStringLiteral("</>"), 0.22);
        break;
    case FileKind::text:
        l.page();
        // The lines begin at 0.46, well below the fold, which ends at 0.26.
        for (const double y : {0.46, 0.60, 0.74})
            l.line({0.30, y}, {0.70, y});
        break;
    case FileKind::table:
        l.rectangle(0.10, 0.16, 0.80, 0.68, 0);
        // The dividers run to the edges of the table's box at 0.10 and 0.90, so they meet the
        // border.
        l.line({0.10, 0.40}, {0.90, 0.40});
        l.line({0.10, 0.62}, {0.90, 0.62});
        l.line({0.42, 0.16}, {0.42, 0.84});
        break;
    case FileKind::slides:
        l.rectangle(0.08, 0.16, 0.84, 0.60, 0);
        // The stand starts at 0.76, the bottom of the board, and its foot is centred beneath it,
        // from 0.34 to 0.66.
        l.line({0.50, 0.76}, {0.50, 0.90});
        l.line({0.34, 0.90}, {0.66, 0.90});
        break;
    case FileKind::archive:
        l.rectangle(0.16, 0.20, 0.68, 0.72, 0);
        // The lid ends at 0.20, where the box begins, and is 0.06 wider on both sides.
        l.lines({{0.10, 0.08}, {0.90, 0.08}, {0.90, 0.20}, {0.10, 0.20}}, true);
        l.lines({{0.42, 0.36}, {0.58, 0.36}, {0.58, 0.50}, {0.42, 0.50}}, true);
        break;
    case FileKind::disk:
        l.rectangle(0.10, 0.26, 0.80, 0.50, 0.06);
        l.circle(0.70, 0.44, 0.12, 0.12);
        break;
    case FileKind::exr:
        l.rectangle(0.10, 0.10, 0.80, 0.80, 0);
        l.line({0.50, 0.10}, {0.50, 0.90});
        l.line({0.10, 0.50}, {0.90, 0.50});
        break;
    case FileKind::model:
        l.lines({{0.50, 0.10}, {0.90, 0.32}, {0.90, 0.70}, {0.50, 0.92}, {0.10, 0.70}, {0.10, 0.32}}, true);
        // These strokes and the next join the inner point 0.50, 0.52 to three corners of the
        // hexagon, which turns it into a cube.
        l.lines({{0.10, 0.32}, {0.50, 0.52}, {0.90, 0.32}}, false);
        l.line({0.50, 0.52}, {0.50, 0.92});
        break;
    case FileKind::app:
        l.rectangle(0.12, 0.12, 0.76, 0.76, 0.16);
        l.circle(0.36, 0.36, 0.28, 0.28);
        break;
    case FileKind::file:
        l.page();
        break;
    }
    painter.restore();
}

} // namespace tarnwick::MonoFileIcon
