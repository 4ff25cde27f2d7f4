#pragma once

#include <QImage>
#include <QUrl>

#include <optional>

// How a picture is made ready for the image encoder and the analyses, the
// same way for a query picture as for an indexed one, so a logo on a
// transparent ground looks alike to the encoder on both sides. Pure
// functions; any thread.
namespace tarnwick::PixelPrep {

// How much of a picture is see-through and how light what shows is,
// measured on a copy of at most 64 × 64 pixels.
struct OpacityStats {
    // The share of pixels whose alpha is 249 or less (of 255).
    double transparentShare = 0;
    // The alpha-weighted mean luminance of the visible colours, 0 to 1; 0
    // when nothing is visible.
    double luminance = 0;
};

// None for a picture without an alpha channel (and a null one).
std::optional<OpacityStats> opacityStats(const QImage& picture);

// An opaque copy of the picture, of its pixel size, in which what is
// transparent lies on white when the visible content is dark (luminance
// below 0.5) and on black when it is light. An opaque picture is redrawn as
// it is, dropping its alpha channel. The picture itself when no copy can be
// made.
QImage flattened(const QImage& picture);

// flattened() for a picture with something transparent; any other picture
// itself, untouched.
QImage flattenedIfTransparent(const QImage& picture);

// The picture redrawn smoothly so that its longer side is `maxSide` (each
// side rounded half away from zero, at least 1) when it is longer; the
// picture itself when it is not, or when no bitmap can be made. Never
// enlarges.
QImage downscaled(const QImage& picture, int maxSide);

// Whether the picture file has a pixel that is at least a little
// transparent, judged on a thumbnail of at most 128 pixels. A file the
// the caller calls dataless (a cloud placeholder) is judged on the
// desktop's cached thumbnail and never read; any other file is read only
// when regular, and not decoded at all when its format carries no alpha.
// False when no thumbnail can be had. Blocking.
bool hasTransparency(const QUrl& file, bool dataless);

} // namespace tarnwick::PixelPrep
