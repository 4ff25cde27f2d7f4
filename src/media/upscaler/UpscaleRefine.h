#pragma once

#include <QImage>

// The steps after the network: the enlarged picture made to agree with its
// source, its alpha, and its halving.
namespace tarnwick::Upscaler {

// `rounds` rounds of back-projection, each from the last one's result:
// each source pixel's difference from the mean of its 4 × 4 block in
// `result` (RGBA8888, four times `source`), spread bilinearly over the
// result and added to its red, green and blue. Pixels with alpha 0 give no
// difference.
void backProject(const QImage& source, QImage& result, int rounds);

// The source's alpha (RGBA8888, straight) scaled smoothly onto `result`,
// whose colours are then premultiplied by it; `result` becomes
// RGBA8888_Premultiplied.
void applyAlpha(const QImage& source, QImage& result);

// The picture at half its size, each byte of each channel the rounded mean
// of its 2 × 2 block as stored; a null picture when a side is below 2 or the
// memory is not there.
QImage halved(const QImage& picture);

} // namespace tarnwick::Upscaler
