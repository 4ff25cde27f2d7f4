/*
 * Checks that inks derived from a theme stay readable on the surfaces they are drawn on. The
 * contrast arithmetic is tested first with plain colours. The later tests make a theme current,
 * resolve its roles for dark and light, and measure the result against the base, pane and elevated
 * grounds. A theme must be made current before its roles are read.
 */
#include "ThemeFixture.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"

namespace tarnwick {
namespace {

// QColor::rgb() sets the alpha byte to 0xFF, so it is masked off before comparing with a plain
// 0xRRGGBB value.
ThemeColor rgbOf(const QColor& colour) { return colour.rgb() & 0xFFFFFF; }

class ControlInkTest : public test::CurrentThemeTest {};

TEST(ColorMathTest, ContrastRatioAndTheLeastMoveThatReachesIt)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) in luminance, so white on black gives 1.05 /
    // 0.05 = 21, and swapping the arguments changes nothing.
    EXPECT_DOUBLE_EQ(Theme::contrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(Theme::contrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(Theme::contrastRatio(0x777777, 0x777777), 1.0);

    // Already apart: the ink stays as it is.
    EXPECT_EQ(Theme::legibleOver(0x000000, {0xFFFFFF}, 0x101010, 3), 0x000000u);
    // Moved the least: one step less falls short, the answer reaches it.
    const ThemeColor moved = Theme::legibleOver(0x303030, {0x2A2A2A, 0x1C1C1C}, 0xF0F0F0, 3);
    EXPECT_GE(Theme::contrastRatio(moved, 0x2A2A2A), 3.0);
    EXPECT_GE(Theme::contrastRatio(moved, 0x1C1C1C), 3.0);
    // The upper bound uses the lighter of the two grounds. A light ink contrasts least with that
    // one, so it decides how far the ink has to move.
    EXPECT_LT(Theme::contrastRatio(moved, 0x2A2A2A), 3.3) << "no further than it needs";
    // Grounds on both sides of the ink that nothing can serve: `toward`.
    EXPECT_EQ(Theme::legibleOver(0x808080, {0x000000, 0xFFFFFF}, 0xC0C0C0, 4.5), 0xC0C0C0u);
}

// Outlines need 3 to 1, a lower bar than the 4.5 that text must reach in the next test. A new
// built-in theme is covered as soon as it joins the list.
TEST_F(ControlInkTest, EveryBuiltInThemeOutlinesItsControlsAt3To1OnEveryGround)
{
    for (const ThemeSpec& theme : ThemeSpec::builtIns()) {
        use(theme);
        for (const bool dark : {true, false}) {
            const ThemeColor outline = rgbOf(Theme::controlOutline().resolve(dark));
            for (const AdaptiveColor* ground : {&Theme::base(), &Theme::pane(), &Theme::elevated()})
                EXPECT_GE(Theme::contrastRatio(outline, rgbOf(ground->resolve(dark))), 3.0)
                    << qPrintable(theme.id) << (dark ? " dark " : " light ") << qPrintable(hexText(outline));
            // Moved toward the text, so it keeps the stroke's side of the ground.
            const double stroke = Theme::luminance(rgbOf(Theme::stroke().resolve(dark)));
            // The outline's luminance has to lie between those of the stroke and the text, with
            // 1e-9 allowed for rounding. An outline that gained contrast by moving the other way
            // would pass the ratio check and fail here.
            const double text = Theme::luminance(rgbOf(Theme::text().resolve(dark)));
            const double seen = Theme::luminance(outline);
            EXPECT_TRUE((seen >= std::min(stroke, text) - 1e-9) && (seen <= std::max(stroke, text) + 1e-9))
                << qPrintable(theme.id);
        }
    }
}

TEST_F(ControlInkTest, PromptsAndWarningsReadAt4Point5To1InEveryBuiltInTheme)
{
    for (const ThemeSpec& theme : ThemeSpec::builtIns()) {
        use(theme);
        for (const bool dark : {true, false}) {
            for (const AdaptiveColor* ink : {&Theme::promptInk(), &Theme::warningInk()}) {
                const ThemeColor seen = rgbOf(ink->resolve(dark));
                for (const AdaptiveColor* ground : {&Theme::base(), &Theme::pane(), &Theme::elevated()})
                    EXPECT_GE(Theme::contrastRatio(seen, rgbOf(ground->resolve(dark))), 4.5)
                        << qPrintable(theme.id) << (dark ? " dark " : " light ") << qPrintable(hexText(seen));
            }
        }
    }
    // Graphite's dim text reads already and stays; its orange darkens on light only.
    use(ThemeSpec::graphite());
    // Equality shows that a colour which already passes is returned untouched, so the adjustment
    // does not restyle a theme that needs no help.
    EXPECT_EQ(rgbOf(Theme::promptInk().resolve(true)), rgbOf(Theme::textDim().resolve(true)));
    EXPECT_EQ(rgbOf(Theme::warningInk().resolve(true)), rgbOf(Theme::warning()));
    EXPECT_NE(rgbOf(Theme::warningInk().resolve(false)), rgbOf(Theme::warning()));
}

TEST_F(ControlInkTest, AStrokeThatAlreadyStandsApartIsKept)
{
    ThemeSpec theme = plainTheme();
    // Just the dark stroke is replaced, so the result is checked for the dark appearance alone.
    theme.dark.stroke = 0x9A9A9A;
    use(theme);
    EXPECT_EQ(rgbOf(Theme::controlOutline().resolve(true)), 0x9A9A9Au);
}

} // namespace
} // namespace tarnwick
