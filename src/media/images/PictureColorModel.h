#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The colour model a picture file declares in its head, read without
// decoding a pixel: a JPEG's frame header (its number of components), a
// PNG's colour type, a TIFF's photometric interpretation, GIF (always
// indexed RGB) and HEIF (RGB). Any thread.
namespace tarnwick::PictureColorModel {

// "CMYK", "RGB" or "Gray"; none for another model (Lab, a TIFF's mask) and
// for bytes that are no picture of these formats or end before they tell.
std::optional<QString> of(QByteArrayView head);

} // namespace tarnwick::PictureColorModel
