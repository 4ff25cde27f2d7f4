#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace tarnwick::StudioRender {

// A picture laid over a studio frame: the image, the canvas rectangle it is
// drawn into (scaled to fill it) and its opacity. Moving, scaling and
// fading a picture changes only these numbers, never its pixels.
struct StudioPicture {
    QImage image;
    QRectF rect;
    double opacity = 1;

    // Draws it with smooth scaling, then leaves the painter's opacity as it
    // found it.
    void draw(QPainter& painter) const;
};

// The picture with its opacity multiplied by `alpha` (below 0 as 0), or
// unchanged when alpha is 0.999 or more.
StudioPicture withOpacity(StudioPicture picture, double alpha);

} // namespace tarnwick::StudioRender
