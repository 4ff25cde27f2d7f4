#pragma once

#include <QtGlobal>

#include <cstddef>

// The upscaler's hottest rows in OpenCV's 128-bit lanes, their leading
// part in 256-bit ones where the processor has them (WideLanes).
namespace tarnwick::Upscaler {

// A network value as a byte: v × 255 rounded half away from zero, 255 from
// 1 on (and for not a number), 0 below 0.
uchar levelByte(float value);

// `count` RGBA pixels faded towards the red, green and blue levels of
// network values: each byte the level × weight plus the byte × (1 −
// weight) in doubles, rounded half up, with weight `weights[i]` ×
// `rowWeight`; alpha 255.
void fadeLevels(uchar* pixels, const float* red, const float* green, const float* blue, const double* weights,
                double rowWeight, int count);

// Back-projection works in whole numbers: a block residual is a multiple
// of 1/16, its bilinear spread over the ×4 result (weights in eighths) a
// multiple of 1/1024, so these integers give exactly what the same sums in
// floats give, whatever the order of the sums.

// For each of `count` source pixels (RGBA), 16 × its red, green and blue
// less the sum of its 4 × 4 block in the four result rows `rows` (RGBA,
// four times as wide): its residual in sixteenths, four values a pixel
// whose fourth is 0; all four 0 where the source pixel's alpha is 0.
void blockResiduals(const uchar* source, const uchar* const (&rows)[4], int count, qint16* into);

// `count` values (residuals in sixteenths) of two source rows mixed
// `below` eighths of the way from `high` to `low`: in 128ths, plus 64,
// which is half of the last step's 1024ths once spread across.
void mixRows(const qint16* high, const qint16* low, int below, int count, qint16* into);

// A result row of 4 × `width` RGBA pixels plus the bilinear spread of
// `mixed` (a row of `width` source pixels from mixRows, four values each)
// across it, each result pixel taken at its centre's place among the
// source pixels' centres, edges held; rounded half up, clamped to 0 … 255.
void addSpread(uchar* row, const qint16* mixed, int width);

// `count` RGBA pixels as the network's planes: red, green and blue each
// divided by 255.
void windowRow(const uchar* pixels, int count, float* red, float* green, float* blue);

// `count` RGBA pixels given the red, green and blue of network values
// (levelByte), alpha 255.
void writeLevels(uchar* pixels, const float* red, const float* green, const float* blue, int count);

} // namespace tarnwick::Upscaler
