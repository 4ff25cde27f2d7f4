#pragma once

#include "media/images/ImageConvert.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The picture-level operations of image conversion: one picture decoded
// out of a file's bytes, upright and with indexed colour expanded; the
// picture to use in a file that holds several; pictures as pixel words and
// back; flattening onto white, scaling and rasterising SVG. Synchronous,
// stateless; any thread.
namespace tarnwick::ImageConvert {

// The picture at `index` of the file's bytes, or with `pickBest` the one
// bestImageIndex chooses: turned upright by its EXIF orientation, indexed
// colour expanded (expandIndexed), with the resolution the file states.
// `name` is the file's name: its extension is the decoder tried first, and
// messages carry it. With `largestSide` a larger picture is read scaled to
// fit a square of that side where the decoder can. Throws `unreadable`(name)
// when nothing decodes or the index is out of range. HEIC and AVIF give
// their primary picture.
LoadedImage decodeImage(const QByteArray& data, const QString& name, int index, bool pickBest,
                        std::optional<int> largestSide = std::nullopt);

// The picture of the bytes to use: of an ICO or ICNS the largest entry
// (the earlier of equal ones; ICO entries whose data lies past the end of
// the file are passed over), of any other file the primary picture, 0.
int bestImageIndex(const QByteArray& data, const QString& name);

// The picture as EXIF orientation 1–8 says it is shown; 1 and values
// outside 2–8 give the picture itself.
QImage uprighted(const QImage& image, int orientation);

// A palette picture as opaque RGB, or as straight RGBA when a transparent
// entry is in use; any other picture as it is.
QImage expandIndexed(const QImage& image);

// The picture drawn over opaque white; a picture without alpha as it is.
QImage flattenedOnWhite(const QImage& image);

// The picture scaled so that its longer side is `longestSide` (each side
// rounded, at least 1), smoothly; a null image when no bitmap can be made.
QImage scaled(const QImage& image, int longestSide);

// The longest side an SVG is rasterised at: a picture of huge nominal size
// is drawn smaller rather than asking for a bitmap of gigabytes.
inline constexpr int kMostVectorSide = 16'384;

// An SVG document drawn into a straight-alpha bitmap at its nominal size in
// points, one pixel a point, enlarged so that its longer side is at least
// 1024 and reduced so that it is at most kMostVectorSide. With
// `largestSide` it is drawn straight to fit a square of that side when it
// would be larger, so a caller that wants a small picture never holds the
// large one. Throws `unreadable`(name) for a document without a positive
// size or that cannot be drawn.
QImage rasterizeVector(const QByteArray& data, const QString& name, std::optional<int> largestSide = std::nullopt);

// A picture as pixel words: 0xAARRGGBB, straight alpha, sRGB, row by row
// from the top.
struct PixelWords {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> words;
};
PixelWords pixels(const QImage& image);

// A straight-alpha sRGB picture of the words; missing words at the end are
// transparent black. None for a size below 1, more words than pixels, or a
// bitmap that cannot be made.
std::optional<QImage> imageFromPixels(std::span<const std::uint32_t> words, int width, int height);

} // namespace tarnwick::ImageConvert
