#pragma once

#include "media/photo/PhotoGeometry.h"

#include <QPointF>
#include <QRectF>

namespace tarnwick {

// Between pixels of the edited picture and the points of a layer showing
// it in `rect`: scale = the rectangle's width ÷ the picture's width in
// pixels, 1 while the picture has no width. Only widths count.
struct PictureMapping {
    QRectF rect;
    int pixelWidth = 0;

    double scale() const;
    QPointF toView(PhotoPoint point) const;
    PhotoPoint toCanvas(QPointF location) const;
};

} // namespace tarnwick
