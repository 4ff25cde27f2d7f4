#pragma once

#include <QImage>
#include <QRectF>

#include <optional>
#include <vector>

// Where, and how large, one picture (a logo, a sample) occurs inside
// another: the searched picture becomes a small smoothed gray plane with
// its local mean taken out, the template is tried at 32 sizes and every
// position by normalised cross-correlation through FFTs of the plane's size
// (two templates packed into one complex transform), and the best place is
// refined at four nearby sizes. Two colour operations let a caller confirm
// a place by its coarse colour layout.
//
// Nothing here throws or keeps state beyond two constants made once; every
// operation is synchronous and may run on any thread, several at once.
namespace tarnwick::TemplateMatch {

// A row-major plane of brightness values (row 0 the top), smoothed and
// roughly centred on 0.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;
};

struct Peak {
    float score = 0;  // -1…1; 1 is the template up to brightness and contrast
    // The whole template as fractions of the plane, origin top-left; x and
    // y may lie a little below 0 (the template's margin).
    QRectF rect;

    bool operator==(const Peak&) const = default;
};

// The plane of `image`: with `fit` reduced to fit `maxSide` (never
// enlarged), else drawn at exactly width × height, its brightness the 8-bit
// luma (BT.601 weights) of the colours drawn. Transparent parts count as
// black. None for an image that cannot be drawn.
std::optional<Plane> grayPlane(const QImage& image, int maxSide, int width, int height, bool fit);

// The best place of `templateImage` in `plane`; none for a plane whose
// sides are not each 16…256, for a template too flat, too small or too
// large at every size, or when no place has enough contrast under it.
std::optional<Peak> find(const QImage& templateImage, const Plane& plane);

// The mean absolute difference, 0…255, of the 4 × 4 colour layouts of
// `sample` and of the part `rect` (fractions, as Peak::rect) of `picture`;
// 255 when that part is under 4 pixels wide or high or cannot be compared.
float colorDistance(const QImage& sample, const QImage& picture, const QRectF& rect);

// The mean red, green and blue (0…255) of each of grid × grid blocks of the
// image drawn at 8·grid pixels square, row-major from the top left; none
// for an image that cannot be drawn.
std::optional<std::vector<float>> colorSignature(const QImage& image, int grid);

// The plane's two filters, for its making only: one pass of a 5-tap
// smoothing along the rows and then the columns (edges repeated), and the
// mean of the 11 × 11 window around each value (clipped to the plane)
// taken out.
void smooth(std::vector<float>& values, int width, int height);
void subtractLocalMean(std::vector<float>& values, int width, int height);

} // namespace tarnwick::TemplateMatch
