#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <initializer_list>

namespace tarnwick {

// The drawing space every file-kind picture is described in: lengths are
// fractions of the picture's side, measured from its top-left corner with
// y growing downward, which is Qt's own orientation.
class ArtworkCanvas {
public:
    ArtworkCanvas(QPainter& painter, const QRectF& rect)
        : painter_(painter), rect_(rect), side_(rect.width()) {}

    QPainter& painter() const { return painter_; }
    const QRectF& rect() const { return rect_; }
    double side() const { return side_; }

    QPointF at(double x, double y) const { return rect_.topLeft() + QPointF(x * side_, y * side_); }
    QRectF box(double x, double y, double w, double h) const { return {at(x, y), QSizeF(w * side_, h * side_)}; }
    static QRectF inset(const QRectF& rect, double by) { return rect.adjusted(by, by, -by, -by); }

    // Paths through points given as fractions.
    QPainterPath polyline(std::initializer_list<QPointF> points, bool closed) const;
    // A rounded rectangle whose corner radius is a fraction of the side.
    QPainterPath rounded(const QRectF& rect, double corner) const;
    static QPainterPath oval(const QRectF& rect);
    // Arcs as the pictures describe them: degrees turning counter-clockwise
    // in the picture's space, so 90° points down; Qt turns the other way.
    QPainterPath arc(QPointF centre, double radius, double from, double to) const;
    QPainterPath sector(QPointF centre, double radius, double from, double to) const;
    QPainterPath ringSector(QPointF centre, double outer, double inner, double from, double span) const;

    void fill(const QRectF& rect, const QColor& colour) const { painter_.fillRect(rect, colour); }
    void fill(const QPainterPath& path, const QColor& colour) const { painter_.fillPath(path, colour); }
    void stroke(const QPainterPath& path, const QPen& pen) const { painter_.strokePath(path, pen); }

private:
    QRectF circle(QPointF centre, double radius) const;

    QPainter& painter_;
    QRectF rect_;
    double side_;
};

} // namespace tarnwick
