#include "checks/preflight/PreflightNumbers.h"

#include <cmath>

namespace tarnwick::Preflight {

std::optional<qint64> wholeNumber(double value)
{
    // 2^63 is exact as a double; every double below it and at or above
    // −2^63 converts without overflow once cut toward zero.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(value) || value >= kLimit || value < -kLimit)
        return std::nullopt;
    return qint64(value);
}

} // namespace tarnwick::Preflight
