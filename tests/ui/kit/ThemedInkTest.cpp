/*
 * Checks how a theme colour that may be unset is turned into an ink: the current appearance picks
 * the light or dark palette, and an unset role gives nothing or the caller's fallback. The fixture
 * puts back the shared theme and appearance after each test.
 */
#include "ui/kit/ThemedInk.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeStore.h"
#include "ui/theme/ApplyAppearance.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class ThemedInkTest : public testing::Test {
protected:
    ~ThemedInkTest() override
    {
        Theme::applyAppearance(savedDark ? AppearanceMode::dark : AppearanceMode::light);
        ThemeStore::shared().select(savedTheme);
    }

    const bool savedDark = Theme::isDark();
    const ThemeSpec savedTheme = ThemeStore::shared().current();
};

TEST_F(ThemedInkTest, ARoleSetToBlackCountsAsSetInItsAppearance)
{
    ThemeSpec theme = ThemeSpec::graphite();
    // Black is the number 0, so a test for zero instead of for an empty optional would wrongly
    // treat this role as unset.
    theme.light.statusText = 0x000000;
    theme.dark.statusText = std::nullopt;
    ThemeStore::shared().select(theme);

    Theme::applyAppearance(AppearanceMode::light);
    EXPECT_EQ(themedInkIfSet(&ThemePalette::statusText), QColor(Qt::black));
    EXPECT_EQ(themedInk(&ThemePalette::statusText, Qt::red), QColor(Qt::black));

    Theme::applyAppearance(AppearanceMode::dark);
    EXPECT_EQ(themedInkIfSet(&ThemePalette::statusText), std::nullopt) << "the inherited colour stays";
    EXPECT_EQ(themedInk(&ThemePalette::statusText, Qt::red), QColor(Qt::red)) << "the fallback";
}

TEST_F(ThemedInkTest, ASetRoleGivesItsChannels)
{
    ThemeSpec theme = ThemeSpec::graphite();
    // The bytes are red, green and blue from the top: 0x12, 0xAB, 0x7F.
    theme.light.statusText = 0x12AB7F;
    ThemeStore::shared().select(theme);
    Theme::applyAppearance(AppearanceMode::light);
    EXPECT_EQ(themedInkIfSet(&ThemePalette::statusText), QColor(0x12, 0xAB, 0x7F));
}

} // namespace
} // namespace tarnwick
