/*
 * Checks the arithmetic behind side-by-side panes: how a stored list of fractions becomes usable
 * shares, how shares become widths under a minimum, and how dragging a divider changes the shares.
 * The tests pass literal input straight to the functions and compare the returned lists pane by
 * pane with a small tolerance, as fractions such as 1.0 / 3 have no exact binary form. Every case
 * stands alone and shares no state with the others.
 */
#include "core/layout/PaneSplits.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tarnwick;

namespace {

void expectNear(const QList<double>& actual, const QList<double>& expected)
{
    // A failed ASSERT leaves only this helper, which must return void for that, and it keeps the
    // loop from reading past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype index = 0; index < actual.size(); ++index)
        EXPECT_NEAR(actual[index], expected[index], 1e-9) << "pane " << index;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(PaneSplitsTest, StoredFractionsAreScaledClampedOrReplacedByEqualShares)
{
    // Stored values are weights: 2 and 6 add up to 8 and give 0.25 and 0.75. A zero, negative, NaN
    // or infinite entry spoils the whole list, as does a length other than the count, and equal
    // shares are used instead. With two panes a share stays between 0.25 and 0.75.
    const struct {
        std::optional<QList<double>> saved;
        int count;
        QList<double> fractions;
    } cases[] = {
        {std::nullopt, 3, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        {QList<double>{0.9, 0.1}, 2, {0.75, 0.25}},
        {QList<double>{2, 6}, 2, {0.25, 0.75}},
        {QList<double>{1, 0}, 2, {0.5, 0.5}},
        {QList<double>{1, -1}, 2, {0.5, 0.5}},
        {QList<double>{1, kNaN}, 2, {0.5, 0.5}},
        {QList<double>{1, kInfinity}, 2, {0.5, 0.5}},
        {QList<double>{1, 1, 2}, 4, {0.25, 0.25, 0.25, 0.25}},
        {QList<double>{1, 1, 2}, 3, {0.25, 0.25, 0.5}},
        {QList<double>{0.05, 0.9, 0.05}, 3, {0.05, 0.9, 0.05}},  // only two panes are clamped
        {QList<double>{1}, 0, {}},
        {std::nullopt, -1, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.count);
        expectNear(paneFractions(test.saved, test.count), test.fractions);
    }
}

TEST(PaneSplitsTest, WidthsRaiseShortPanesAtTheCostOfTheOthers)
{
    // The last row starts from 0, 600 and 500. The first pane lacks 100, and the others lie 500
    // and 400 above the minimum, so they give 100 * 500 / 900 = 55.56 and 100 * 400 / 900 = 44.44.
    const struct {
        QList<double> fractions;
        double total, minWidth;
        QList<double> widths;
    } cases[] = {
        {{0.1, 0.45, 0.45}, 1000, 200, {200, 400, 400}},
        {{0.1, 0.3, 0.6}, 1000, 200, {200, 280, 520}},  // 100 and 400 above the minimum: 20 and 80 given
        {{0.1, 0.45, 0.45}, 500, 200, {50, 225, 225}},        // 500 < 600: the minimum cannot be met
        {{0.5, 0.5}, 1000, 200, {500, 500}},
        {{-0.1, 0.6, 0.5}, 1000, 100, {100, 544.4444444444, 455.5555555556}},  // a negative width counts as 0
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.total);
        const QList<double> widths = paneWidths(test.fractions, test.total, test.minWidth);
        ASSERT_EQ(widths.size(), test.widths.size());
        for (qsizetype index = 0; index < widths.size(); ++index)
            EXPECT_NEAR(widths[index], test.widths[index], 1e-6) << "pane " << index;
    }
}

TEST(PaneSplitsTest, DraggingStopsAtTheLeastWidthOfTheTwoPanesBesideTheDivider)
{
    // With two panes the limit is the larger of a quarter and minWidth / total: a minimum of 100
    // in 1000 still stops at 0.25, while 300 stops at 0.3. In the small pair 0.1 + 0.15 makes 250,
    // less than twice 200, so both get half, 0.125, whichever way the drag goes. The third pane
    // keeps its share.
    const struct {
        const char* what;
        QList<double> fractions;
        int divider;
        double delta, total, minWidth;
        QList<double> result;
    } cases[] = {
        {"two far left", {0.5, 0.5}, 0, -900, 1000, 100, {0.25, 0.75}},
        {"two far right", {0.5, 0.5}, 0, 900, 1000, 250, {0.75, 0.25}},
        {"two, minimum 300, left", {0.5, 0.5}, 0, -900, 1000, 300, {0.3, 0.7}},
        {"two, minimum 300, right", {0.5, 0.5}, 0, 900, 1000, 300, {0.7, 0.3}},
        {"two within", {0.5, 0.5}, 0, 100, 1000, 100, {0.6, 0.4}},
        {"three, small pair", {0.1, 0.15, 0.75}, 0, -500, 1000, 200, {0.125, 0.125, 0.75}},
        {"three, small pair right", {0.1, 0.15, 0.75}, 0, 500, 1000, 200, {0.125, 0.125, 0.75}},
        {"no such divider", {0.5, 0.5}, 1, 50, 1000, 100, {0.5, 0.5}},
        {"negative divider", {0.5, 0.5}, -1, 50, 1000, 100, {0.5, 0.5}},
        {"no width", {0.5, 0.5}, 0, 50, 0, 100, {0.5, 0.5}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        expectNear(draggedFractions(test.fractions, test.divider, test.delta, test.total, test.minWidth), test.result);
    }
}
