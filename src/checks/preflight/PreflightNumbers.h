#pragma once

#include <QtGlobal>

#include <optional>

namespace tarnwick::Preflight {

// A real number as a 64-bit whole number, cut toward zero as a cast would;
// none when it is not finite or lies outside the 64-bit range, where the
// cast is undefined. Every real a profile or a measurement brings to a
// whole-number conversion passes here: a rule it gives none for counts as
// absent.
std::optional<qint64> wholeNumber(double value);

} // namespace tarnwick::Preflight
