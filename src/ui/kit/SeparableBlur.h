#pragma once

#include <QImage>

// The one blur of the views: shadows, glows and frosted strips all soften
// their pictures here.
namespace tarnwick::SeparableBlur {

// `image` blurred by a Gaussian of standard deviation `sigma` pixels: three
// box blurs along the rows, then three along the columns, each pass linear in
// the pixels whatever the sigma. What lies beyond the edges counts as
// transparent, so a shape to soften needs room around it (3 sigma). The
// result is premultiplied ARGB of the same size and device pixel ratio;
// a sigma of 0 or less gives the image unchanged in that format.
QImage blurred(const QImage& image, double sigma);

// The standard deviation of the Gaussian behind a shadow or glow "radius",
// the way the designs give it: half the radius.
constexpr double sigmaOfRadius(double radius) { return radius / 2; }

} // namespace tarnwick::SeparableBlur
