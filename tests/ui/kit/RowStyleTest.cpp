/*
 * Checks the sizes, inks and selection halo of list rows against themes put in place for the
 * purpose. Theme and appearance are shared by the whole process, so the fixture saves both, lets a
 * test switch them through use() and puts them back when it goes. A RowContext takes its
 * selection, pane focus and scale either directly or from the environment of a widget, and its
 * inks then follow the theme in place when they are asked for.
 */
#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/kit/RowEnvironment.h"
#include "ui/kit/RowStyle.h"
#include "ui/kit/ViewEnvironment.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Puts a theme in place for one test and the one before back after it.
class RowStyleTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so a test's theme doesn't reach the next one.
    ~RowStyleTest() override
    {
        Theme::applyAppearance(savedDark ? AppearanceMode::dark : AppearanceMode::light);
        ThemeStore::shared().select(savedTheme);
    }

    // May be called several times in one test; it also changes the colours that objects built
    // earlier report.
    static void use(const ThemeSpec& theme, bool dark)
    {
        Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
        ThemeStore::shared().select(theme);
    }

    static ThemeSpec graphite(ThemeColor accent, ThemeStyle style = ThemeStyle::classic, bool flat = false)
    {
        ThemeSpec theme = ThemeSpec::graphite();
        theme.accent = accent;
        theme.style = style;
        theme.flat = flat;
        return theme;
    }

    // Both are read while the fixture is built, before a test body can call use(). The theme is
    // held by value, so a later select() leaves it alone.
    const bool savedDark = Theme::isDark();
    const ThemeSpec savedTheme = ThemeStore::shared().current();
};

TEST(ListCellSizeTest, TheScaleGivesTheHeightAndThePadding)
{
    // A positive spacing adds to the height and leaves the padding at 0: 32 + 2 = 34. A negative
    // one leaves the height and becomes padding: −6 keeps 16 and gives −3 at each edge. The font
    // counts 1.3 times its size, so 14 gives 18.2 and outgrows an icon of 16.
    const struct {
        ListScale scale;
        double height;
        double padding;
    } cases[] = {
        {{16, 12, 4}, 20, 0},    // max(16, 15.6) = 16, plus the spacing
        {{16, 14, 0}, 18, 0},    // round(18.2)
        {{16, 12, -10}, 16, -4}, // the spacing counts as −8 at most, half on each edge
        {{16, 12, -6}, 16, -3},
        {{32, 12, 2}, 34, 0},
    };
    for (const auto& entry : cases) {
        const ListCellSize size = ListCellSize::of(entry.scale);
        EXPECT_EQ(size.height, entry.height) << entry.scale.icon << " " << entry.scale.font << " " << entry.scale.spacing;
        EXPECT_EQ(size.padding, entry.padding) << entry.scale.spacing;
    }
}

TEST_F(RowStyleTest, ASelectedRowInTheOtherPaneKeepsItsNormalAndDimInks)
{
    // Three colours that differ from each other, so each expectation shows which role was used.
    ThemeSpec theme = graphite(0x2F6FEB);
    theme.dark.fileText = 0xEEEEEE;
    theme.dark.fileTextDim = 0x999999;
    theme.dark.selectionText = 0x010203;
    use(theme, true);

    PaneFocus active(true);
    PaneFocus other(false);
    const RowContext here{true, &active, {}};
    const RowContext there{true, &other, {}};
    const RowContext plain{false, &active, {}};
    EXPECT_EQ(here.nameInk(), QColor(0x01, 0x02, 0x03));
    EXPECT_EQ(here.textInk(true), QColor(0x01, 0x02, 0x03)) << "every column of the active selection";
    EXPECT_EQ(there.nameInk(), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(there.textInk(true), QColor(0x99, 0x99, 0x99));
    EXPECT_EQ(plain.textInk(true), QColor(0x99, 0x99, 0x99));

    // The roles are the dark palette's only: in light the fallbacks show.
    use(theme, false);
    // The contexts are not built anew: the same objects now answer with the light colours.
    EXPECT_EQ(here.nameInk(), rgbColor(Theme::onAccentRGB()));
    EXPECT_EQ(there.nameInk(), Theme::text().resolve());
    EXPECT_EQ(there.textInk(true), rgbColor(Theme::secondaryTextLightRGB()));
}

TEST_F(RowStyleTest, ACellOutsideAnyPaneDrawsAsInAFocusedOne)
{
    use(graphite(0x2F6FEB), false);
    QWidget list;
    auto* cell = new QWidget(&list);
    EXPECT_FALSE(RowContext::of(*cell).selected);
    ViewEnvironment::set<RowSelectedKey>(*cell, true);
    const RowContext row = RowContext::of(*cell);
    EXPECT_TRUE(row.active()) << "the default pane focus is on";
    EXPECT_EQ(row.nameInk(), rgbColor(Theme::onAccentRGB()));
    EXPECT_EQ(row.scale, ListScale()) << "and the default scale is (16, 12, 4)";

    PaneFocus off(false);
    // Focus and scale are set on the list but read through the cell, so the lookup has to climb to
    // the parent.
    ViewEnvironment::set<PaneFocusKey>(list, &off);
    ViewEnvironment::set<ListScaleKey>(list, ListScale{32, 14, 0});
    EXPECT_FALSE(RowContext::of(*cell).active());
    EXPECT_EQ(RowContext::of(*cell).scale, (ListScale{32, 14, 0}));
    // The list itself has no selection set; the argument alone makes the row selected.
    EXPECT_TRUE(RowContext::of(list, true).selected) << "a delegate gives the row's own selection";
}

TEST_F(RowStyleTest, TheHaloIsWhiteAtFullStrengthUnderADarkAccentAndAbsentOnAFlatTheme)
{
    for (const ThemeStyle::Value style : ThemeStyle::allCases) {
        use(graphite(0x0A0A14, style), false);
        // Holds the premise of this loop: the accent is dark. Otherwise a wrong halo could come
        // from the colour chosen here.
        ASSERT_LT(Theme::luminance(0x0A0A14), 0.07);
        EXPECT_EQ(SelectionHalo::color(), QColor(Qt::white)) << ThemeStyle(style).rawValue().toStdString();
        EXPECT_EQ(SelectionHalo::strength(true), 1) << ThemeStyle(style).rawValue().toStdString();
        EXPECT_EQ(SelectionHalo::strength(false), 0);
    }
    use(graphite(0x2F6FEB), false);
    EXPECT_EQ(SelectionHalo::color(), QColor(Qt::black));
    EXPECT_EQ(SelectionHalo::strength(true), 0.5) << "classic: half strength";
    use(graphite(0x2F6FEB, ThemeStyle::mono), false);
    EXPECT_EQ(SelectionHalo::strength(true), 1);
    // The same dark accent gave full strength in the loop above, so flat outranks it.
    use(graphite(0x0A0A14, ThemeStyle::classic, true), false);
    EXPECT_EQ(SelectionHalo::strength(true), 0) << "a flat theme shows no halo";
}

} // namespace
} // namespace tarnwick
