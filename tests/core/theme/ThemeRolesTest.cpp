/*
 * Selects edited copies of a plain theme in the shared store and checks the colours that the Theme
 * functions derive from them for dark and light. The pure colour arithmetic is tested first,
 * because later expectations are written in terms of Theme::mix. A change to a local ThemeSpec has
 * no effect until use() selects it again, so each edit is followed by another use(). The fixture
 * puts the earlier theme and appearance back after each test built on it.
 */
#include "ThemeFixture.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"

#include <functional>

namespace tarnwick {
namespace {

using test::CurrentThemeTest;

// QColor::rgb() fills the top byte with 0xFF whatever the alpha, so it is masked off to compare
// with plain 0xRRGGBB values. Translucency is lost here and has to be checked through alphaF().
QRgb rgbOf(const QColor& colour) { return colour.rgb() & 0xFFFFFF; }

class ThemeRolesTest : public CurrentThemeTest {};

TEST(ColorMathTest, WorkedValues)
{
    // The share belongs to the first colour: 0 gives the second colour unchanged and 1 gives the
    // first.
    EXPECT_EQ(Theme::mix(0xFFFFFF, 0x000000, 0.5), 0x808080u) << "127.5 goes up";
    EXPECT_EQ(Theme::mix(0x102030, 0x405060, 0), 0x405060u);
    EXPECT_EQ(Theme::mix(0x102030, 0x405060, 1), 0x102030u);

    EXPECT_EQ(Theme::textOnRGB(0x2563EB), 0xFFFFFFu);
    EXPECT_EQ(Theme::textOnRGB(0xF2C230), 0x14161Cu);
    // With this luminance for the dark text, the WCAG contrast of white, 1.05 / (L + 0.05), equals
    // that of the dark text, (L + 0.05) / 0.05806, at L of about 0.197, the change-over tested
    // below.
    EXPECT_NEAR(Theme::luminance(0x14161C), 0.008063815930937478, 1e-15);
    // The change-over lies at a luminance of about 0.197: greys 0x7B and 0x7C
    // straddle it.
    EXPECT_LT(Theme::luminance(0x7A7A7A), 0.197);
    EXPECT_EQ(Theme::textOnRGB(0x7A7A7A), 0xFFFFFFu);
    EXPECT_GT(Theme::luminance(0x7D7D7D), 0.197);
    EXPECT_EQ(Theme::textOnRGB(0x7D7D7D), 0x14161Cu);

    struct Case {
        ThemeColor colour;
        double factor;
        ThemeColor expected;
    };
    // The largest channel is kept while the others move towards it: 0xFF0000 by 0.5 gives 255 ×
    // 0.5 = 127.5, rounded to 0x80. Factors above 1 and below 0 act as 1 and 0 for red, and black
    // and grey have no saturation to scale.
    for (const Case& c : {Case{0x2563EB, 1, 0x2563EB}, Case{0x2563EB, 0, 0xEBEBEB}, Case{0x000000, 0, 0x000000},
                          Case{0x000000, 0.5, 0x000000}, Case{0xFF0000, 0.5, 0xFF8080}, Case{0xFF0000, 2, 0xFF0000},
                          Case{0xFF0000, -1, 0xFFFFFF}, Case{0x808080, 0.3, 0x808080}})
        EXPECT_EQ(Theme::scaleSaturation(c.colour, c.factor), c.expected)
            << std::hex << c.colour << " by " << c.factor;
}

TEST_F(ThemeRolesTest, DerivedSidebarFillDependsOnTheDarkPaletteAndTheStyle)
{
    struct Case {
        const char* what;
        std::function<void(ThemeSpec&)> edit;
        ThemeColor dark;
        ThemeColor light;
    };
    // The plain theme's chrome is 0x64, or 100 per channel; it becomes 68 (0x44) in dark and 94
    // (0x5E) in light. When the light palette equals the dark one, light takes the darker result
    // too. The teenage style skips this step and shows base itself.
    const Case cases[] = {
        {"dark and light palettes differ", [](ThemeSpec&) {}, 0x444444, 0x5E5E5E},
        {"light equals dark", [](ThemeSpec& t) { t.light = t.dark; }, 0x444444, 0x444444},
        {"teenage uses base", [](ThemeSpec& t) { t.style = ThemeStyle::teenage; }, ThemeSpec::graphite().dark.base,
         0xEEEEEE},
    };
    for (const Case& c : cases) {
        ThemeSpec theme = plainTheme();
        c.edit(theme);
        use(theme);
        EXPECT_EQ(rgbOf(Theme::sidebarFill().dark), c.dark) << c.what;
        EXPECT_EQ(rgbOf(Theme::sidebarFill().light), c.light) << c.what;
        EXPECT_EQ(Theme::pane(), Theme::sidebarFill()) << c.what << ": without sidebarFill the pane is the fill";
    }

    ThemeSpec filled = plainTheme();
    // Dark alone gets a sidebarFill. Light still derives its pane from chrome, which is why the
    // light expectation below mixes over 0x5E5E5E and not over a palette pane.
    filled.dark.sidebarFill = 0x101010;
    filled.dark.pane = 0x202020;
    use(filled);
    EXPECT_EQ(rgbOf(Theme::sidebarFill().dark), 0x101010u);
    EXPECT_EQ(rgbOf(Theme::pane().dark), 0x202020u) << "with sidebarFill set the pane is the palette's own";
    EXPECT_EQ(Theme::textOverPaneDarkRGB(0.5), Theme::mix(filled.dark.text, 0x202020, 0.5));
    EXPECT_EQ(Theme::textOverPaneLightRGB(0.5), Theme::mix(filled.light.text, 0x5E5E5E, 0.5));
}

TEST_F(ThemeRolesTest, SignalColoursIgnoreUserEditsAndFollowOnlyBauhausGlass)
{
    ThemeSpec edited = plainTheme();
    edited.danger = 0x00FF00;
    edited.warning = 0x0000FF;
    edited.accent = 0xFF00FF;
    use(edited);
    EXPECT_EQ(rgbOf(Theme::recordRed()), 0xE3362Bu);
    EXPECT_EQ(rgbOf(Theme::signalYellow()), 0xF2C230u);
    EXPECT_EQ(rgbOf(Theme::signalBlue()), 0x2563EBu);
    EXPECT_EQ(rgbOf(Theme::danger()), 0x00FF00u) << "the theme's own danger is still there";

    // The edited danger, warning and accent stay in place, so the new values come from the style
    // and glass together and not from the palette.
    edited.style = ThemeStyle::bauhaus;
    edited.glass = true;
    use(edited);
    EXPECT_EQ(rgbOf(Theme::recordRed()), 0xC8634Au);
    EXPECT_EQ(rgbOf(Theme::signalYellow()), 0xD9B45Au);
    EXPECT_EQ(rgbOf(Theme::signalBlue()), 0x5E9C8Au);
}

TEST_F(ThemeRolesTest, ArtworkKeyFollowsAppearanceStyleAndBauhausGlassOnly)
{
    ThemeSpec theme = plainTheme();
    use(theme);
    Theme::setDark(true);
    EXPECT_EQ(Theme::artworkKey(), QStringLiteral("d#c"));
    Theme::setDark(false);
    EXPECT_EQ(Theme::artworkKey(), QStringLiteral("l#c"));

    // Light is the appearance in force here, so a key that depended on the palette's text colour
    // would change.
    theme.light.text = 0x123456;
    theme.accent = 0x654321;
    use(theme);
    EXPECT_EQ(Theme::artworkKey(), QStringLiteral("l#c")) << "palette edits leave the key alone";

    const std::pair<ThemeStyle, const char*> styles[] = {{ThemeStyle::bauhaus, "l#b"},
                                                         {ThemeStyle::mono, "l#m"},
                                                         {ThemeStyle::instrument, "l#i"},
                                                         {ThemeStyle::teenage, "l#t"}};
    for (const auto& [style, key] : styles) {
        theme.style = style;
        use(theme);
        EXPECT_EQ(Theme::artworkKey(), QLatin1String(key));
    }
    theme.style = ThemeStyle::bauhaus;
    theme.glass = true;
    use(theme);
    EXPECT_EQ(Theme::artworkKey(), QStringLiteral("l#b#forest"));
}

TEST_F(ThemeRolesTest, SidebarRolesFallBackWithoutInkAndGlassOverridesTheCard)
{
    ThemeSpec theme = plainTheme();
    theme.accent = 0x2563EB;
    use(theme);
    EXPECT_EQ(Theme::sidebarText(0.5), Theme::text());
    EXPECT_EQ(Theme::sidebarTextDim(0.5), Theme::textDim());
    EXPECT_EQ(Theme::sidebarStroke(0.5), Theme::stroke());
    EXPECT_EQ(Theme::sidebarRowHover(0.5), Theme::rowHover());
    EXPECT_EQ(rgbOf(Theme::sidebarAccent().dark), 0x2563EBu);
    EXPECT_EQ(rgbOf(Theme::sidebarHighlightText().dark), 0xFFFFFFu) << "on-accent text without ink";
    EXPECT_EQ(Theme::sidebarCard(), Theme::elevated());

    theme.dark.sidebarInk = 0xFFFFFF;
    theme.dark.sidebarFill = 0x000000;
    theme.dark.sidebarCard = 0x0000AA;
    use(theme);
    // Half white over black is 127.5 per channel, rounded up to 0x80. Ink was set for dark alone,
    // so these checks read the dark side.
    EXPECT_EQ(rgbOf(Theme::sidebarText(0.5).dark), 0x808080u) << "ink over the fill";
    EXPECT_EQ(rgbOf(Theme::sidebarHighlight().dark), 0xFFFFFFu) << "then ink";
    EXPECT_EQ(rgbOf(Theme::sidebarHighlightText().dark), 0x2563EBu);
    EXPECT_EQ(rgbOf(Theme::sidebarCard().dark), 0x0000AAu);
    theme.dark.sidebarCard.reset();
    use(theme);
    EXPECT_EQ(rgbOf(Theme::sidebarCard().dark), 0x292929u);

    theme.dark.sidebarCard = 0x0000AA;
    theme.glass = true;
    use(theme);
    EXPECT_EQ(Theme::sidebarCard(), Theme::glassCard()) << "glass wins over the palette's card";
    // Alpha kept in 8 bits moves in steps of 1/255, so rounding can be off by up to 0.00196; the
    // tolerance just covers that. For example, 0.14 becomes 36/255 = 0.1412.
    EXPECT_NEAR(Theme::hoverFill().dark.alphaF(), 0.14, 0.002);
    EXPECT_NEAR(Theme::nsHover().light.alphaF(), 0.05, 0.002);
}

TEST_F(ThemeRolesTest, InactiveSelectionMixesTextOverThePaneOrIsTranslucentOnGlass)
{
    ThemeSpec theme = plainTheme();
    theme.dark.text = 0xFFFFFF;
    theme.dark.pane = 0x000000;
    theme.dark.sidebarFill = 0x111111; // with a sidebar fill, the palette's pane is the pane
    theme.light.text = 0x000000;
    theme.light.pane = 0xFFFFFF;
    theme.light.sidebarFill = 0xEEEEEE;
    use(theme);
    // Dark gives 255 × 0.16 = 40.8, so 0x292929; light gives 255 × 0.88 = 224.4, so 0xE0E0E0. On
    // glass the text colour is kept whole and the share moves into the alpha.
    EXPECT_EQ(rgbOf(Theme::inactiveSelection().dark), Theme::mix(0xFFFFFF, 0x000000, 0.16));
    EXPECT_EQ(rgbOf(Theme::inactiveSelection().light), Theme::mix(0x000000, 0xFFFFFF, 0.12));

    theme.glass = true;
    use(theme);
    EXPECT_EQ(rgbOf(Theme::inactiveSelection().dark), 0xFFFFFFu);
    EXPECT_NEAR(Theme::inactiveSelection().dark.alphaF(), 0.14, 0.002);
    EXPECT_EQ(rgbOf(Theme::inactiveSelection().light), 0x000000u);
    EXPECT_NEAR(Theme::inactiveSelection().light.alphaF(), 0.10, 0.002);
}

TEST_F(ThemeRolesTest, AdaptiveColoursAreSharedAndResolvedAgainstTheAppearance)
{
    // The reference is held across both setDark() calls below, which shows that the appearance is
    // looked up when resolve() runs and is not fixed when the pair is made.
    const AdaptiveColor& first = Theme::adaptive(0x112233, 0xDDEEFF);
    EXPECT_EQ(&first, &Theme::adaptive(0x112233, 0xDDEEFF)) << "one object per pair";
    EXPECT_NE(&first, &Theme::adaptive(0xDDEEFF, 0x112233));
    Theme::setDark(true);
    EXPECT_EQ(rgbOf(first.resolve()), 0x112233u);
    Theme::setDark(false);
    EXPECT_EQ(rgbOf(first.resolve()), 0xDDEEFFu);

    ThemeSpec theme = plainTheme();
    theme.accent = 0x102030; // luminance below 0.2: lightened for dark
    theme.folderSaturation = 0;
    use(theme);
    // Red, for example, is 255 × 0.35 + 16 × 0.65 = 99.65, so 0x64; the whole colour is 0x646E78.
    // With saturation 0 the folder tint keeps the accent's largest channel, 0x30, in all three
    // places.
    EXPECT_EQ(rgbOf(Theme::accentInk().dark), Theme::mix(0xFFFFFF, 0x102030, 0.35));
    EXPECT_EQ(rgbOf(Theme::accentInk().light), 0x102030u);
    EXPECT_EQ(Theme::folderTintRGB(), 0x303030u);
    EXPECT_EQ(Theme::ink(&ThemePalette::toolbarInk, Qt::red), QColor(Qt::red));
    // The appearance is still light from the resolve() check above, so setting the light palette's
    // ink is enough to replace the red fallback.
    theme.light.toolbarInk = 0x0A0B0C;
    use(theme);
    EXPECT_TRUE(Theme::hasToolbarInk());
    EXPECT_EQ(rgbOf(Theme::ink(&ThemePalette::toolbarInk, Qt::red)), 0x0A0B0Cu);
}

} // namespace
} // namespace tarnwick
