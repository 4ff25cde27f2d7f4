#include "core/panes/IndexRange.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The Shift-click cases of the file grid, on a grid of ten.
TEST(SelectionRange, AShiftClickRunsFromTheClampedAnchorToTheClickedItem)
{
    const struct {
        std::optional<qsizetype> anchor;
        qsizetype clicked;
        std::optional<IndexRange> range;
    } cases[] = {
        {std::nullopt, 3, IndexRange{3, 3}},
        {7, 3, IndexRange{3, 7}},
        {-2, 3, IndexRange{0, 3}},
        {12, 3, IndexRange{3, 9}},
        {3, 10, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(indexRange(each.anchor, each.clicked, 10), each.range)
            << "anchor " << each.anchor.value_or(-99) << " clicked " << each.clicked;
}

} // namespace
} // namespace tarnwick
