#pragma once

#include "media/tools/TemplateMatch.h"

#include <QImage>

#include <opencv2/core.hpp>

#include <optional>
#include <vector>

// Finds a brand's logo in a frame by its outline and confirms it by its
// colours. The logo is prepared once per frame-plane size: at 21 widths
// (6 % to 58 % of the plane's width) it is drawn over black and over white,
// turned into gray planes (TemplateMatch::grayPlane) and transformed, both
// templates packed as one complex grid. Each frame then costs one forward
// transform and one inverse per width: the normalised correlation of every
// position with the logo over any uniform background between black and
// white (five levels tried), the best three places per width, and the first
// of all places, best first, whose colours match the logo's samples.
//
// Pure functions; a Prepared never changes after preparing, and its
// transforms are shared (not copied) by its copies, so many frame tasks may
// search with one at once. Both spread their widths over OpenCV's
// threads; the result is the one a width-by-width run gives.
namespace tarnwick::LogoMatch {

// One colour sample of the logo: its place in the logo's opaque box (0…1
// from the left and the top) and its straight colour (0…1).
struct Sample {
    float u = 0;
    float v = 0;
    float r = 0;
    float g = 0;
    float b = 0;
};

// The templates of one logo width, in plane pixels.
struct Scale {
    int w = 0;
    int h = 0;
    float P = 0;  // Σ a², the energy of the logo over black (a, mean removed)
    float Q = 0;  // Σ a·d, d the logo over white minus over black, mean removed
    float R = 0;  // Σ d²
    // The forward transform of the grid a + i·d (CV_32FC2, unscaled),
    // transposed: its row k is the transform's column k, so a search
    // inverts along the columns first and then only the rows it reads.
    cv::Mat spectrum;
};

struct Prepared {
    int w = 0;  // the frame plane's size the templates were made for
    int h = 0;
    std::vector<Scale> scales;    // smallest first
    std::vector<Sample> samples;  // top row first, at most 24 × 12
};

// The side of the square grid every transform is made over: planes are at
// most this large, so no template window ever wraps.
inline constexpr int kGridSide = 512;

// None for a logo with no pixel above alpha 24, for a plane over 512 on a
// side, or when no width fits the plane (at least 14 × 8, at most the
// plane) with an outline that is not flat. `width` × `height` is the size
// of the frames' planes (TemplateMatch::grayPlane, longest side 512, fit).
std::optional<Prepared> prepare(const QImage& logo, int width, int height);

// The best place of the logo in `plane` scoring above 0.6 whose colours in
// `frame` (drawn at the plane's size) differ from the samples by at most
// 0.2 on average; without a frame picture or without samples, the best
// place unchecked. None for a plane of another size than prepared.
std::optional<TemplateMatch::Peak> find(const Prepared& prepared, const TemplateMatch::Plane& plane,
                                        const QImage& frame = {});

} // namespace tarnwick::LogoMatch
