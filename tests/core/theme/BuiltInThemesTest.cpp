/*
 * Pins the built-in themes and two rules computed from them. The first test compares the list with
 * a table by position, so both the order and the values are fixed. The others check how a theme's
 * colours are reduced to a short list without near repeats, and how a requested corner radius
 * changes with the style.
 */
#include "core/theme/Theme.h"
#include "core/theme/ThemeSpec.h"

#include <gtest/gtest.h>

using namespace tarnwick;

TEST(BuiltInThemesTest, TheSixDefinitionsHoldTheirTableValues)
{
    const QList<ThemeSpec>& themes = ThemeSpec::builtIns();
    // The loop below indexes both lists by the same number, so a wrong size has to end the test
    // here.
    ASSERT_EQ(themes.size(), 6);
    const struct {
        const char* id;
        const char* name;
        const char* font;
        double sizeAdjust;
        ThemeColor accent, warning, danger;
        bool flat;
        ThemeStyle::Value style;
        bool glass;
        double lift;
        // One colour from each palette is sampled, which is enough to notice the dark and light
        // palettes being swapped or a theme being given another's.
        ThemeColor darkStroke, lightPane;
    } expected[] = {
        {"graphite", "Graphite", "Onest", 0, 0x0F6FC8, 0xF0912C, 0xDE4A37, false, ThemeStyle::classic, false, 0, 0x303030, 0xFCFCFC},
        {"bauhaus", "Bauhaus", "Futura", 0, 0x2563EB, 0xF2C230, 0xE3362B, false, ThemeStyle::bauhaus, false, 0, 0x3A3833, 0xF2F0E9},
        {"mono-flat", "Mono Flat", "Avenir Next", 0, 0x5A5A5A, 0xC9B36A, 0xC96A63, true, ThemeStyle::mono, false, 0, 0x3A3A3A, 0xEEEEEE},
        {"instrument", "Venus", "Helvetica Neue", 0, 0xFF4F18, 0xF5A623, 0xE0341C, true, ThemeStyle::instrument, false, 0, 0x3A3A3A, 0xC8C8C8},
        {"digicoral", "Digicoral", "Arame", -2, 0x2F4A54, 0xE0B24A, 0xE05A4F, true, ThemeStyle::classic, true, 0, 0x2C3336, 0xFFFFFF},
        {"teenage", "Teenage", "Univers TE40", 1, 0xF15A22, 0xE8A33C, 0xE52817, true, ThemeStyle::teenage, false, 0.12, 0x2A2A2A, 0xEFEDE7},
    };
    for (int index = 0; index < 6; ++index) {
        const ThemeSpec& theme = themes[index];
        const auto& want = expected[index];
        SCOPED_TRACE(want.id);
        EXPECT_EQ(theme.id, want.id);
        EXPECT_EQ(theme.name, want.name);
        EXPECT_EQ(theme.fontFamily, want.font);
        EXPECT_EQ(theme.fontSizeAdjust, want.sizeAdjust);
        EXPECT_EQ(theme.accent, want.accent);
        EXPECT_EQ(theme.warning, want.warning);
        EXPECT_EQ(theme.danger, want.danger);
        EXPECT_EQ(theme.flat, want.flat);
        EXPECT_EQ(theme.style, want.style);
        EXPECT_EQ(theme.glass, want.glass);
        EXPECT_EQ(theme.glassLift, want.lift);
        EXPECT_EQ(theme.dark.stroke, want.darkStroke);
        EXPECT_EQ(theme.light.pane, want.lightPane);
        // These three hold the same value in all six themes, so they have no column in the table.
        EXPECT_TRUE(theme.isBuiltIn);
        EXPECT_EQ(theme.textWeight, TextWeight::regular);
        EXPECT_EQ(theme.glassOpacity, 0.74);
    }
    // Comparing addresses shows that graphite() refers to the first list element and not to a
    // copy. Moving another theme to the front would break this.
    EXPECT_EQ(&ThemeSpec::graphite(), &themes.front());
    // Some roles are optional. A set one compares equal to its colour, while an unset one tests
    // false, which differs from being set to black.
    EXPECT_EQ(themes[0].dark.toolbarFill, 0x171717u);
    EXPECT_EQ(themes[0].dark.sidebarCard, 0x171717u);
    EXPECT_EQ(themes[3].light.shelf, 0x171717u);
    EXPECT_FALSE(themes[1].dark.toolbarFill);
    EXPECT_FALSE(themes[0].light.shelf);
}

// The order is accent, dark base, light pane, warning, danger, and an earlier colour wins over a
// later one near it. The bauhaus style starts from its own fixed dots instead.
TEST(BuiltInThemesTest, SignatureColoursDropColoursCloseToAnEarlierOne)
{
    const struct {
        const char* id;
        QList<ThemeColor> colours;
    } cases[] = {
        {"graphite", {0x0F6FC8, 0x1C1C1C, 0xFCFCFC, 0xF0912C, 0xDE4A37}},
        // The later accent, warning and danger repeat the fixed dots.
        {"bauhaus", {0x2563EB, 0xE3362B, 0xF2C230, 0x141414, 0xECE9E0}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ThemeSpec::builtIn(test.id)->signatureColors(), test.colours) << test.id;

    // Distance is the sum of the three channel differences, and 24 is the smallest that counts as
    // different. The values sit on both sides of that limit, so turning the comparison into "more
    // than 24" would drop 0x181818 and 0x888888.
    ThemeSpec near = ThemeSpec::graphite();
    near.accent = 0x101010;
    near.dark.base = 0x181818;  // 8 in each channel from the accent (24): kept
    near.light.pane = 0x080809; // 8, 8 and 7 from the accent (23): dropped
    near.warning = 0x808080;
    near.danger = 0x888888;     // 24 from the warning: kept
    EXPECT_EQ(near.signatureColors(), (QList<ThemeColor>{0x101010, 0x181818, 0x808080, 0x888888}));
}

TEST(BuiltInThemesTest, RadiusFollowsTheStyle)
{
    // The instrument style enlarges small radii and leaves 24 alone, so its change is not a fixed
    // offset: 8 grows by 4 and 18 by 2. Teenage shrinks 12 to 8, and the remaining styles draw
    // what was requested.
    const struct {
        ThemeStyle::Value style;
        double requested, drawn;
    } cases[] = {
        {ThemeStyle::instrument, 8, 12}, {ThemeStyle::instrument, 18, 20}, {ThemeStyle::instrument, 24, 24},
        {ThemeStyle::teenage, 12, 8}, {ThemeStyle::classic, 12, 12}, {ThemeStyle::bauhaus, 12, 12},
        {ThemeStyle::mono, 12, 12},
    };
    for (const auto& test : cases)
        EXPECT_DOUBLE_EQ(Theme::radius(test.requested, test.style), test.drawn)
            << ThemeStyle(test.style).rawValue().toStdString() << " " << test.requested;
}
