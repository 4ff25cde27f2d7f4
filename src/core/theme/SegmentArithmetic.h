#pragma once

#include <QList>

#include <optional>
#include <utility>

// Small layout calculations that headers and segmented meters share. Pure.
namespace tarnwick {

// The index of the value closest to `target` among those at most
// `tolerance` away; the lowest index among equally close ones; none when no
// value is that close. The table header finds a column edge with it.
std::optional<qsizetype> nearestIndex(const QList<double>& values, double target, double tolerance);

// How many of `count` segments a level meter lights: count × the level
// clamped to 0...1, halves rounded away from zero; a level that is not a
// number lights them all.
int litSegmentCount(int count, double level);

// The lit window of an indeterminate strip of `count` segments, `window`
// long, at a phase clamped like a level: it enters from the start and
// leaves past the end. (lower, upper), upper exclusive.
std::pair<int, int> sweepRange(int count, int window, double phase);

} // namespace tarnwick
