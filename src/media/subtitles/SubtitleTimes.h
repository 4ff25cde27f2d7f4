#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tarnwick::SubtitleConvert {

// The longest time a subtitle file may give, in seconds (100 hours) either
// side of zero: beyond it, or when not finite, a time is unreadable, so no
// writer ever meets a time its whole milliseconds cannot hold.
inline constexpr double kLongestTime = 360'000;

// Whether `seconds` is a time a cue may keep.
bool isReadableTime(double seconds);

// A whole text read as a number the way the C library reads one in the
// "C" locale: an optional sign, digits with an optional "." fraction and
// exponent, nothing before or after. None for anything else, and for a
// number too large for a double.
std::optional<double> number(QStringView text);

// "00:01:02,500", "01:02.5", "1:2:3", "0:75": two or three ":"-separated
// numbers (empty pieces dropped, spaces and tabs around the whole ignored,
// "," read as "."), each piece added to sixty times the ones before. None
// for one piece, for four or more, and for an unreadable time.
std::optional<double> parseTime(QStringView text);

// A TTML time expression: "500ms", "1.5s", "10000000t" (ticks at ten
// million a second), "00:00:01:12" (frames at 25 a second) or a clock time
// as parseTime reads it. None for no value and for anything else, offsets in
// hours, minutes and frames included.
std::optional<double> parseTTMLTime(const std::optional<QString>& value);

} // namespace tarnwick::SubtitleConvert
