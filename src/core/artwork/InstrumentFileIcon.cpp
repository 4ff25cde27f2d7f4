#include "core/artwork/InstrumentFileIcon.h"

#include "core/artwork/ArtworkText.h"
#include "core/theme/Appearance.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnwick::InstrumentFileIcon {
namespace {

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

class Tile {
public:
    Tile(QPainter& painter, const QRectF& rect)
        : painter_(painter), origin_(rect.topLeft()), side_(rect.width()), height_(rect.height()),
          lineWidth_(InstrumentFileIcon::lineWidth(rect.width())), ink_(InstrumentFileIcon::ink()) {}

    double lineWidth() const { return lineWidth_; }
    QColor ink(double alpha) const { return withAlpha(ink_, alpha); }
    QPointF at(double x, double y) const { return origin_ + QPointF(x * side_, y * side_); }
    QRectF box(double x, double y, double w, double h) const { return {at(x, y), QSizeF(w * side_, h * side_)}; }

    void rounded(const QRectF& rect, double corner, const QColor& colour)
    {
        QPainterPath path;
        path.addRoundedRect(rect, corner * side_, corner * side_);
        painter_.fillPath(path, colour);
    }
    void rounded(double x, double y, double w, double h, double corner, const QColor& colour)
    {
        rounded(box(x, y, w, h), corner, colour);
    }
    void oval(double x, double y, double w, double h, const QColor& colour)
    {
        QPainterPath path;
        path.addEllipse(box(x, y, w, h));
        painter_.fillPath(path, colour);
    }
    void stroke(const QPainterPath& path, const QColor& colour, double width)
    {
        painter_.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    void line(QPointF from, QPointF to, const QColor& colour, double width)
    {
        QPainterPath path(at(from.x(), from.y()));
        path.lineTo(at(to.x(), to.y()));
        stroke(path, colour, width);
    }
    // n ticks over 270° from 135°, open at the bottom (y grows downward).
    void dialTicks(int count, double inner, double outer)
    {
        for (int i = 0; i < count; ++i) {
            const double angle = 3 * std::numbers::pi / 4 + double(i) / (count - 1) * 1.5 * std::numbers::pi;
            line({0.5 + inner * std::cos(angle), 0.5 + inner * std::sin(angle)},
                 {0.5 + outer * std::cos(angle), 0.5 + outer * std::sin(angle)}, ink(0.4), lineWidth_);
        }
    }
    void label(const QString& text, double size)
    {
        const QFont font = ArtworkText::font({{QStringLiteral("HelveticaNeue-Medium"), size * side_}}, size * side_,
                                             QFont::Medium, painter_);
        ArtworkText::drawCentred(painter_, text, font, orange(),
                                 origin_ + QPointF(side_ / 2, height_ / 2 + 0.04 * side_));
    }

private:
    QPainter& painter_;
    QPointF origin_;
    double side_;
    double height_;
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
    return std::max(1.0, std::round(side / 18));
}

void draw(QPainter& painter, FileKind kind, const std::optional<QColor>& folderColor, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Tile t(painter, rect);
    const double lw = t.lineWidth();
    const QColor o = orange();
    const QRectF tile = t.box(0.04, 0.06, 0.92, 0.88);
    t.rounded(tile, 0.18, tileFill());
    {
        QPainterPath edge;
        const double corner = 0.18 * rect.width();
        edge.addRoundedRect(tile.adjusted(lw / 2, lw / 2, -lw / 2, -lw / 2), corner, corner);
        t.stroke(edge, tileEdge(), lw);
    }
    switch (kind) {
    case FileKind::folder:
        t.rounded(tile, 0.18, folderColor.value_or(o));
        t.rounded(0.16, 0.16, 0.34, 0.11, 0.05, withAlpha(QColor::fromRgb(0x121212), 0.8));
        t.rounded(0.16, 0.78, 0.68, 0.06, 0.03, withAlpha(QColor::fromRgb(0x121212), 0.35));
        break;
    case FileKind::image: {
        t.dialTicks(12, 0.30, 0.39);
        QPainterPath ring;
        ring.addEllipse(t.box(0.28, 0.28, 0.44, 0.44).adjusted(lw / 2, lw / 2, -lw / 2, -lw / 2));
        t.stroke(ring, o, lw);
        t.oval(0.42, 0.42, 0.16, 0.16, o);
        break;
    }
    case FileKind::video: {
        t.rounded(0.18, 0.28, 0.64, 0.44, 0.08, t.ink(0.25));
        QPainterPath triangle(t.at(0.42, 0.36));
        triangle.lineTo(t.at(0.42, 0.64));
        triangle.lineTo(t.at(0.66, 0.50));
        triangle.closeSubpath();
        painter.fillPath(triangle, o);
        break;
    }
    case FileKind::audio:
        t.dialTicks(11, 0.32, 0.41);
        t.oval(0.28, 0.28, 0.44, 0.44, o);
        t.line({0.50, 0.50}, {0.50, 0.30}, t.ink(1), 1.4 * lw);
        break;
    case FileKind::psd: t.label(QStringLiteral("ps"), 0.34); break;
    case FileKind::ai: t.label(QStringLiteral("ai"), 0.34); break;
    case FileKind::pdf: t.label(QStringLiteral("pdf"), 0.26); break;
    case FileKind::code: t.label(QStringLiteral("</>"), 0.24); break;
    case FileKind::font: t.label(QStringLiteral("aa"), 0.36); break;
    case FileKind::text:
        for (int i = 0; i < 4; ++i)
            t.rounded(0.22, 0.28 + 0.13 * i, i < 3 ? 0.56 : 0.34, 0.07, 0.035, i == 0 ? o : t.ink(0.55));
        break;
    case FileKind::table:
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                t.rounded(0.22 + 0.19 * c, 0.28 + 0.17 * r, 0.15, 0.13, 0.035, c == 0 && r == 0 ? o : t.ink(0.45));
        break;
    case FileKind::slides:
        t.rounded(0.20, 0.26, 0.60, 0.36, 0.06, o);
        t.rounded(0.34, 0.68, 0.32, 0.07, 0.035, t.ink(0.5));
        break;
    case FileKind::archive:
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
        QPainterPath path(t.at(0.26, 0.38));
        for (const QPointF& point : {QPointF(0.50, 0.24), QPointF(0.74, 0.38), QPointF(0.74, 0.64), QPointF(0.50, 0.78),
                                     QPointF(0.26, 0.64)})
            path.lineTo(t.at(point.x(), point.y()));
        path.closeSubpath();
        for (const QPointF& end : {QPointF(0.26, 0.38), QPointF(0.74, 0.38), QPointF(0.50, 0.78)}) {
            path.moveTo(t.at(0.50, 0.51));
            path.lineTo(t.at(end.x(), end.y()));
        }
        t.stroke(path, o, lw);
        break;
    }
    case FileKind::app:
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
