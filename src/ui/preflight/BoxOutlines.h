#pragma once

#include "ui/preflight/PixelLayer.h"

#include <QColor>
#include <QImage>
#include <QRectF>

namespace tarnwick {

// Rounded box outlines: the straight sides as bars of whole pixels, the
// corners copied from one smoothed outline made once per colour, width,
// radius and pixel ratio, all laid straight onto the layer's pixels. A
// smoothed stroke of each box costs many times as much, a QPainter call
// for each piece still several times, and a frame may hold dozens of
// boxes. Main thread (it paints).
class BoxOutlines {
public:
    BoxOutlines(PixelLayer& layer, double radius) : layer_(layer), radius_(radius) {}

    // The outline of `rect`, `width` wide (rounded to whole pixels) and
    // centred on its edge, with corners of the radius given.
    void draw(const QRectF& rect, const QColor& colour, double width);

private:
    struct Corners {
        QColor colour;
        int width = 0;
        double radius = 0;
        QImage image;  // a whole outline of twice the corner's side
    };
    static constexpr qsizetype kMostCorners = 16;

    const QImage& cornersFor(const QColor& colour, int width);
    // The side of a corner's square for a width.
    int cornerSide(int width) const;
    // A box too small for four corners and sides, smoothed as a whole.
    void drawWhole(const QRect& outer, const QColor& colour, int width);

    PixelLayer& layer_;
    double radius_;
};

} // namespace tarnwick
