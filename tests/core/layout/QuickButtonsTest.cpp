#include "core/layout/QuickButtons.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

QStringList keys(const char* spaced) { return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts); }

TEST(QuickButtonListTest, NormalizedDropsEmptyKeysAndLaterRepeatsAndKeepsFive)
{
    EXPECT_EQ(normalizedQuickButtons({QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("a"),
                                      QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
                                      QStringLiteral("f")}),
              keys("a b c d e"));
    EXPECT_EQ(normalizedQuickButtons(keys("a b c d e f g")), keys("a b c d e"));
    EXPECT_EQ(normalizedQuickButtons(keys("a a b b c d e f")), keys("a b c d e")) << "repeats do not use up the five";
}

TEST(QuickButtonListTest, SettingSwapsMovesToTheEndReplacesAppendsOrClears)
{
    const struct {
        const char* before;
        int slot;
        std::optional<const char*> key;
        const char* after;
    } cases[] = {
        {"a b c", 3, "b", "a c b"},         // the empty slot takes a placed key: to the end
        {"a b c d", 7, "b", "a c d b"},     // far past the end: to the end as well
        {"a b c d e", 2, "e", "a b e d c"}, // a placed key swaps with the slot's
        {"a b c d", 0, "c", "c b a d"},
        {"a b c d", -3, "c", "c b a d"},    // a negative slot is the first
        {"a b c d e", 2, "x", "a b x d e"}, // a new key replaces
        {"a b c", -1, "x", "x b c"},
        {"a b", 2, "x", "a b x"},           // a new key in the empty slot is appended
        {"", 0, "x", "x"},
        {"", -1, "x", "x"},                 // nothing to replace in an empty list
        {"a b c d e", 5, "x", "a b c d e"}, // past the five nothing is kept
        {"a b c", 1, std::nullopt, "a c"},  // no key clears the slot, later keys move up
        {"a b c", 9, std::nullopt, "a b c"},
        {"a b c", 3, std::nullopt, "a b c"},
        {"a b c", -1, std::nullopt, "a b c"},
    };
    for (const auto& each : cases) {
        const std::optional<QString> key = each.key ? std::optional(QString::fromLatin1(*each.key)) : std::nullopt;
        EXPECT_EQ(settingQuickButton(key, each.slot, keys(each.before)), keys(each.after))
            << each.before << " / " << each.slot << " / " << each.key.value_or("none");
    }
}

TEST(QuickButtonListTest, MovingSwapsInsideTheListOnly)
{
    const struct {
        int at;
        int by;
        const char* after;
    } cases[] = {
        {0, 1, "b a c"}, {2, -1, "a c b"}, {0, 2, "c b a"}, {0, -1, "a b c"},
        {2, 1, "a b c"}, {3, -1, "a b c"}, {-1, 1, "a b c"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(movingQuickButton(each.at, each.by, keys("a b c")), keys(each.after)) << each.at << " by " << each.by;
}

TEST(QuickButtonListTest, RemovingDropsTheKeyWhereverItStands)
{
    EXPECT_EQ(removingQuickButton(QStringLiteral("b"), keys("a b c")), keys("a c"));
    EXPECT_EQ(removingQuickButton(QStringLiteral("x"), keys("a b c")), keys("a b c"));
    EXPECT_EQ(removingQuickButton(QStringLiteral("a"), keys("a b a")), keys("b")) << "a stored list may repeat";
}

} // namespace
} // namespace tarnwick
