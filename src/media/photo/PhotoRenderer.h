#pragma once

#include "media/images/ImageFormat.h"
#include "media/photo/PhotoAssets.h"
#include "media/photo/PhotoEdit.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

// The photo editor's engine: a source picture and a PhotoEdit in, the
// edited picture out. The work is done on float RGBA pictures
// (QImage::Format_RGBA32FPx4, straight alpha) holding linear sRGB light;
// the result is encoded back to sRGB, or converted to the colour space
// asked for, at 8 or 16 bits per component.
//
// The parameters map onto the operations as the editor's sliders expect:
// levels and tone curves are exact (a curve through its five points,
// monotone cubic between them); these curves are our own:
// - exposure multiplies the light by 2^EV;
// - shadows lift dark tones by (1 + amount × (1 − p)²) and a highlight
//   amount below 1 pulls light tones down by (1 − (1 − amount) × p² / 2),
//   p being the pixel's perceptual lightness (its luminance ^ 1/2.2);
// - vibrance raises saturation by amount × (1 − saturation) so muted
//   colours move most;
// - noise reduction is an edge-keeping bilateral filter whose colour
//   range is the noise level;
// - the vignette darkens by intensity × (distance / radius)², distance
//   from the centre, never below black.
//
// Every function is synchronous, keeps no state and may run on any thread;
// several renders may run at once.
namespace tarnwick::PhotoRenderer {

// The most bytes one render's working pictures may take by default.
inline constexpr qint64 kDefaultBudget = qint64(4) << 30;

// The picture scaled (Lanczos) so that its longer side is `maxSide`, and
// the factor applied; the picture itself and 1 when it fits already.
std::pair<QImage, double> downscaled(const QImage& image, int maxSide);

// The largest rectangle of the picture's proportions inside the picture
// turned by `angle` radians (not negative), each side rounded down.
QSizeF straightenedSize(double width, double height, double angle);

// Flips, quarter turns (clockwise) and straightening with its automatic
// crop, on a float picture.
QImage applyGeometry(const PhotoEdit& edit, const QImage& image);

// The crop of `edit` on a picture of `size` after geometry: whole pixels,
// inside the picture; the whole picture without a crop.
QRect cropRect(const PhotoEdit& edit, QSize size);

// The canvas size: the source's size after geometry and crop.
QSize outputSize(const PhotoEdit& edit, int sourceWidth, int sourceHeight);

// A tone curve through (0, p0), (0.25, p1), (0.5, p2), (0.75, p3), (1, p4)
// on every colour channel; values past the fifth are ignored.
QImage toneCurve(const QImage& image, const std::vector<double>& points);

// Levels: black and white points (a range of at least 0.01), clamped to
// 0…1, then the midtones' gamma.
QImage levels(const QImage& image, double black, double gamma, double white);

// The light, levels, curve, colour, detail and effects sections of the
// edit on a float picture; `scale` is the rendered pixels per canvas pixel
// (radii follow it). Neutral values and switched-off sections do nothing.
QImage adjust(QImage image, const PhotoEdit& edit, double scale);

// adjust of the picture (any format, sRGB values) brought into light, the
// changes of single pixels made on each row as it is brought in; null when
// the float picture cannot be made.
QImage adjustedLight(const QImage& picture, const PhotoEdit& edit, double scale);

// 256 bins of luma, dark to light, of the picture drawn into at most 256
// columns (premultiplied bytes as stored), scaled so the fullest is 1.
std::vector<double> histogram(const QImage& bitmap);

// The source (upright, any format) edited at full resolution: geometry,
// crop, adjustments, background and layers (PhotoLayers.h) and
// annotations, then scaled to `longSide`. RGBA at 8
// bits, or 16 with `sixteenBit`, in `colorSpace` (sRGB when none). None
// when the working pictures would take more than `budget` bytes, decided
// before any of them is made.
std::optional<QImage> render(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets,
                             const std::optional<QColorSpace>& colorSpace, bool sixteenBit,
                             qint64 budget = kDefaultBudget);

// The side a preview's longer side is drawn at.
inline constexpr int kPreviewSide = 2000;

// The editor's preview: the source scaled to `maxSide` first, then edited
// as render does at that scale (radii, layers and marks follow it), at 8
// bits in sRGB. None past the budget, as render.
std::optional<QImage> preview(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets,
                              int maxSide = kPreviewSide, qint64 budget = kDefaultBudget);

// The editor's preview of `small`, the source already scaled by `scale`
// (downscaled), edited at that scale as preview does. The editor leaves
// out of `edit` what its preview does not show (the marks; the crop and
// layers while the crop is being chosen). None past the budget, as render.
std::optional<QImage> previewAtScale(const PhotoEdit& edit, const QImage& small, const PhotoAssets& assets,
                                     double scale, qint64 budget = kDefaultBudget);

// The format an edited photo is saved in: JPEG, PNG and TIFF stay, HEIC
// and HEIF become JPEG, everything else PNG.
ImageFormat saveFormat(const QUrl& url);

// Whether the edit leaves parts transparent (a hidden or masked background).
bool hasTransparency(const PhotoEdit& edit);

// The edited photo as the bytes of the file it is saved as, and their
// format: saveFormat's, but PNG for a JPEG or PNG whose background is
// hidden or masked; 16 bits a component when the source file has them and
// the format is not JPEG; JPEG at 0.92, opaque on white; in the source's
// RGB colour space (sRGB otherwise), with the resolution and the notes
// (Exif, GPS, IPTC; the picture is upright) of the source file at `url`.
// Throws ImageConvert's `writeFailed` when the render gives none (past
// the budget) and the encoder's own errors.
std::pair<QByteArray, ImageFormat> encode(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets,
                                          const QUrl& url, qint64 budget = kDefaultBudget);

} // namespace tarnwick::PhotoRenderer
