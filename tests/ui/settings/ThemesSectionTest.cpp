/*
 * Checks the themes section inside the settings window: display boost, appearance mode, and the
 * grid of theme cards. Settings flow both ways in these tests: clicks must reach the defaults or
 * the theme store, and values written there directly must show up on the page. After most changes
 * the tests let the event loop settle before they read the widgets. The percent text and the
 * column count are static functions, so they are also tested with plain tables of values.
 */
#include "ui/settings/SettingsFixture.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/settings/ThemeCard.h"
#include "ui/settings/ThemeGrid.h"
#include "ui/settings/ThemesSection.h"
#include "ui/theme/SegmentedChoice.h"
#include "ui/theme/ThemesSheet.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick::test {
namespace {

using Section = SettingsWindow::Section;

class ThemesSectionTest : public SettingsWindowTest {
protected:
    // Opens the window on first use, so a test can prepare the defaults or the store beforehand.
    // The result of the cast is dereferenced unchecked, which requires the current page's body to
    // be a ThemesSection.
    ThemesSection& page()
    {
        if (!frame->window())
            open();
        return *qobject_cast<ThemesSection*>(view().page().body());
    }

    // Aims at the middle of the segment, then settles so that the effects of the choice can be
    // read on return.
    void click(SegmentedChoice& picker, int segment)
    {
        QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segment(segment).center().toPoint());
        settle();
    }

    QStringList cardIDs()
    {
        QStringList ids;
        for (const ThemeCard* card : page().grid().cards())
            ids.append(card->theme().id);
        return ids;
    }
};

TEST_F(ThemesSectionTest, TheStrengthRowShowsOnlyWhileTheStoredModeIsExactlyManual)
{
    // The comparison is case-sensitive: "manual" shows the row, "Manual" does not. The page is
    // opened in the first round and stays open, so the later cases also check that it follows
    // changes in the defaults.
    const struct {
        std::optional<const char*> stored;
        bool shown;
    } cases[] = {{std::nullopt, false}, {"auto", false}, {"off", false}, {"manual", true}, {"Manual", false}};
    for (const auto& each : cases) {
        if (each.stored)
            defaults.set(QStringLiteral("displayBoostMode"), QString::fromLatin1(*each.stored));
        else
            defaults.remove(QStringLiteral("displayBoostMode"));
        settle();
        EXPECT_EQ(page().strengthRow().isVisible(), each.shown) << each.stored.value_or("nothing");
    }
}

TEST_F(ThemesSectionTest, ChoosingManualStoresItAndTheSliderWritesTheStrength)
{
    click(page().boostPicker(), 2);
    EXPECT_EQ(defaults.text(QStringLiteral("displayBoostMode")), QStringLiteral("manual"));
    ASSERT_TRUE(page().strengthRow().isVisible());
    EXPECT_EQ(page().strengthLabel().text(), QStringLiteral("100%")) << "1.0 when nothing is stored";
    ThemeSlider& slider = page().strengthSlider();
    // Eight pixels from the left edge still counts as the slider's lowest position, so the stored
    // strength becomes 0.0 and the label 0%.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(8, slider.height() / 2));
    EXPECT_EQ(defaults.storedNumber(QStringLiteral("displayBoostAmount")), 0.0);
    EXPECT_EQ(page().strengthLabel().text(), QStringLiteral("0%"));

    // Leaving manual mode hides the row but must not erase the amount, so the 0.0 set above is
    // still stored.
    click(page().boostPicker(), 1);
    EXPECT_FALSE(page().strengthRow().isVisible());
    EXPECT_EQ(defaults.storedNumber(QStringLiteral("displayBoostAmount")), 0.0) << "kept while hidden";
}

TEST_F(ThemesSectionTest, TheStrengthShowsItsStoredValueInWholePercent)
{
    // Halves round up: 0.005 is 0.5 percent and shows as 1%, 0.015 is 1.5 percent and shows as 2%.
    // Not-a-number and values far too large for a percentage give a dash.
    const struct {
        double strength;
        const char* shown;
    } cases[] = {{1.0, "100%"}, {1.5, "150%"}, {0.333, "33%"}, {2.0, "200%"}, {0.005, "1%"}, {0.015, "2%"},
                 {std::numeric_limits<double>::quiet_NaN(), "–"}, {1e300, "–"}};
    for (const auto& each : cases)
        EXPECT_EQ(ThemesSection::percentText(each.strength), QString::fromUtf8(each.shown)) << each.strength;

    // Manual mode has to be stored as well, since the strength row is hidden in the other modes.
    defaults.set(QStringLiteral("displayBoostMode"), QStringLiteral("manual"));
    defaults.set(QStringLiteral("displayBoostAmount"), 2.0);
    settle();
    EXPECT_EQ(page().strengthLabel().text(), QStringLiteral("200%")) << "written elsewhere, shown as it is";
}

TEST_F(ThemesSectionTest, TheAppearancePickerShowsDarkWhenNothingIsStoredAndSetsTheMode)
{
    // Dark is expected as the fallback, which can be tested only while no mode is stored.
    ASSERT_FALSE(defaults.contains(QStringLiteral("appearanceMode")));
    SegmentedChoice& picker = page().appearancePicker();
    EXPECT_EQ(picker.labels(), (QStringList{"System", "Light", "Dark"}));
    EXPECT_EQ(state().appearanceMode(), AppearanceMode::dark);
    click(picker, 1);
    EXPECT_EQ(state().appearanceMode(), AppearanceMode::light);
    EXPECT_EQ(defaults.text(QStringLiteral("appearanceMode")), QStringLiteral("light"));
}

TEST_F(ThemesSectionTest, OneCardAtATimeIsCheckedTheCurrentThemes)
{
    store->select(*ThemeSpec::builtIn(QStringLiteral("graphite")));
    // Checks the border of each card on the way and collects the ids of the current ones.
    // Comparing the whole list with one id proves that exactly one card is checked, not merely
    // that the right one is.
    const auto checked = [&] {
        QStringList ids;
        for (const ThemeCard* card : page().grid().cards()) {
            EXPECT_EQ(card->borderWidth(), card->isCurrent() ? 1.5 : 1.0);
            if (card->isCurrent()) {
                EXPECT_EQ(card->borderColour(), Theme::accentInk().resolve()) << "the accent as it reads on the ground";
                ids.append(card->theme().id);
            }
        }
        return ids;
    };
    EXPECT_EQ(checked(), QStringList{"graphite"});
    // The pointer is used again for the second click, so the grid must not replace its cards when
    // the selection changes.
    ThemeCard* bauhaus = page().grid().cards()[cardIDs().indexOf(QStringLiteral("bauhaus"))];
    QTest::mouseClick(bauhaus, Qt::LeftButton);
    settle();
    EXPECT_EQ(store->current().id, QStringLiteral("bauhaus"));
    EXPECT_EQ(checked(), QStringList{"bauhaus"});
    EXPECT_EQ(page().editor().draft().id, QStringLiteral("bauhaus")) << "the inline editor follows";
    // A click on the current card must leave it checked rather than toggle it off.
    QTest::mouseClick(bauhaus, Qt::LeftButton);
    EXPECT_EQ(checked(), QStringList{"bauhaus"});
}

TEST_F(ThemesSectionTest, TheUsersThemesFollowTheBuiltInsAndAnEditedBuiltInKeepsItsPlace)
{
    ThemeSpec mine = *ThemeSpec::builtIn(QStringLiteral("graphite"));
    // "mine-b" is stored before "mine-a", and the names are in reverse alphabetical order too. A
    // grid that sorted by id or name would fail; the stored order has to win.
    mine.id = QStringLiteral("mine-b");
    mine.name = QStringLiteral("Second of mine");
    ThemeSpec first = mine;
    first.id = QStringLiteral("mine-a");
    first.name = QStringLiteral("First of mine");
    // The edited copy keeps the built-in's id and is stored under it, which makes it replace that
    // theme in place rather than appear as an additional card.
    ThemeSpec edited = *ThemeSpec::builtIn(QStringLiteral("bauhaus"));
    edited.name = QStringLiteral("My Bauhaus");
    store->setCustom({mine, first});
    store->setOverrides({{edited.id, edited}});

    QStringList builtIns;
    for (const ThemeSpec& theme : store->builtIns())
        builtIns.append(theme.id);
    EXPECT_EQ(cardIDs(), builtIns + QStringList({"mine-b", "mine-a"}));
    // The built-ins come first in the grid, so an index into their list is also the index of the
    // card.
    const ThemeCard* bauhaus = page().grid().cards()[builtIns.indexOf(QStringLiteral("bauhaus"))];
    EXPECT_EQ(bauhaus->theme().name, QStringLiteral("My Bauhaus"));
}

TEST_F(ThemesSectionTest, TheGridFitsAsManyColumnsOfAtLeast150AsTheWidthHolds)
{
    // With a spacing of 8, n columns need 150n + 8(n - 1): 308 for two, 466 for three. At 1000,
    // six need 940 and seven would need 1098. Even a width of 0 gives one column.
    const struct {
        int width;
        int columns;
    } cases[] = {{0, 1}, {150, 1}, {307, 1}, {308, 2}, {465, 2}, {466, 3}, {1000, 6}};
    for (const auto& each : cases)
        EXPECT_EQ(ThemeGrid::columnCount(each.width), each.columns) << each.width;

    ThemeGrid& grid = page().grid();
    const int columns = ThemeGrid::columnCount(grid.width());
    // One card more than a full row is needed, because the last check looks at the first card of
    // the second row. Comparing cards 0 and 1 side by side also presumes at least two columns.
    ASSERT_GE(grid.cards().size(), columns + 1);
    const QRect first = grid.cards()[0]->geometry();
    const QRect second = grid.cards()[1]->geometry();
    EXPECT_EQ(first.width(), second.width()) << "cards share a row equally";
    // QRect::right() is the last pixel inside the rectangle, so the gap is the difference less
    // one. The same holds for bottom() in the next check.
    EXPECT_EQ(second.left() - first.right() - 1, ThemeGrid::kSpacing);
    EXPECT_EQ(grid.cards()[columns]->geometry().top(), first.bottom() + 1 + ThemeGrid::kSpacing);
}

} // namespace
} // namespace tarnwick::test
