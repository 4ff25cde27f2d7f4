#pragma once

#include "ui/sizemap/SizeTilePicture.h"

#include <QRectF>

#include <optional>

class QImage;
class QPainter;

namespace tarnwick {

// Size map tiles' shapes written straight into the pixels of the image a
// painter paints, as the painter would draw them from their picture (its
// corners copied, its edges stretched, its body filled: whole-pixel
// places, source-over of premultiplied pixels with the raster engine's
// rounding), row by row and without a painter call's cost each, for maps
// of thousands of small tiles.
//
// Contract:
// - `of` answers a writer only for an image in premultiplied ARGB at one
//   device pixel per point, not shared, unclipped, painted over at full
//   opacity and moved by whole pixels; none otherwise.
// - `draw` writes the shape of the snapped rectangle `r` (in the painter's
//   points) from its picture, cut to the image: the same pixels the
//   painter's calls give.
// Main thread (the painter's).
class SizeTilePixels {
public:
    static std::optional<SizeTilePixels> of(QPainter& painter);

    void draw(const QRectF& r, const SizeTilePicture& picture, bool outline);

private:
    SizeTilePixels(QImage& image, int dx, int dy);

    uchar* bits_;
    qsizetype stride_;
    int width_, height_;
    int dx_, dy_;
};

} // namespace tarnwick
