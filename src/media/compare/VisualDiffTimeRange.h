#pragma once

// A stretch in which two compared videos differ, in seconds on the first
// video's clock.
namespace tarnwick::VisualDiff {

struct TimeRange {
    double start = 0;
    double end = 0;

    bool operator==(const TimeRange&) const = default;
};

} // namespace tarnwick::VisualDiff
