#pragma once

#include <QByteArray>

#include <span>

namespace tarnwick {

// A RIFF WAVE file of 16-bit mono PCM at `sampleRate`, written byte by byte:
// the 44-byte header, then each sample as a little-endian signed 16-bit
// integer. A sample of 1 or more, or not a number, becomes 32767; any other
// is clamped to at least -1, multiplied by 32767 and truncated toward zero.
// The header's sizes are 32-bit, so at most 2,147,483,629 samples are taken.
QByteArray wavData(std::span<const float> samples, quint32 sampleRate);

} // namespace tarnwick
