#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

// Encapsulated PostScript written from pixels: one RGB raster as binary
// image data, with an `%ImageData` comment so that raster editors and
// EPSImage read it back without a PostScript interpreter. Pure functions;
// any thread.
namespace tarnwick::EPSPreview {

// The file of a width × height picture given as 0xAARRGGBB words (row by
// row from the top; alpha is not written), at `dpi` (72 when not above 0).
// `title` keeps only its ASCII characters that are no line breaks. The
// caller passes width × height words.
QByteArray epsData(int width, int height, std::span<const std::uint32_t> pixels, const QString& title, double dpi);

// A size in points: a whole number as such ("72"), any other with three
// decimals ("24.240"), in the C locale.
QString pointText(double points);

} // namespace tarnwick::EPSPreview
