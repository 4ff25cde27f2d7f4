/*
 * Orders an anchor and a target into one run.
 */
#include "core/panes/IndexRange.h"

#include <algorithm>

namespace tarnwick {

std::optional<IndexRange> indexRange(std::optional<qsizetype> anchor, qsizetype target, qsizetype count)
{
    if (count <= 0 || target < 0 || target >= count)
        return std::nullopt;
    // With count 5, anchor 9 and target 2, fixed becomes 4 and the run is 2 to 4.
    const qsizetype fixed = std::min(std::max(anchor.value_or(target), qsizetype(0)), count - 1);
    return IndexRange{std::min(fixed, target), std::max(fixed, target)};
}

} // namespace tarnwick
