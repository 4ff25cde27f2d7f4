#include "core/artwork/MonoFileIcon.h"

#include "core/artwork/ArtworkText.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tarnwick::MonoFileIcon {
namespace {

QPen pen(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

class Lines {
public:
    Lines(QPainter& painter, const QRectF& rect)
        : painter_(painter), rect_(rect), side_(rect.width()), width_(strokeWidth(rect.width())), ink_(MonoFileIcon::ink()) {}

    QPointF at(double x, double y) const { return rect_.topLeft() + QPointF(x * side_, y * side_); }
    // Rectangles and circles stay inside their nominal box.
    QRectF inset(double x, double y, double w, double h) const
    {
        return QRectF(at(x, y), QSizeF(w * side_, h * side_)).adjusted(width_ / 2, width_ / 2, -width_ / 2, -width_ / 2);
    }
    void stroke(const QPainterPath& path) { painter_.strokePath(path, pen(ink_, width_)); }
    void rectangle(double x, double y, double w, double h, double corner)
    {
        QPainterPath path;
        if (corner > 0)
            path.addRoundedRect(inset(x, y, w, h), corner * side_, corner * side_);
        else
            path.addRect(inset(x, y, w, h));
        stroke(path);
    }
    void circle(double x, double y, double w, double h)
    {
        QPainterPath path;
        path.addEllipse(inset(x, y, w, h));
        stroke(path);
    }
    void polyline(std::initializer_list<QPointF> points, bool closed)
    {
        QPainterPath path;
        for (const QPointF& point : points) {
            if (path.elementCount() == 0)
                path.moveTo(at(point.x(), point.y()));
            else
                path.lineTo(at(point.x(), point.y()));
        }
        if (closed)
            path.closeSubpath();
        stroke(path);
    }
    void line(QPointF from, QPointF to) { polyline({from, to}, false); }
    void page() { pageOutline(painter_, ink_, rect_, side_, width_); }
    void label(const QString& text, double size)
    {
        const QFont font = ArtworkText::font({{QStringLiteral("AvenirNext-Medium"), size * side_}}, size * side_,
                                             QFont::Medium, painter_);
        ArtworkText::drawCentred(painter_, text, font, ink_, rect_.center() + QPointF(0, 0.04 * side_));
    }

private:
    QPainter& painter_;
    QRectF rect_;
    double side_;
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
    return std::max(1.0, std::floor(side / 14) / 1.2);
}

void pageOutline(QPainter& painter, const QColor& colour, const QRectF& rect, double size, double lineWidth)
{
    const auto at = [&](double x, double y) { return rect.topLeft() + QPointF(x * size, y * size); };
    QPainterPath page(at(0.20, 0.08));
    page.lineTo(at(0.62, 0.08));
    page.lineTo(at(0.80, 0.26));
    page.lineTo(at(0.80, 0.92));
    page.lineTo(at(0.20, 0.92));
    page.closeSubpath();
    QPainterPath fold(at(0.62, 0.08));
    fold.lineTo(at(0.62, 0.26));
    fold.lineTo(at(0.80, 0.26));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(page, pen(colour, lineWidth));
    painter.strokePath(fold, pen(colour, lineWidth));
    painter.restore();
}

void draw(QPainter& painter, FileKind kind, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Lines l(painter, rect);
    switch (kind) {
    case FileKind::folder:
        l.polyline({{0.08, 0.22}, {0.38, 0.22}, {0.46, 0.32}, {0.92, 0.32}, {0.92, 0.84}, {0.08, 0.84}}, true);
        break;
    case FileKind::image:
        l.rectangle(0.10, 0.14, 0.80, 0.72, 0.04);
        l.polyline({{0.18, 0.78}, {0.42, 0.50}, {0.56, 0.64}, {0.66, 0.54}, {0.82, 0.78}}, false);
        l.circle(0.62, 0.26, 0.14, 0.14);
        break;
    case FileKind::video:
        l.rectangle(0.10, 0.16, 0.80, 0.68, 0.04);
        l.polyline({{0.40, 0.34}, {0.40, 0.66}, {0.66, 0.50}}, true);
        break;
    case FileKind::audio:
        l.circle(0.10, 0.10, 0.80, 0.80);
        l.circle(0.40, 0.40, 0.20, 0.20);
        break;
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
        for (const double y : {0.46, 0.60, 0.74})
            l.line({0.30, y}, {0.70, y});
        break;
    case FileKind::table:
        l.rectangle(0.10, 0.16, 0.80, 0.68, 0);
        l.line({0.10, 0.40}, {0.90, 0.40});
        l.line({0.10, 0.62}, {0.90, 0.62});
        l.line({0.42, 0.16}, {0.42, 0.84});
        break;
    case FileKind::slides:
        l.rectangle(0.08, 0.16, 0.84, 0.60, 0);
        l.line({0.50, 0.76}, {0.50, 0.90});
        l.line({0.34, 0.90}, {0.66, 0.90});
        break;
    case FileKind::archive:
        l.rectangle(0.16, 0.20, 0.68, 0.72, 0);
        l.polyline({{0.10, 0.08}, {0.90, 0.08}, {0.90, 0.20}, {0.10, 0.20}}, true);
        l.polyline({{0.42, 0.36}, {0.58, 0.36}, {0.58, 0.50}, {0.42, 0.50}}, true);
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
        l.polyline({{0.50, 0.10}, {0.90, 0.32}, {0.90, 0.70}, {0.50, 0.92}, {0.10, 0.70}, {0.10, 0.32}}, true);
        l.polyline({{0.10, 0.32}, {0.50, 0.52}, {0.90, 0.32}}, false);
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
