/*
 * Checks the colours picked for the day calendar's card against its ground, in each built-in
 * theme, light and dark. A contrast ratio is taken from opaque colours, so a faint ink passes only
 * when the returned colour itself stands out enough.
 */
#include "ui/meetings/DayCalendarInk.h"

#include "core/theme/ColorMath.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

class DayCalendarInk : public CurrentThemeTest {};

// QColor::rgb() sets the alpha byte to 255, so 0xFF3366CC becomes 0x3366CC here.
ThemeColor rgbOf(const QColor& color) { return color.rgb() & 0xFFFFFF; }

QColor faded(QColor color, double opacity)
{
    // The opacity multiplies the alpha already there: 0.9 faded by 0.8 ends at 0.72.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

TEST_F(DayCalendarInk, EveryBuiltInThemeReadsAtFourAndAHalfAndItsEdgesStandOutAtThree)
{
    for (const ThemeSpec& theme : ThemeSpec::builtIns()) {
        use(theme);
        for (const bool dark : {false, true}) {
            Theme::setDark(dark);
            const std::string where = theme.id.toStdString() + (dark ? " dark" : " light");
            const ThemeColor card = rgbOf(tarnwick::DayCalendarInk::ground());
            // An ended row's dim detail, the faintest text of the card.
            const QColor past = faded(Theme::sidebarTextDim(0.9).resolve(), 0.8);
            for (const bool onPlate : {false, true})
                EXPECT_GE(Theme::contrastRatio(rgbOf(tarnwick::DayCalendarInk::text(past, onPlate)), card), 4.5)
                    << where;
            const QColor edge = tarnwick::DayCalendarInk::edge(faded(Theme::sidebarText(1).resolve(), 0.1));
            EXPECT_GE(Theme::contrastRatio(rgbOf(edge), card), 3.0) << where;
        }
    }
}

TEST_F(DayCalendarInk, AnInkThatAlreadyReadsIsKept)
{
    use(plainTheme());
    Theme::setDark(false);
    const QColor text = Theme::sidebarText(1).resolve();
    // Only the RGB is compared, so a change of alpha alone would not show here.
    EXPECT_EQ(rgbOf(tarnwick::DayCalendarInk::text(text, true)), rgbOf(text));
    EXPECT_EQ(rgbOf(tarnwick::DayCalendarInk::edge(text)), rgbOf(text));
}

} // namespace
} // namespace tarnwick::test
