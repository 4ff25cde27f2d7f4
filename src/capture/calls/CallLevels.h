#pragma once

#include <QtGlobal>

// The two live levels of a call recording, each 0 to 1.
namespace tarnwick::CallLevels {

// The microphone: the block's mean power in decibels (silence reads
// −160), shown as (dB + 50) / 50 clamped to 0…1, so −50 dB and below read 0,
// −25 dB reads half and 0 dB full.
double meanPowerDecibels(const float* samples, qsizetype count);
float microphoneLevel(double decibels);

// The call audio: the buffer's bytes read as 32-bit floats, every eighth
// value looked at; the largest magnitude × 1.6, capped at 1. Fewer than 4
// bytes read 0.
float peakLevel(const char* bytes, qsizetype length);

} // namespace tarnwick::CallLevels
