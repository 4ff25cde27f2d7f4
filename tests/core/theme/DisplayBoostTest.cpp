/*
 * Tests how theme colours are strengthened for a display, from a single channel up to a whole
 * theme. A channel is pushed away from the colour's luma and from mid-grey, then clamped and
 * rounded. A boosted theme applies this to its colours and is remembered in a cache, watched here
 * through its hit counter. A separate step, effective(), swaps certain stock colours and has to
 * run before the boost.
 */
#include "core/theme/ThemeSpec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarnwick;

namespace {

// Shifts of 16, 8 and 0 pick red, green and blue.
int channel(ThemeColor colour, int shift) { return int((colour >> shift) & 0xFF); }

} // namespace

TEST(DisplayBoostTest, WhiteBlackAndMidGreyStayWhileOtherColoursSpread)
{
    // White and black are pushed outward and clamped back to where they were. 0x80 is 128/255,
    // slightly above the middle, so the formula in the next test gives 127.5 + 0.5·K, which still
    // rounds to 128 while K is below 2.
    for (const double strength : {0.01, 0.5, 1.0, 1.25, 1.5}) {
        EXPECT_EQ(ThemeSpec::boostColor(0x808080, strength), 0x808080u) << strength;
        EXPECT_EQ(ThemeSpec::boostColor(0xFFFFFF, strength), 0xFFFFFFu) << strength;
        EXPECT_EQ(ThemeSpec::boostColor(0x000000, strength), 0x000000u) << strength;
    }
    EXPECT_EQ(ThemeSpec::boostColor(0xFFFFFF, 40), 0xFFFFFFu);

    // A saturated colour leaves its luma: strongest channel up, weakest down.
    ThemeColor previous = 0x2563EB;
    for (const double strength : {0.5, 1.0, 1.5, 8.0}) {
        const ThemeColor boosted = ThemeSpec::boostColor(0x2563EB, strength);
        // The comparisons allow equality because a channel stops moving once it reaches 0 or 255,
        // as both do at strength 8.
        EXPECT_GE(channel(boosted, 0), channel(previous, 0));
        EXPECT_LE(channel(boosted, 16), channel(previous, 16));
        previous = boosted;
    }
    EXPECT_EQ(channel(ThemeSpec::boostColor(0x2563EB, 8.0), 16), 0);
    EXPECT_EQ(channel(ThemeSpec::boostColor(0x2563EB, 8.0), 0), 255);
    // Greys leave mid-grey.
    EXPECT_GT(channel(ThemeSpec::boostColor(0xC0C0C0, 1.0), 0), 0xC0);
    EXPECT_LT(channel(ThemeSpec::boostColor(0x303030, 1.0), 0), 0x30);

    // NaN compares false with any number, so a test written as "strength <= 0" would let it
    // through. It has to count as no boost.
    for (const double strength : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(ThemeSpec::boostColor(0x2563EB, strength), 0x2563EBu);
}

TEST(DisplayBoostTest, ChannelsRoundHalvesUpAndClamp)
{
    // v = ((c - L)·S + L - 0.5)·K + 0.5 with S = K = 1 is c itself.
    EXPECT_EQ(ThemeSpec::boostChannel(0.5, 0.5, 1, 1), 128);  // 127.5 exactly: up
    // 0.498 × 255 is 126.99, which rounds to 127, just below the half in the line above.
    EXPECT_EQ(ThemeSpec::boostChannel(0.498, 0.5, 1, 1), 127);
    EXPECT_EQ(ThemeSpec::boostChannel(-0.2, 0.5, 1, 1), 0);
    EXPECT_EQ(ThemeSpec::boostChannel(1.3, 0.5, 1, 1), 255);
    EXPECT_EQ(ThemeSpec::boostChannel(0.8, 0.5, 2, 1), 255);        // 1.1 before the clamp
}

TEST(DisplayBoostTest, SpecBoostKeepsUnsetRolesAndRepeatsFromTheCache)
{
    // This theme has a light shelf but no dark one, so one copy covers both a set and an unset
    // optional role. An unset role must stay unset, not turn into a boosted black.
    ThemeSpec theme = ThemeSpec::builtIn("instrument")->duplicate();
    theme.dark.pathText = 0x2563EB;

    for (const double strength : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        // With no boost the theme comes back as it is, and repeated calls leave the hit counter
        // alone.
        const quint64 hits = ThemeSpec::boostCacheHits();
        EXPECT_EQ(theme.boosted(strength), theme);
        EXPECT_EQ(ThemeSpec::boostCacheHits(), hits);
    }

    const ThemeSpec first = theme.boosted(1.0);
    EXPECT_EQ(first.accent, ThemeSpec::boostColor(theme.accent, 1.0));
    EXPECT_EQ(first.light.shelf, ThemeSpec::boostColor(*theme.light.shelf, 1.0));
    EXPECT_EQ(first.dark.pathText, ThemeSpec::boostColor(0x2563EB, 1.0));
    EXPECT_EQ(first.dark.sidebar, ThemeSpec::boostColor(theme.dark.sidebar, 1.0));
    EXPECT_FALSE(first.light.pathText);
    EXPECT_FALSE(first.dark.shelf);
    EXPECT_EQ(first.name, theme.name);
    EXPECT_EQ(first.glassOpacity, theme.glassOpacity);

    // Read after the first boost has stored its result, so the repeat adds exactly one hit.
    const quint64 hits = ThemeSpec::boostCacheHits();
    EXPECT_EQ(theme.boosted(1.0), first);
    EXPECT_EQ(ThemeSpec::boostCacheHits(), hits + 1);

    // Every field takes part: a new name or strength misses once.
    ThemeSpec renamed = theme;
    renamed.name = "Other";
    EXPECT_EQ(renamed.boosted(1.0).name, "Other");
    EXPECT_EQ(theme.boosted(1.0000001).name, theme.name);
    // Still one hit in total, so neither call above was served from the cache. Leaving the name
    // out of the key would hand back a theme with the wrong name.
    EXPECT_EQ(ThemeSpec::boostCacheHits(), hits + 1);
}

TEST(DisplayBoostTest, BauhausWithGlassMutesOnlyStockSignalColours)
{
    ThemeSpec glassy = *ThemeSpec::builtIn("bauhaus");
    glassy.glass = true;
    const ThemeSpec muted = glassy.effective();
    EXPECT_EQ(muted.accent, 0x236B49u);
    EXPECT_EQ(muted.warning, 0xD9B45Au);
    EXPECT_EQ(muted.danger, 0xC8634Au);
    EXPECT_TRUE(muted.glass);
    // The swap touches signal colours and leaves the palette as it was.
    EXPECT_EQ(muted.dark, glassy.dark);

    // Each colour is judged by itself: a custom accent is kept while the stock warning and danger
    // are still muted.
    glassy.accent = 0x123456;
    const ThemeSpec ownAccent = glassy.effective();
    EXPECT_EQ(ownAccent.accent, 0x123456u);
    EXPECT_EQ(ownAccent.warning, 0xD9B45Au);
    EXPECT_EQ(ownAccent.danger, 0xC8634Au);

    // The rule compares stock values, so it runs before the boost.
    glassy.accent = 0x2563EB;
    // Boosting first would change 0x2563EB, so it would no longer match the stock accent and would
    // not be muted.
    EXPECT_EQ(glassy.effective().boosted(1.0).accent, ThemeSpec::boostColor(0x236B49, 1.0));

    EXPECT_EQ(ThemeSpec::builtIn("bauhaus")->effective(), *ThemeSpec::builtIn("bauhaus"));
    // A stock bauhaus accent in another glass theme is left alone, so matching the colour is not
    // sufficient.
    ThemeSpec classicGlass = *ThemeSpec::builtIn("digicoral");
    classicGlass.accent = 0x2563EB;
    EXPECT_EQ(classicGlass.effective(), classicGlass);
}
