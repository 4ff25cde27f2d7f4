/*
 * Triggers View menu commands, by action or by key, and checks three places: the state, the items'
 * checks and enabling, and the settings on disk. stored() flushes the window's store and reads the
 * file into a fresh one, so a value held only in memory isn't taken for a saved one. markUnsaved()
 * and savedSinceMark() tell whether a full save ran, even when it would have written the same
 * values. Several tests also change the state without the menu, to see that the items follow.
 */
#include "MenuBarFixture.h"
#include "core/layout/SidebarSection.h"
#include "core/panes/RowShading.h"
#include "core/panes/ViewMode.h"
#include "state/chrome/WindowBars.h"
#include "state/sidebar/SidebarLayout.h"

namespace tarnwick {
namespace {

using Command = CommandTable::Command;

class ViewMenuTest : public test::MenuBarTest {
protected:
    // Sets a key only save() takes away, to tell whether a save came.
    void markUnsaved() { defaults.set(QStringLiteral("showAIUsage"), true); }
    // A save removes the marker, so its absence means one has run since the last mark. Each check
    // needs a new mark first.
    bool savedSinceMark() const { return !defaults.contains(QStringLiteral("showAIUsage")); }
    // The settings as a fresh store reads them from the file.
    Defaults stored()
    {
        // Without the flush the new store could read a file older than the last change.
        defaults.flush();
        return Defaults(temp / "defaults.json");
    }
    PaneModel& leftPane() { return state().left(); }
};

TEST_F(ViewMenuTest, IconSizesStepWithinTheBoundsOfTheModeAndAreSaved)
{
    // In icons mode the grid size changes, in the other modes listed the row size; the size not
    // meant to move is given twice, to show it stays. Rows step by 6 between 10 and 48: 16 gives
    // 22, 46 would give 52 and stops at 48, and 14 would give 8 and stops at 10.
    const struct {
        ViewMode::Value mode;
        double grid, row;
        Command command;
        double grid2, row2;
    } cases[] = {
        {ViewMode::icons, 250, 16, Command::largerPreviews, 256, 16},
        {ViewMode::icons, 256, 16, Command::largerPreviews, 256, 16},
        {ViewMode::icons, 40, 16, Command::smallerPreviews, 32, 16},
        {ViewMode::list, 80, 16, Command::largerPreviews, 80, 22},
        {ViewMode::list, 80, 46, Command::largerPreviews, 80, 48},
        {ViewMode::list, 80, 14, Command::smallerPreviews, 80, 10},
        {ViewMode::images, 80, 20, Command::largerPreviews, 80, 26},
        {ViewMode::preview, 80, 20, Command::smallerPreviews, 80, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << ViewMode(c.mode).rawValue().toStdString() << " " << c.grid << "/" << c.row);
        state().setViewMode(c.mode, leftPane(), PaneSide::left);
        // Both sizes are set for every case, because the previous one has left its own results in
        // the pane.
        leftPane().setGridIconSize(c.grid);
        leftPane().setRowIconSize(c.row);
        action(c.command).trigger();
        EXPECT_EQ(leftPane().gridIconSize(), c.grid2);
        EXPECT_EQ(leftPane().rowIconSize(), c.row2);
        const Defaults file = stored();
        EXPECT_EQ(file.number("leftGridIconSize"), c.grid2);
        EXPECT_EQ(file.number("leftRowIconSize"), c.row2);
    }
}

TEST_F(ViewMenuTest, StrongerAndSubtlerStopAtTheirBoundsAndAreOffWithoutShading)
{
    // A shading has to be on first, since both items are off without one.
    state().setRowShading(RowShading::zebra);
    // Less than a full step from the top, so the strength lands on the bound itself and the item
    // goes off at once.
    state().setRowShadingStrength(0.95);
    EXPECT_TRUE(action(Command::strongerShading).isEnabled());
    action(Command::strongerShading).trigger();
    EXPECT_EQ(state().rowShadingStrength(), 1.0);
    EXPECT_FALSE(action(Command::strongerShading).isEnabled());
    EXPECT_EQ(stored().number("rowShadingStrength"), 1.0);

    state().setRowShadingStrength(0.15);
    EXPECT_TRUE(action(Command::subtlerShading).isEnabled());
    action(Command::subtlerShading).trigger();
    // An exact comparison of doubles: the strength must become the bound 0.1, not a difference
    // that is merely close to it.
    EXPECT_EQ(state().rowShadingStrength(), 0.1);
    EXPECT_FALSE(action(Command::subtlerShading).isEnabled());
    EXPECT_TRUE(action(Command::strongerShading).isEnabled());

    // 0.5 is away from both bounds, so only the missing shading can turn the items off here. The
    // key pressed below must then do nothing.
    state().setRowShadingStrength(0.5);
    action(Command::shadingNone).trigger();
    EXPECT_FALSE(action(Command::strongerShading).isEnabled());
    EXPECT_FALSE(action(Command::subtlerShading).isEnabled());
    key(Qt::ALT | Qt::CTRL | Qt::Key_BracketRight);
    EXPECT_EQ(state().rowShadingStrength(), 0.5) << "the strength stays for a later style";
}

TEST_F(ViewMenuTest, TheShadingRowsAreAChoiceOfOneAndTheCurrentOneAgainSavesNothing)
{
    action(Command::shadingByDate).trigger();
    EXPECT_EQ(state().rowShading(), RowShading::date);
    // Goes through all five rows, so a check left on a former choice is found too.
    for (const Command row : {Command::shadingNone, Command::shadingZebra, Command::shadingGradient,
                              Command::shadingBySize, Command::shadingByDate})
        EXPECT_EQ(action(row).isChecked(), row == Command::shadingByDate);
    EXPECT_EQ(stored().text("rowShading"), "date");

    // The marker goes in after the first choice has been saved. Triggering a checked QAction
    // outside an exclusive group unchecks it, so choosing the current row again must leave the
    // check on, and without a save.
    markUnsaved();
    action(Command::shadingByDate).trigger();
    EXPECT_TRUE(action(Command::shadingByDate).isChecked()) << "the chosen row lost its check";
    EXPECT_FALSE(savedSinceMark());
}

TEST_F(ViewMenuTest, ThePreviewTurnsDualPaneOffAndBackAndDisablesItMeanwhile)
{
    ASSERT_TRUE(state().dualPane());
    action(Command::viewPreviewPane).trigger();
    EXPECT_EQ(leftPane().viewMode(), ViewMode::preview);
    EXPECT_FALSE(state().dualPane());
    EXPECT_FALSE(action(Command::dualPane).isEnabled());
    key(Qt::SHIFT | Qt::CTRL | Qt::Key_D);
    EXPECT_FALSE(state().dualPane()) << "the disabled item's key worked";

    // Now a single pane is on screen. If the second choice noted the panes afresh it would
    // remember one, and going back to the list would no longer bring the second pane.
    action(Command::viewPreviewPane).trigger();
    EXPECT_TRUE(state().paneCountBeforePreview()) << "choosing the preview again forgot the panes";
    action(Command::viewList).trigger();
    EXPECT_TRUE(state().dualPane());
    EXPECT_TRUE(action(Command::dualPane).isEnabled());

    // With one pane on screen, the preview and back keep one pane.
    action(Command::dualPane).trigger();
    ASSERT_FALSE(state().dualPane());
    // The preview starts from one pane here, so leaving it must not open a second: what comes back
    // is the earlier state, not always two panes.
    action(Command::viewPreviewPane).trigger();
    action(Command::viewIcons).trigger();
    EXPECT_FALSE(state().dualPane());
    EXPECT_EQ(leftPane().viewMode(), ViewMode::icons);
}

TEST_F(ViewMenuTest, ShareShelfTouchesOnlyTheShareSection)
{
    // Weather is hidden beforehand so that a toggle which replaced the whole set would be noticed.
    // The check is the reverse of the set: it is on while the share section is not hidden.
    state().sidebar().setSidebarHidden({SidebarSection::weather});
    ASSERT_TRUE(action(Command::shareShelf).isChecked());
    action(Command::shareShelf).trigger();
    EXPECT_EQ(state().sidebar().sidebarHidden(),
              (QSet<SidebarSection>{SidebarSection::weather, SidebarSection::share}));
    EXPECT_FALSE(action(Command::shareShelf).isChecked());
    // A QSet has no order of its own, so this list matches only if the sections are saved in a
    // fixed one.
    EXPECT_EQ(stored().list("sidebarHidden"), (QVariantList{"share", "weather"}));
    action(Command::shareShelf).trigger();
    EXPECT_EQ(state().sidebar().sidebarHidden(), QSet<SidebarSection>{SidebarSection::weather});
    EXPECT_TRUE(action(Command::shareShelf).isChecked());
}

TEST_F(ViewMenuTest, EachToggleFlipsItsSettingAndSavesAsItsRowSays)
{
    // saved tells whether the toggle itself brings a save. Dual pane and the inspector have a key
    // but don't save when flipped, and the font manager has no key at all.
    const struct {
        Command command;
        const char* key; // none: not kept at all
        bool saved;
    } cases[] = {
        {Command::dualPane, "dualPane", false},
        {Command::inspector, "showInfoPanel", false},
        {Command::fontManager, nullptr, false},
        {Command::sidebar, "showSidebar", true},
        {Command::functionKeyBar, "showFunctionBar", true},
        {Command::commandLine, "showCommandLine", true},
        {Command::shortcutBar, "showLauncher", true},
        {Command::systemMonitor, "showSystemMonitor", true},
        {Command::showHiddenFiles, "showHidden", true},
        {Command::showPackageContents, "showPackageContents", true},
        {Command::foldersFirst, "foldersFirst", true},
    };
    for (const auto& c : cases) {
        QAction& toggle = action(c.command);
        SCOPED_TRACE(toggle.text().toStdString());
        ASSERT_TRUE(toggle.isCheckable());
        const bool was = toggle.isChecked();
        // Read before the toggle, and empty when the file doesn't hold the key yet, so “unchanged”
        // also covers a key that must not appear.
        const std::optional<bool> before = c.key ? stored().boolean(c.key) : std::nullopt;
        markUnsaved();
        toggle.trigger();
        settle();
        EXPECT_EQ(toggle.isChecked(), !was);
        EXPECT_EQ(savedSinceMark(), c.saved);
        if (c.key) {
            // For a saved toggle the file holds the flipped value. For dualPane it still holds the
            // old one, although the item's check has already changed.
            EXPECT_EQ(stored().boolean(c.key), c.saved ? std::optional<bool>(!was) : before);
        }
    }
    // The listing options reach the tabs.
    EXPECT_EQ(tab(PaneSide::right).showHidden(), state().showHidden());
    // The loop leaves its toggles flipped, so the tabs are compared with changed values. One
    // option is asked on each side.
    EXPECT_EQ(tab(PaneSide::left).foldersFirst(), state().foldersFirst());
}

TEST_F(ViewMenuTest, ChecksFollowTheStateWhoeverChangesIt)
{
    // Sets the state directly, so the check can't come from the item having toggled itself.
    state().bars().setShowFunctionBar(false);
    EXPECT_FALSE(action(Command::functionKeyBar).isChecked());
    state().bars().setShowFunctionBar(true);
    EXPECT_TRUE(action(Command::functionKeyBar).isChecked());
    state().setRowShading(RowShading::gradient);
    EXPECT_TRUE(action(Command::shadingGradient).isChecked());
    EXPECT_FALSE(action(Command::shadingBySize).isChecked());
    EXPECT_FALSE(action(Command::meetingsButton).isChecked());
}

TEST_F(ViewMenuTest, AViewModeItemSetsTheActivePanesModeAndSaves)
{
    // The right side is made active while the left stays in list mode, which shows that the key
    // reaches the active pane only.
    state().setActiveSide(PaneSide::right);
    key(Qt::CTRL | Qt::Key_3);
    EXPECT_EQ(state().right().viewMode(), ViewMode::images);
    EXPECT_EQ(leftPane().viewMode(), ViewMode::list);
    EXPECT_EQ(stored().text("rightViewMode"), "images");
    // Ctrl+1 to Ctrl+4 are the four views, as in the desktop's file managers.
    const std::pair<QKeyCombination, ViewMode> modes[] = {{Qt::CTRL | Qt::Key_2, ViewMode::icons},
                                                          {Qt::CTRL | Qt::Key_4, ViewMode::video},
                                                          {Qt::CTRL | Qt::Key_1, ViewMode::list}};
    // The pane starts in images mode and each chord asks for a mode other than the one before, so
    // a chord that did nothing would fail its check.
    for (const auto& [chord, mode] : modes) {
        key(chord);
        EXPECT_EQ(state().right().viewMode(), mode);
    }
    EXPECT_TRUE(state().dualPane()) << "Ctrl+2 is a view, not Dual Pane";
}

} // namespace
} // namespace tarnwick
