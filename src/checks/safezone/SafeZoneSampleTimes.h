#pragma once

#include <QList>

// The moments of a video the safe-zone scan looks at: evenly spaced ones,
// and ones just after shot cuts so that every new shot is seen. Pure; any
// thread.
namespace tarnwick::SafeZoneScan {

// The middles of min(`count`, ⌈duration⌉) equal parts of the video (one
// at most per started second), plus, for at most `maxCutSamples` of the
// cuts that lie more than 0.05 s inside it (spread evenly over them),
// 0.2 s after the cut (no later than 0.02 s before the end); ascending,
// no two within 0.3 s (the earlier kept). Only 0 for a duration of 0 or
// less.
QList<double> sampleTimes(const QList<double>& cuts, int count, int maxCutSamples, double duration);

} // namespace tarnwick::SafeZoneScan
