/*
 * Places one pass's progress inside its band of the whole: half of stage 1 gives 0.7 + 0.5 × 0.2 =
 * 0.8.
 */
#include "media/compressor/ReduceProgress.h"

#include <array>

namespace tarnwick::Compressor {

double stageFraction(double fraction, int stage)
{
    static constexpr std::array<double, 4> bands{0, 0.7, 0.9, 1.0};
    const int pass = std::clamp(stage, 0, 2);
    const double done = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return bands[pass] + done * (bands[pass + 1] - bands[pass]);
}

} // namespace tarnwick::Compressor
