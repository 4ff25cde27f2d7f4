#include "core/panes/IndexRange.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct RangeCase {
    std::optional<qsizetype> anchor;
    qsizetype target;
    qsizetype count;
    std::optional<IndexRange> expected;
};

TEST(IndexRangeTest, RunsBetweenTheClampedAnchorAndAnInsideTarget)
{
    const RangeCase cases[] = {
        {3, 6, 10, IndexRange{3, 6}},
        {6, 3, 10, IndexRange{3, 6}},
        {std::nullopt, 4, 10, IndexRange{4, 4}},
        // A stale anchor from a longer list stops at the last item.
        {25, 2, 5, IndexRange{2, 4}},
        {-3, 2, 5, IndexRange{0, 2}},
        {0, 0, 1, IndexRange{0, 0}},
        // No list, or a target outside it: no run at all.
        {1, 0, 0, std::nullopt},
        {1, 2, -1, std::nullopt},
        {1, 5, 5, std::nullopt},
        {1, -1, 5, std::nullopt},
    };
    for (const RangeCase& each : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << each.anchor.value_or(-99) << " target " << each.target
                                        << " count " << each.count);
        EXPECT_EQ(indexRange(each.anchor, each.target, each.count), each.expected);
    }
}

} // namespace
} // namespace tarnwick
