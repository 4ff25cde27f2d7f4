#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// What a picture file declares of its pixels in its head, read without
// decoding a pixel: a JPEG's frame header (its number of components and
// their precision) and its JFIF resolution, a PNG's header chunk, a TIFF's
// photometric interpretation and bits per sample, a Photoshop file's
// header, a WebP's first chunk, GIF (always indexed RGB) and HEIF (RGB).
// Any thread.
namespace tarnwick::PictureColorModel {

// "CMYK", "RGB" (also every WebP), "Gray" or, for a Photoshop file, "Lab"; none for another
// model (a TIFF's Lab or mask) and for bytes that are no picture of these
// formats or end before they tell.
std::optional<QString> of(QByteArrayView head);

// The bits of one colour component: a JPEG's sample precision, the bit
// depth of a PNG that stores no palette, a TIFF's first bits per sample
// (1 without the tag), a Photoshop file's depth, 8 for a WebP. None for
// other formats and for bytes that end before they tell.
std::optional<int> bitsPerComponent(QByteArrayView head);

// Whether a WebP stores alpha, as its extended header's flag or its
// lossless header's bit says (a plain lossy one has none); none for other
// formats, whose readers tell it, and for bytes that end before they tell.
std::optional<bool> alpha(QByteArrayView head);

// The horizontal resolution in dots per inch a JPEG's JFIF segment states
// (from dots per centimetre where it counts in those); none without the
// segment, with units of 0 (a pixel aspect alone) or a density of 0.
std::optional<double> jfifDensity(QByteArrayView head);

} // namespace tarnwick::PictureColorModel
