#include "core/artwork/FileKindGlyphs.h"

#include "core/artwork/ArtworkText.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tarnwick::FileKindGlyphs {
namespace {

// Fractions of the side, measured from the square's top-left corner.
class Canvas {
public:
    Canvas(QPainter& painter, const QRectF& rect)
        : painter_(painter), origin_(rect.topLeft()), side_(rect.width()), lineWidth_(FileKindGlyphs::lineWidth(rect.width())) {}

    double side() const { return side_; }
    double lineWidth() const { return lineWidth_; }
    QPointF at(double x, double y) const { return origin_ + QPointF(x * side_, y * side_); }
    QRectF box(double x, double y, double w, double h) const { return {at(x, y), QSizeF(w * side_, h * side_)}; }

    void fill(const QRectF& rect, const QColor& colour) { painter_.fillRect(rect, colour); }
    void fill(const QPainterPath& path, const QColor& colour) { painter_.fillPath(path, colour); }
    void border(const QRectF& rect) { stroke(rect.adjusted(lineWidth_ / 2, lineWidth_ / 2, -lineWidth_ / 2, -lineWidth_ / 2)); }
    void stroke(const QRectF& rect)
    {
        QPainterPath path;
        path.addRect(rect);
        stroke(path);
    }
    void stroke(const QPainterPath& path)
    {
        painter_.strokePath(path, QPen(ink(), lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    void disc(const QRectF& square, const QColor& colour)
    {
        QPainterPath path;
        path.addEllipse(square);
        fill(path, colour);
    }
    QPainterPath polygon(std::initializer_list<QPointF> fractions) const
    {
        QPainterPath path;
        for (const QPointF& point : fractions) {
            const QPointF placed = at(point.x(), point.y());
            if (path.elementCount() == 0)
                path.moveTo(placed);
            else
                path.lineTo(placed);
        }
        path.closeSubpath();
        return path;
    }
    // A disc sector from `from` to `to` degrees, counter-clockwise in the
    // picture's space, where 90° points down; Qt counts the other way.
    QPainterPath sector(QPointF centre, double radius, double from, double to) const
    {
        const QPointF middle = at(centre.x(), centre.y());
        const QRectF square(middle - QPointF(radius * side_, radius * side_), QSizeF(2 * radius * side_, 2 * radius * side_));
        QPainterPath path(middle);
        path.arcTo(square, -from, -(to - from));
        path.closeSubpath();
        return path;
    }
    QPainterPath arc(QPointF centre, double radius, double from, double to) const
    {
        const QPointF middle = at(centre.x(), centre.y());
        const QRectF square(middle - QPointF(radius * side_, radius * side_), QSizeF(2 * radius * side_, 2 * radius * side_));
        QPainterPath path;
        path.arcMoveTo(square, -from);
        path.arcTo(square, -from, -(to - from));
        return path;
    }
    void tile(const QColor& colour)
    {
        fill(box(0.08, 0.08, 0.84, 0.84), colour);
        border(box(0.08, 0.08, 0.84, 0.84));
    }
    void label(const QString& text, double size, const QColor& colour)
    {
        const QFont font = ArtworkText::font({{QStringLiteral("Futura-Bold"), size * side_}}, size * side_, QFont::Bold, painter_);
        ArtworkText::drawCentred(painter_, text, font, colour, at(0.5, 0.56));
    }

    QPainter& painter() { return painter_; }

private:
    QPainter& painter_;
    QPointF origin_;
    double side_;
    double lineWidth_;
};

QColor rgb(QRgb value)
{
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
    return std::max(1.0, std::round(side / 16));
}

void drawSheet(QPainter& painter, const QRectF& rect, const std::optional<QColor>& band, double width)
{
    Canvas canvas(painter, rect);
    const QRectF sheet = canvas.box(0.14, 0.06, 0.72, 0.88);
    const QRectF inset = sheet.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const QPen pen(ink(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.fillRect(sheet, paper());
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inset);
    if (band) {
        painter.fillRect(canvas.box(0.14, 0.06, 0.72, 0.28), *band);
        painter.drawRect(inset);
    }
    painter.restore();
}

bool draw(QPainter& painter, FileKind kind, const std::optional<QColor>& tint, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Canvas c(painter, rect);
    const double lw = c.lineWidth();
    switch (kind) {
    case FileKind::folder:
        c.fill(c.box(0.06, 0.18, 0.40, 0.16), ink());
        c.fill(c.box(0.06, 0.28, 0.88, 0.58), tint.value_or(blue()));
        c.border(c.box(0.06, 0.28, 0.88, 0.58));
        break;
    case FileKind::image:
        c.tile(paper());
        c.fill(c.sector({0.5, 0.5}, 0.34, 90, 270), red());
        c.fill(c.sector({0.5, 0.5}, 0.34, 270, 360), yellow());
        c.fill(c.sector({0.5, 0.5}, 0.34, 0, 90), blue());
        break;
    case FileKind::video:
        c.tile(paper());
        c.fill(c.polygon({{0.18, 0.20}, {0.18, 0.80}, {0.50, 0.50}}), blue());
        c.fill(c.polygon({{0.82, 0.20}, {0.82, 0.80}, {0.50, 0.50}}), red());
        break;
    case FileKind::audio:
        c.tile(yellow());
        for (const double radius : {0.20, 0.40, 0.60})
            c.stroke(c.arc({0.16, 0.84}, radius, 270, 360));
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
        c.fill(c.polygon({{0.22, 0.14}, {0.22, 0.42}, {0.50, 0.28}}), red());
        for (const double y : {0.50, 0.62, 0.74})
            c.fill(c.box(0.26, y, 0.48, 0.05), ink());
        break;
    case FileKind::code:
        drawSheet(painter, rect, std::nullopt, lw);
        c.label(QStringLiteral("</>"), 0.26, ink());
        break;
    case FileKind::table:
        c.tile(paper());
        for (const double x : {0.20, 0.36, 0.52, 0.68})
            for (const double y : {0.20, 0.36, 0.52, 0.68})
                c.disc(c.box(x, y, 0.12, 0.12), ink());
        break;
    case FileKind::slides:
        c.fill(c.box(0.08, 0.14, 0.84, 0.62), yellow());
        c.border(c.box(0.08, 0.14, 0.84, 0.62));
        c.fill(c.box(0.44, 0.76, 0.12, 0.14), ink());
        break;
    case FileKind::archive:
        c.tile(yellow());
        for (const double y : {0.16, 0.35, 0.54, 0.73})
            c.fill(c.box(0.08, y, 0.84, 0.08), ink());
        break;
    case FileKind::disk: {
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
        c.fill(c.box(0.08, 0.08, 0.84, 0.84), ink());
        c.fill(c.box(0.16, 0.16, 0.34, 0.34), red());
        c.fill(c.box(0.50, 0.16, 0.34, 0.34), yellow());
        c.fill(c.box(0.16, 0.50, 0.34, 0.34), blue());
        c.fill(c.box(0.50, 0.50, 0.34, 0.34), paper());
        break;
    case FileKind::model:
        c.fill(c.polygon({{0.08, 0.08}, {0.92, 0.08}, {0.08, 0.92}}), blue());
        c.fill(c.polygon({{0.92, 0.08}, {0.92, 0.92}, {0.08, 0.92}}), red());
        c.fill(c.polygon({{0.50, 0.50}, {0.92, 0.50}, {0.92, 0.92}}), yellow());
        break;
    case FileKind::app:
        c.tile(yellow());
        c.fill(c.polygon({{0.84, 0.50}, {0.567317, 0.567317}, {0.50, 0.84}, {0.432683, 0.567317},
                          {0.16, 0.50}, {0.432683, 0.432683}, {0.50, 0.16}, {0.567317, 0.432683}}),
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
