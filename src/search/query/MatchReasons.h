#pragma once

#include <QString>

#include <optional>

// The numbers in the reasons of a visual match. Analyses and the semantic
// model give finite values, but an imported or damaged index may not: a
// value that is not finite or does not fit a signed 64-bit integer shows no
// number at all, since converting it would be undefined.
namespace tarnwick::MatchReasons {

// `value` cut toward zero, when it fits.
std::optional<qint64> truncated(double value);
// `value` to the nearest integer, halves away from zero, when it fits.
std::optional<qint64> rounded(double value);

// " N%" with N = fraction × 100 cut toward zero (a share or a confidence);
// empty when N cannot be shown.
QString cutPercent(double fraction);
// "N%" with N = fraction × 100 rounded (a similarity); empty likewise.
QString roundedPercent(double fraction);

} // namespace tarnwick::MatchReasons
