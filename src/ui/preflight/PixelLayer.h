#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>

namespace tarnwick {

// Small pieces laid straight onto the pixels of a premultiplied ARGB32
// picture: plain rectangles of a colour, and parts of other premultiplied
// pictures laid over or taken away, each clipped to the picture. A QPainter
// call costs thousands of instructions before it touches a pixel, and the
// safe-zone drawing lays hundreds of pieces a few pixels each; large areas
// are better left to QPainter, whose fills run in wide registers.
//
// Positions and rectangles are in points; the picture's device pixel ratio
// turns them into pixels, an edge rounded to the nearest pixel as QPainter
// rounds an unsmoothed one. Main thread, as painting.
class PixelLayer {
public:
    // `image` must be ARGB32_Premultiplied; it is written in place, and
    // must stay alive and not be copied from while the layer is used.
    explicit PixelLayer(QImage& image);

    qreal ratio() const { return ratio_; }
    // The pixels covered by a rectangle of points.
    QRect pixels(const QRectF& points) const;

    // `colour` (its own opacity kept) over each rectangle of points.
    void fill(const QRectF& points, const QColor& colour);
    void fill(const QList<QRect>& points, const QColor& colour);
    // The pixels `from` of `piece` laid over, their top-left corner at the
    // point `at`.
    void lay(const QPointF& at, const QImage& piece, const QRect& from);
    // What lies under the pixels `from` of `mask` taken away by their
    // opacity, the mask's top-left corner at the point `at`.
    void erase(const QPointF& at, const QImage& mask, const QRect& from);

private:
    template <typename Blend>
    void apply(const QPointF& at, const QImage& piece, const QRect& from, Blend blend);
    void fillPixels(const QRect& pixels, QRgb premultiplied);
    QRgb* row(int y) const;

    QRect bounds_;
    qreal ratio_;
    uchar* bits_;
    qsizetype stride_;
};

} // namespace tarnwick
