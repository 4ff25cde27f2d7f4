#pragma once

#include <algorithm>
#include <cmath>

namespace tarnwick {

// The quintic ease of the studio's zooms, rings and mark motions: x³(x(6x −
// 15) + 10) over x clamped to 0…1 (NaN counts as 0), with zero slope at
// both ends, so movements start and settle without a jolt.
inline double smootherstep(double x)
{
    x = std::isnan(x) ? 0 : std::clamp(x, 0.0, 1.0);
    return x * x * x * (x * (6 * x - 15) + 10);
}

} // namespace tarnwick
