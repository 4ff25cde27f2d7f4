#pragma once

#include <QImage>
#include <QRect>

// Gaussian blurs of the studio's premultiplied pictures (OpenCV). Any
// thread.
namespace tarnwick::StudioRender {

// What lies beyond a blurred picture's edges.
enum class BlurEdge {
    clear,   // nothing: shadows fade out into transparency
    repeat,  // the edge pixels again: a blurred patch of video keeps its colour at the rim
};

// `region` of `picture` (ARGB32 premultiplied) blurred with `sigma` pixels,
// the pixels outside the region but inside `reach` taking part. Large blurs
// are made on a copy shrunk by about sigma / 3 and enlarged again, so their
// cost hardly grows with sigma; the difference from a full-size blur is
// below what a smooth falloff shows. A copy of the region when sigma is not
// above 0.
QImage blurred(const QImage& picture, QRect region, double sigma, BlurEdge edge);

} // namespace tarnwick::StudioRender
