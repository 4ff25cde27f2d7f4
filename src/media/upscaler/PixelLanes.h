#pragma once

#include <QtGlobal>

#include <cstddef>

// The upscaler's two hottest rows, sixteen bytes at a time.
namespace tarnwick::Upscaler {

// A network value as a byte: v × 255 rounded half away from zero, 255 from
// 1 on (and for not a number), 0 below 0.
uchar levelByte(float value);

// Each of `count` bytes plus above × high + below × low, clamped to 0 … 255
// and rounded half away from zero.
void addSpread(uchar* bytes, const float* high, const float* low, float above, float below, std::size_t count);

// `count` RGBA pixels given the red, green and blue of network values
// (levelByte), alpha 255.
void writeLevels(uchar* pixels, const float* red, const float* green, const float* blue, int count);

} // namespace tarnwick::Upscaler
