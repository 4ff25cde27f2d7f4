#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <span>

namespace tarnwick {

// IEEE 754 half precision from single precision: the nearest half, ties to
// even; values from 65520 on become infinity, tiny ones subnormal halves
// or zero; infinities and NaN (quiet, sign kept) carry over. The same bits
// on every processor. Any thread.
quint16 halfFloat(float value);

// Each value as a half, two bytes each, little-endian; no values, no
// bytes. How embedding vectors are stored.
QByteArray float16Data(std::span<const float> values);

} // namespace tarnwick
