#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tarnwick {

// A theme colour: 0xRRGGBB in an unsigned 32-bit value, red in bits 16-23,
// green in 8-15, blue in 0-7. There is no alpha; the top byte means nothing
// and is dropped whenever a colour is written out.
using ThemeColor = quint32;

// "#" and six upper-case hexadecimal digits of the low 24 bits ("#0F6FC8").
QString hexText(ThemeColor color);

// The colour a text names: blanks and tabs around it are ignored, one
// leading "#" is optional, and exactly six hexadecimal digits of either case
// must follow. Anything else names no colour.
std::optional<ThemeColor> parseHex(QStringView text);

// Colour arithmetic works on fractions 0...1; a fraction goes back to an
// 8-bit channel as the nearest integer, halves away from zero.
int channelByte(double fraction);

} // namespace tarnwick
