#pragma once

#include "media/shots/ShotTypes.h"

#include <QList>

#include <vector>

// The second pass of the frame-exact shot detector: the frames where a new
// shot begins, chosen from an analysis for a sensitivity, and the shots
// between chosen cuts. Reads no file, so a sheet chooses again whenever its
// sensitivity or its switched-off cuts change. Pure; any thread.
namespace tarnwick::ShotDetect {

// The content-print distances the choice trusts, on the standard print's
// scale (ContentPrint.h), where frames of one shot lie about 0.1 to 0.3
// apart and unrelated frames about 1:
// - a faint change (below the hard threshold) is a cut only when the frames
//   on its two sides are at least this far apart;
inline constexpr float kCrossCutDistance = 0.6f;
// - a build-up over several frames (a dissolve) is looked for where
//   consecutive periodic prints lie at least
//   max(kPrintRunBase − kPrintRunSlope × sensitivity, 2 × the median) apart:
//   half a second into a one-second dissolve the standard print moves about
//   0.55, while inside a fast-moving shot it stays below 0.4.
inline constexpr float kPrintRunBase = 0.75f;
inline constexpr float kPrintRunSlope = 0.5f;

// The margin both the split sheet and the agent keep from either end and
// between cuts, seconds.
inline constexpr double kCutMargin = 0.4;

// The cut frame indices (each ≥ 1), ascending, for a sensitivity clamped to
// 0…1 (higher finds more cuts), none within `margin` seconds of either end,
// and at most one, the strongest, within `margin` of another.
std::vector<int> cuts(const Analysis& analysis, double sensitivity, double margin);

// The shots the cuts (any order, each an index of analysis.times) open,
// in time order: from 0 to the first cut's time and so on, the last ending
// at the duration.
QList<Shot> shots(const Analysis& analysis, const std::vector<int>& cuts);

} // namespace tarnwick::ShotDetect
