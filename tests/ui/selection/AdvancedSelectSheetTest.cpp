/*
 * Runs the advanced selection's sheet with real key presses and clicks over a tab listing four
 * items. Each test lists its folder first, then calls open(), then reads the footer's count and
 * the tab's selection. Without a tool the sheet works on the listed left tab; with a ToolTab
 * placed in the window's environment it works on that tool's source, whichever side is active.
 * Closing and applying both end in the dismiss handler, which here just counts.
 */
#include "ui/selection/AdvancedSelectSheet.h"

#include "state/selection/SelectionCommands.h"
#include "ui/PaneFixture.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolContextKey.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/selection/AdvancedSelectModel.h"
#include "ui/strips/StripText.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// The sheet over a real tab, driven by keys and clicks.
class AdvancedSelectSheetTest : public PaneWidgetTest {
protected:
    AdvancedSelectSheetTest()
    {
        temp.file("Work/holiday.jpg");
        temp.file("Work/IMG_0001.JPG");
        temp.file("Work/notes.txt");
        temp.folder("Work/Trip");
        // The sheet outlives its dismissal because the handler does not delete it; one test relies
        // on this to close the same sheet twice.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
    }

    AdvancedSelectSheet& open()
    {
        // The pending rule and the tool context have to be in place before this line, as the tests
        // that use them do it.
        sheet = new AdvancedSelectSheet(state(), &window);
        window.layout()->addWidget(sheet);
        showWindow(AdvancedSelectSheet::kWidth, AdvancedSelectSheet::kHeight);
        return *sheet;
    }

    QStringList selectedNames(const TabModel& tab) const
    {
        QStringList out;
        for (const QUrl& u : tab.selection())
            out.append(u.fileName());
        out.sort();
        return out;
    }

    AdvancedSelectSheet* sheet = nullptr;
    int dismissed = 0;
};

TEST_F(AdvancedSelectSheetTest, TypingUpdatesTheCountAndReturnApplies)
{
    TabModel& tab = list(PaneSide::left, "Work", {"notes.txt"});
    AdvancedSelectSheet& view = open();
    EXPECT_EQ(view.footer().text(), "Matches: 4 of 4");
    QTest::keyClicks(&view.textField(), "jpg");
    // Case is ignored, so jpg finds holiday.jpg and IMG_0001.JPG. The default action then replaces
    // the selection, which drops notes.txt.
    EXPECT_EQ(view.footer().text(), "Matches: 2 of 4");
    QTest::keyClick(&view.textField(), Qt::Key_Return);
    EXPECT_EQ(selectedNames(tab), (QStringList{"IMG_0001.JPG", "holiday.jpg"}));
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AdvancedSelectSheetTest, CloseLeavesTheSelectionAsItWas)
{
    TabModel& tab = list(PaneSide::left, "Work", {"notes.txt"});
    AdvancedSelectSheet& view = open();
    QTest::keyClicks(&view.textField(), "jpg");
    // Control+Escape closes the sheet even while the text field has the keyboard, and the typed
    // rule is not applied.
    QTest::keyClick(&view.textField(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(selectedNames(tab), QStringList{"notes.txt"});
    QTest::mouseClick(&view.closeButton(), Qt::LeftButton);
    // One call from the key and one from the button.
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(selectedNames(tab), QStringList{"notes.txt"});
}

TEST_F(AdvancedSelectSheetTest, ThePlusKeysRuleIsShownAndTakenOnce)
{
    // The key opens the sheet, not a tool tab, here.
    defaults.set(QStringLiteral("toolsAsTabs"), false);
    TabModel& tab = list(PaneSide::left, "Work", {"notes.txt"});
    // Leaves the rule in the state first; the sheet takes it in open(), so nothing is pending
    // afterwards.
    state().selection().selectByPattern(true);
    AdvancedSelectSheet& view = open();
    EXPECT_FALSE(state().pendingSelectRule());
    EXPECT_EQ(view.textField().text(), "*.");
    EXPECT_EQ(view.actionPicker().selection().toInt(), int(SelectRule::Action::add));
    // Without this the keys would be added to the "*." already in the field and give "*.*.jpg".
    view.textField().selectAll();
    QTest::keyClicks(&view.textField(), "*.jpg");
    EXPECT_EQ(view.model().rule().text, "*.jpg");
    // The glob ignores case as well, so IMG_0001.JPG counts.
    EXPECT_EQ(view.model().matchCount(), 2);
    QTest::mouseClick(&view.applyButton(), Qt::LeftButton);
    // The action is still add from the pending rule: two matches join notes.txt.
    EXPECT_EQ(selectedNames(tab), (QStringList{"IMG_0001.JPG", "holiday.jpg", "notes.txt"}));
}

TEST_F(AdvancedSelectSheetTest, InAToolTabItWorksOnTheToolsSourceTabAndActivatesItsSide)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::advancedSelect));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::advancedSelect));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::batchRename));
    TabModel& source = list(PaneSide::left, "Work");
    list(PaneSide::right, "Work/Trip");
    // The right side is active and shows the empty Trip, so a count of 4 proves that the sheet
    // reads the tool's source on the left.
    state().setActiveSide(PaneSide::right);
    ToolTab tool(ToolTab::Kind::advancedSelect, {}, &source, PaneSide::left);
    // Held by the environment as a QPointer, which turns null when the tool is destroyed.
    ViewEnvironment::set<ToolContextKey>(window, QPointer<ToolTab>(&tool));
    AdvancedSelectSheet& view = open();
    EXPECT_EQ(view.footer().text(), "Matches: 4 of 4");
    QTest::keyClicks(&view.textField(), "notes");
    QTest::keyClick(&view.textField(), Qt::Key_Return);
    EXPECT_EQ(selectedNames(source), QStringList{"notes.txt"});
    EXPECT_EQ(state().activeSide(), PaneSide::left);
}

} // namespace
} // namespace tarnwick::test
