#pragma once

#include <QtGlobal>

#include <cstddef>

// The upscaler's hottest rows, sixteen bytes at a time.
namespace tarnwick::Upscaler {

// A network value as a byte: v × 255 rounded half away from zero, 255 from
// 1 on (and for not a number), 0 below 0.
uchar levelByte(float value);

// Each of `count` bytes plus above × high + below × low, clamped to 0 … 255
// and rounded half away from zero.
void addSpread(uchar* bytes, const float* high, const float* low, float above, float below, std::size_t count);

// For each of `count` source pixels (RGBA), its red, green and blue less
// the mean of its 4 × 4 block in the four result rows `rows` (RGBA, four
// times as wide), as four floats whose fourth is 0; all four 0 where the
// source pixel's alpha is 0.
void blockResiduals(const uchar* source, const uchar* const (&rows)[4], int count, float* into);

// `count` RGBA pixels given the red, green and blue of network values
// (levelByte), alpha 255.
void writeLevels(uchar* pixels, const float* red, const float* green, const float* blue, int count);

} // namespace tarnwick::Upscaler
