#pragma once

#include <QtGlobal>

#include <optional>

namespace tarnwick {

// A closed run of list positions, first ≤ last.
struct IndexRange {
    qsizetype first = 0;
    qsizetype last = 0;

    bool operator==(const IndexRange&) const = default;
};

// The positions a Shift selection covers in a list of `count` items, from
// `anchor` to `target`: none when the count is not positive or the target
// lies outside the list. A stale anchor is clamped into the list (a
// negative one to 0, one past the end to the last item); with no anchor the
// run is the target alone.
std::optional<IndexRange> indexRange(std::optional<qsizetype> anchor, qsizetype target, qsizetype count);

} // namespace tarnwick
