#pragma once

#include <QImage>

#include <optional>

// The picture work of the compression engine that other tools share. Pure
// computation on the caller's thread.
namespace tarnwick::Compressor {

// The picture drawn, with smooth scaling, into a new 8-bit-per-component
// sRGB picture of `width` × `height` pixels: with premultiplied alpha when
// the source has an alpha channel, without alpha otherwise. None when such a
// picture cannot be made (a side below 1, or no memory for it).
std::optional<QImage> redraw(const QImage& picture, int width, int height);

// A side of `side` pixels times `scale`, truncated; 16 when that comes out
// at 16 or less, since the reductions never draw a picture thinner.
int scaledSide(int side, double scale);

} // namespace tarnwick::Compressor
