#include "core/layout/QuickButtons.h"

#include <gtest/gtest.h>

namespace tarnwick::QuickButtons {
namespace {

QStringList keys(const char* spaced) { return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts); }

TEST(QuickButtonsTest, NormalizedDropsEmptyKeysAndLaterRepeatsAndKeepsFive)
{
    EXPECT_EQ(normalized({QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("a")}), keys("a b"));
    EXPECT_EQ(normalized(keys("a b c d e f g")), keys("a b c d e"));
    EXPECT_EQ(normalized(keys("a a b b c d e f")), keys("a b c d e")) << "repeats do not use up the five";
}

TEST(QuickButtonsTest, SettingSwapsMovesToTheEndReplacesOrAppends)
{
    const struct {
        const char* before;
        int slot;
        const char* key;
        const char* after;
    } cases[] = {
        {"a b c", 3, "b", "a c b"},         // the empty slot takes a placed key: to the end
        {"a b c d e", 2, "e", "a b e d c"}, // a placed key swaps with the slot's
        {"a b c d e", 3, "x", "a b c x e"}, // a new key replaces
        {"a b", 2, "x", "a b x"},           // a new key in the empty slot is appended
        {"", 0, "x", "x"},
        {"a b c d e", 5, "x", "a b c d e"}, // past the five nothing is kept
    };
    for (const auto& each : cases)
        EXPECT_EQ(setting(keys(each.before), each.slot, QString::fromLatin1(each.key)), keys(each.after))
            << each.before << " / " << each.slot << " / " << each.key;
}

TEST(QuickButtonsTest, MovingSwapsInsideTheListOnlyAndRemovingClosesTheGap)
{
    EXPECT_EQ(moving(keys("a b c"), 0, 1), keys("b a c"));
    EXPECT_EQ(moving(keys("a b c"), 2, -1), keys("a c b"));
    EXPECT_EQ(moving(keys("a b c"), 0, -1), keys("a b c"));
    EXPECT_EQ(moving(keys("a b c"), 2, 1), keys("a b c"));
    EXPECT_EQ(removing(keys("a b c"), 1), keys("a c"));
    EXPECT_EQ(removing(keys("a b c"), 3), keys("a b c"));
    EXPECT_EQ(removing(keys("a b c"), -1), keys("a b c"));
}

} // namespace
} // namespace tarnwick::QuickButtons
