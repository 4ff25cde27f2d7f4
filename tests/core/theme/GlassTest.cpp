/*
 * Covers the colours of translucent surfaces and the soft glows behind them. A surface's tint is
 * worked out from the theme and appearance, then given an opacity and cached for the current
 * theme. The glows are four coloured spots chosen by accent and style, with opacity limits that
 * differ between dark and light. The tint and glow functions take the theme as an argument, while
 * the cached colours read the current one, so those tests call use() first.
 */
#include "ThemeFixture.h"
#include "core/theme/ColorMath.h"
#include "core/theme/GlassColor.h"
#include "core/theme/GlassGlow.h"
#include "core/theme/GlassSurface.h"

namespace tarnwick {
namespace {

using test::CurrentThemeTest;

class GlassColorTest : public CurrentThemeTest {
protected:
    // Starts from a plain theme, so the tests can state tints as numbers and vary just the
    // opacity.
    static ThemeSpec glassTheme(double opacity)
    {
        ThemeSpec theme = plainTheme();
        theme.glass = true;
        theme.glassOpacity = opacity;
        return theme;
    }
};

TEST_F(GlassColorTest, OpacitiesFollowGlassOpacityPerSurfaceAndAreClamped)
{
    struct Case {
        double glassOpacity;
        GlassSurface surface;
        double dark;
        double light;
    };
    // The theme's opacity is held between 0.65 and 0.98 before use, as the 0.5 and 1.0 rows show.
    // The light pane takes about 0.84 of that limited value, so 0.65 gives 0.545 and 0.98 gives
    // 0.821.
    const Case cases[] = {
        {0.8, GlassSurface::pane, 0.8, 0.670},    {0.8, GlassSurface::sidebar, 0.8, 0.714},
        {0.8, GlassSurface::island, 0.757, 0.670}, {0.8, GlassSurface::bar, 0.714, 0.670},
        {0.5, GlassSurface::pane, 0.65, 0.545},    {1.0, GlassSurface::pane, 0.98, 0.821},
        {1.0, GlassSurface::sidebar, 0.98, 0.874},
    };
    for (const Case& c : cases) {
        use(glassTheme(c.glassOpacity));
        const AdaptiveColor colour = Theme::glassColor(c.surface);
        EXPECT_NEAR(colour.dark.alphaF(), c.dark, 0.002) << c.glassOpacity << " " << c.surface.rawValue().toStdString();
        EXPECT_NEAR(colour.light.alphaF(), c.light, 0.002) << c.glassOpacity << " " << c.surface.rawValue().toStdString();
        // The small allowance covers alpha being stored as a float, where 0.98 is not exact.
        EXPECT_LE(colour.dark.alphaF(), 0.98f + 1e-4f);
        EXPECT_EQ(colour, Theme::glassNSColor(c.surface)) << "the cache hands out what would be built";
    }
}

TEST_F(GlassColorTest, LightSidebarUsesSidebarFillElseMatchesTheBar)
{
    ThemeSpec theme = glassTheme(0.8);
    use(theme);
    // Without its own fill, the light sidebar takes the bar's tint, which is half white and half
    // chrome.
    EXPECT_EQ(Theme::glassColor(GlassSurface::sidebar).light.rgb(), Theme::glassColor(GlassSurface::bar).light.rgb());
    EXPECT_EQ(Theme::glassColor(GlassSurface::bar).light.rgb() & 0xFFFFFF, Theme::mix(0xFFFFFF, 0x646464, 0.5));
    EXPECT_EQ(Theme::glassColor(GlassSurface::pane).light.rgb() & 0xFFFFFF, 0xFFFFFFu);

    theme.light.sidebarFill = 0x336699;
    use(theme);
    // A fill set by the theme is used as given. It belongs to the light palette, so the dark
    // sidebar on the next line keeps its usual tint.
    EXPECT_EQ(Theme::glassColor(GlassSurface::sidebar).light.rgb() & 0xFFFFFF, 0x336699u) << "unlightened";
    EXPECT_EQ(Theme::glassColor(GlassSurface::sidebar).dark.rgb() & 0xFFFFFF, Theme::mix(0, 0x646464, 0.32));
}

TEST_F(GlassColorTest, TheThirtyFourthKeyEmptiesTheCache)
{
    // Distinct opacities make distinct keys; fill the cache to its 33 entries.
    int step = 0;
    // Counting up before use gives each call a new opacity. At most 33 steps are needed, so the
    // values stay between 0.70 and 0.74, inside the limits where they remain distinct.
    const auto nextKey = [&] {
        use(glassTheme(0.70 + 0.001 * ++step));
        Theme::glassColor(GlassSurface::pane);
    };
    // The cache outlives a single test and may already hold entries, so it is filled by its count
    // and not by a fixed number of calls.
    while (Theme::glassColorCacheCount() < 33)
        nextKey();
    Theme::glassColor(GlassSurface::pane);
    EXPECT_EQ(Theme::glassColorCacheCount(), 33u) << "a known key adds nothing";
    nextKey();
    // The full cache is emptied before the new colour is stored, so the newcomer is the single
    // entry left.
    EXPECT_EQ(Theme::glassColorCacheCount(), 1u);
}

TEST(GlassSurfaceTest, TintsByKindAppearanceAndLift)
{
    ThemeSpec theme = ThemeSpec::graphite();
    theme.style = ThemeStyle::classic;
    theme.dark.chrome = 0x646464;
    theme.dark.sidebarFill.reset();
    theme.dark.toolbarFill.reset();
    theme.dark.elevated = 0x222222;
    theme.light.chrome = 0x646464;
    theme.light.sidebarFill.reset();
    // The third argument of mix() is the share of the first colour. The dark tint starts from
    // chrome with 32% black: 100 × 0.68 = 68, which is 0x44.
    const ThemeColor start = 0x444444;

    struct Case {
        double glassLift;
        double externalLift;
        ThemeColor pane;
    };
    // A lift adds white and is limited to 0 through 0.25, so 0.4 acts as 0.25: 68 × 0.75 + 255 ×
    // 0.25 is about 115. With no lift in the theme, the external 0.15 applies, giving about 96. A
    // negative lift does nothing.
    for (const Case& c : {Case{0.4, 0, Theme::mix(0xFFFFFF, start, 0.25)}, Case{0, 0.15, Theme::mix(0xFFFFFF, start, 0.15)},
                          Case{-0.2, 0, start}}) {
        theme.glassLift = c.glassLift;
        EXPECT_EQ(GlassSurface::tintRGB(GlassSurface::pane, theme, true, c.externalLift), c.pane)
            << c.glassLift << " " << c.externalLift;
        EXPECT_EQ(GlassSurface::tintRGB(GlassSurface::sidebar, theme, true, c.externalLift), start) << "never lifted";
    }
    // With no toolbar fill, the dark island falls back to the elevated colour. Once one is set, as
    // at the end of this test, the island uses it.
    EXPECT_EQ(GlassSurface::tintRGB(GlassSurface::island, theme, true, 0), 0x222222u);
    EXPECT_EQ(GlassSurface::tintRGB(GlassSurface::bar, theme, true, 0), 0x646464u);
    // In the light appearance the pane and island are white whatever the chrome or external lift,
    // while the bar follows the chrome.
    for (ThemeColor chrome : {0x646464u, 0x102030u}) {
        theme.light.chrome = chrome;
        EXPECT_EQ(GlassSurface::tintRGB(GlassSurface::pane, theme, false, 0.15), 0xFFFFFFu);
        EXPECT_EQ(GlassSurface::tintRGB(GlassSurface::island, theme, false, 0.15), 0xFFFFFFu);
        EXPECT_EQ(GlassSurface::tintRGB(GlassSurface::bar, theme, false, 0), Theme::mix(0xFFFFFF, chrome, 0.5));
    }
    theme.style = ThemeStyle::bauhaus;
    theme.glassLift = 0;
    // The bauhaus style has its own dark pane tint and does not derive it from the chrome set
    // above.
    EXPECT_EQ(GlassSurface::tintRGB(GlassSurface::pane, theme, true, 0), 0x14211Bu);
    theme.dark.toolbarFill = 0x333333;
    EXPECT_EQ(GlassSurface::tintRGB(GlassSurface::island, theme, true, 0), 0x333333u);
}

ThemeSpec glowTheme(ThemeColor accent)
{
    ThemeSpec theme = ThemeSpec::graphite();
    theme.style = ThemeStyle::classic;
    theme.glass = true;
    theme.accent = accent;
    // Danger and warning are neutral here, so any hue in the glows comes from the accent or the
    // fixed colours.
    theme.danger = 0x202020;
    theme.warning = 0x000000;
    return theme;
}

TEST(GlassGlowTest, SetsByAccentAndStyle)
{
    EXPECT_TRUE(GlassGlow::glows([] { ThemeSpec t = glowTheme(0xE8452F); t.glass = false; return t; }(), true).isEmpty());

    // A dark accent is brightened for the first glow only.
    const ThemeColor darkAccent = 0x101820;
    ASSERT_LT(Theme::luminance(darkAccent), 0.12);
    const auto dim = GlassGlow::glows(glowTheme(darkAccent), true);
    ASSERT_EQ(dim.size(), 4);
    // Each channel is multiplied by 1.3 and rounded: 16, 24 and 32 become 21, 31 and 42. The
    // second glow mixes in the accent as it was, before brightening.
    EXPECT_EQ(dim[0].color, 0x151F2Au);
    EXPECT_EQ(dim[1].color, Theme::mix(0x1B3A78, darkAccent, 0.5));
    EXPECT_EQ(dim[2].radius, 0.42) << "default set";

    struct Case {
        double hue;
        double saturation;
        bool warm;
    };
    // Warm accents need both a hue on the red to yellow side and enough saturation. 330 counts as
    // warm, so the range runs through 0 and cannot be tested as a single "hue below" limit. The
    // third glow's radius tells the sets apart: 0.36 for warm, 0.42 for the default.
    for (const Case& c : {Case{65, 0.5, true}, Case{75, 0.5, false}, Case{30, 0.30, false}, Case{330, 0.8, true}}) {
        const ThemeColor accent = GlassGlow::rgb(c.hue, c.saturation, 0.9);
        const auto set = GlassGlow::glows(glowTheme(accent), true);
        ASSERT_EQ(set.size(), 4);
        EXPECT_EQ(set[2].radius == 0.36, c.warm) << c.hue << " " << c.saturation;
        if (c.warm) {
            EXPECT_EQ(set[2].color, accent);
        }
    }

    // This accent would count as warm, but the style is considered first and brings its own
    // greens.
    ThemeSpec bauhaus = glowTheme(GlassGlow::rgb(20, 0.9, 0.9));
    bauhaus.style = ThemeStyle::bauhaus;
    const auto greens = GlassGlow::glows(bauhaus, false);
    ASSERT_EQ(greens.size(), 4);
    EXPECT_EQ(greens[0].color, Theme::mix(0xFFFFFF, 0x5C946E, 0.5));
    EXPECT_EQ(greens[3].radius, 0.40);
}

TEST(GlassGlowTest, OpacityCapsByAppearance)
{
    ThemeSpec theme = glowTheme(0x808080);
    theme.danger = 0xFFFFFF;
    const auto dark = GlassGlow::glows(theme, true);
    ASSERT_EQ(dark.size(), 4);
    // In this set the third and fourth glows take the danger and warning colours, so white and
    // black reach the dark limit through the theme.
    EXPECT_NEAR(dark[2].opacity, 0.09, 1e-12) << "white is capped";
    EXPECT_EQ(dark[3].opacity, 0.18) << "black keeps its opacity";

    const auto light = GlassGlow::glows(theme, false);
    ASSERT_EQ(light.size(), 4);
    EXPECT_EQ(light[0].opacity, 0.65) << "grey glows keep the fixed list";
    EXPECT_EQ(light[2].opacity, 0.40);
    EXPECT_EQ(light[3].opacity, 0.38);
    // The light limit applies to opacity times saturation, so a vivid glow becomes fainter while
    // grey, with saturation 0, cannot reach it. The tiny allowance is for rounding in the product.
    EXPECT_LE(light[1].opacity * GlassGlow::hueSaturation(light[1].color).second, 0.15 + 1e-12);
    // Halfway between 0x80 and white is 191.5, which rounds up to 0xC0.
    EXPECT_EQ(light[0].color, 0xC0C0C0u);

    // The dark backdrop is 45% black over the base, and the light one has 5% of the accent.
    // Bauhaus replaces these with a fixed dark colour and a fixed green at 24%.
    EXPECT_EQ(GlassGlow::backdropBase(theme, true), Theme::mix(0, theme.dark.base, 0.45));
    EXPECT_EQ(GlassGlow::backdropBase(theme, false), Theme::mix(0x808080, theme.light.base, 0.05));
    theme.style = ThemeStyle::bauhaus;
    EXPECT_EQ(GlassGlow::backdropBase(theme, true), 0x1D2F27u);
    EXPECT_EQ(GlassGlow::backdropBase(theme, false), Theme::mix(0x4E7A62, theme.light.base, 0.24));
}

TEST(GlassGlowTest, HsvConversionsRoundTrip)
{
    const auto [hue, saturation] = GlassGlow::hueSaturation(0xFF8000);
    // Not exactly 30, because 0x80 is 128 and not half of 255: 60 × 128 / 255 = 30.1176. The
    // mirrored colour below gives 360 minus the same amount.
    EXPECT_NEAR(hue, 30.1176, 1e-3);
    EXPECT_DOUBLE_EQ(saturation, 1.0);
    // Black has no largest channel to divide by, so its saturation is defined as 0.
    EXPECT_EQ(GlassGlow::hueSaturation(0x000000).second, 0.0);
    EXPECT_NEAR(GlassGlow::hueSaturation(0xFF0080).first, 329.88, 0.01);
    EXPECT_EQ(GlassGlow::rgb(240, 1, 1), 0x0000FFu);
    EXPECT_EQ(GlassGlow::rgb(120, 0.5, 1), 0x80FF80u);
    // The shift of 8 selects green, 200 × 1.3 = 260 is limited to 255, and the result stays in its
    // own position so that channels can be combined.
    EXPECT_EQ(GlassGlow::scaledChannel(8, 0x10C810, 1.3), 0x00FF00u) << "capped at 255";
}

} // namespace
} // namespace tarnwick
