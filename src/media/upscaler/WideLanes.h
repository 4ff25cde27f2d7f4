#pragma once

#include <QtGlobal>

// A few of PixelLanes' rows again in 256-bit lanes, for processors that
// have them. Each does the leading part of the work of its PixelLanes
// namesake, with the same whole-number or float steps, and returns how
// far it got, for the 128-bit lanes to finish.
namespace tarnwick::Upscaler::WideLanes {

// Whether these may run: the processor has AVX2 and OpenCV's optimised
// paths are on (cv::setUseOptimized(false) turns these off too).
bool available();

// addSpread's pairs of source pixels from 0; returns the source pixel
// reached.
int addSpread(uchar* row, const qint16* mixed, int width);

// blockResiduals of fours of source pixels from 0; returns the pixels
// done.
int blockResiduals(const uchar* source, const uchar* const (&rows)[4], int count, qint16* into);

// mixRows from 0; returns the values done.
int mixRows(const qint16* high, const qint16* low, int below, int count, qint16* into);

// fadeLevels from 0; returns the pixels done.
int fadeLevels(uchar* pixels, const float* red, const float* green, const float* blue, const double* weights,
               double rowWeight, int count);

// windowRow from 0; returns the pixels done.
int windowRow(const uchar* pixels, int count, float* red, float* green, float* blue);

// writeLevels from 0; returns the pixels done.
int writeLevels(uchar* pixels, const float* red, const float* green, const float* blue, int count);

} // namespace tarnwick::Upscaler::WideLanes
