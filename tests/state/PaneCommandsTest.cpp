/*
 * Checks the commands that act on whole panes: which folders a tool is launched on, which side it
 * opens in, and how tabs move when a folder is asked for, matched or swapped. Each test puts tabs
 * on known folders with show, runs a command from the active side and reads the sides afterwards.
 * The active side and the number of panes are shared state that a launch can change, so tests with
 * several cases set them again at the start of each.
 */
#include "core/panes/PaneModel.h"
#include "state/FolderStateFixture.h"
#include "state/panes/PaneCommands.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// Gives null both for no tab and for a tab without a tool. The pointer owns nothing, so it must
// not be used once the tab has been closed.
ToolTab* toolOf(const TabModel* tab)
{
    return tab ? tab->toolTab().get() : nullptr;
}

// Go to Folder, Match Other Pane, Swap Panes and the duplicates and size-map
// launches, on real folders and real tool tabs.
class PaneCommandsTest : public FolderStateTest {
protected:
    PaneCommandsTest()
    {
        // Questions the commands would put to the user are answered from this prompter's script.
        state().setPrompter(&prompter);
        temp.folder("Work/A");
        temp.folder("Work/B");
        temp.file("Work/f.txt", "f");
        temp.file("Work/Viewer.app/Contents/run", "r");
        temp.folder("Other");
        state().setActiveSide(PaneSide::left);
    }

    TabModel& tab(PaneSide side) { return *state().pane(side).activeTab(); }

    ScriptedPrompter prompter;
};

TEST_F(PaneCommandsTest, ToolLaunchesTakeTheSelectedFoldersElseTheTabsOwnFolder)
{
    // The duplicates tool takes every selected folder, the size map only a single one: with A and
    // B selected the first gets both and the second falls back to Work. Files are ignored, and an
    // application bundle doesn't count as a folder, so Viewer.app alone leaves both tools on Work.
    const struct {
        const char* name;
        QStringList selected;
        QStringList duplicates; // the duplicates tool's sources
        QString sizeMap;        // the size map's folder
    } cases[] = {
        {"nothing", {}, {"Work"}, "Work"},
        {"files only", {"f.txt"}, {"Work"}, "Work"},
        {"two folders and a file", {"A", "B", "f.txt"}, {"Work/A", "Work/B"}, "Work"},
        {"one folder and a file", {"A", "f.txt"}, {"Work/A"}, "Work/A"},
        {"an application bundle", {"Viewer.app"}, {"Work"}, "Work"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Back to one pane, so that finding two after the launch shows that the launch opened the
        // second.
        state().setDualPane(false);
        state().setActiveSide(PaneSide::left);
        show(tab(PaneSide::left), "Work", each.selected);

        state().paneCommands().findDuplicates();
        EXPECT_TRUE(state().dualPane());
        const ToolTab* duplicates = toolOf(state().pane(PaneSide::right).activeTab());
        ASSERT_TRUE(duplicates);
        EXPECT_EQ(duplicates->kind(), ToolTab::Kind::duplicates);
        QStringList sources;
        // Cutting off the length of the temporary root leaves relative paths such as Work/A, which
        // can be compared with the table.
        for (const QUrl& source : duplicates->sources())
            sources.append(localPath(source).mid((temp / "").size()));
        sources.sort();
        EXPECT_EQ(sources, each.duplicates);
        // The tool's tab is closed so that the next launch can't be confused with it.
        state().pane(PaneSide::right).closeTab(state().pane(PaneSide::right).activeTab()->id());

        // The size map must start from the tab on Work, whichever side the first launch left
        // active.
        state().setActiveSide(PaneSide::left);
        state().paneCommands().showSizeMap();
        const ToolTab* sizeMap = toolOf(state().pane(PaneSide::right).activeTab());
        ASSERT_TRUE(sizeMap);
        EXPECT_EQ(sizeMap->kind(), ToolTab::Kind::sizeMap);
        EXPECT_EQ(sizeMap->sources(), QList<QUrl>{url(each.sizeMap)});
        state().pane(PaneSide::right).closeTab(state().pane(PaneSide::right).activeTab()->id());
    }
}

TEST_F(PaneCommandsTest, TheParentRowIsNoFolderSource)
{
    TabModel& left = tab(PaneSide::left);
    left.setShowParentLink(true);
    show(left, "Work/A");
    left.setSelection({url("Work")});
    // Makes sure that the selected URL really is the parent row. Work is a folder on disk and
    // would be the size map's source if it were an ordinary row; as the parent row it is passed
    // over for the tab's own folder.
    ASSERT_EQ(left.parentLinkURL(), url("Work"));
    state().paneCommands().showSizeMap();
    const ToolTab* sizeMap = toolOf(state().pane(PaneSide::right).activeTab());
    ASSERT_TRUE(sizeMap);
    EXPECT_EQ(sizeMap->sources(), QList<QUrl>{url("Work/A")});
}

TEST_F(PaneCommandsTest, TheSizeMapAsAPaneToolOpensInTheNextSideWhichBecomesActive)
{
    // With this off a tool fills a pane instead of a tab, so the test reads the pane's tool() and
    // not its active tab.
    defaults.set(QStringLiteral("toolsAsTabs"), false);
    const struct {
        const char* name;
        int paneCount;
        bool dualPane;
        PaneSide from;
        PaneSide shownIn;
    } cases[] = {
        {"single pane, left", 2, false, PaneSide::left, PaneSide::right},
        {"two panes, right", 2, true, PaneSide::right, PaneSide::left},
        {"three panes, third", 3, true, PaneSide::third, PaneSide::left},
        {"four panes, fourth", 4, true, PaneSide::fourth, PaneSide::left},
        {"four panes, second", 4, true, PaneSide::right, PaneSide::third},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Cleared on all sides, including those the next case doesn't use, so a tool left from the
        // case before can't satisfy the check.
        for (const PaneSide side : PaneSide::allCases)
            state().pane(side).setTool(std::nullopt);
        // The count goes first, because the third and fourth sides are in use only with that many
        // panes.
        state().setPaneCount(each.paneCount);
        state().setDualPane(each.dualPane);
        state().setActiveSide(each.from);
        show(tab(each.from), "Work");

        state().paneCommands().showSizeMap();
        EXPECT_TRUE(state().dualPane());
        EXPECT_EQ(state().activeSide(), each.shownIn);
        // The tool remembers the folder it measures and also the side it was launched from.
        EXPECT_EQ(state().pane(each.shownIn).tool(), PaneTool::sizeMap(url("Work"), each.from));
    }
}

TEST_F(PaneCommandsTest, NextSideWrapsAmongTheSidesInUse)
{
    // The next side is the following one in use, or left after the last. With two panes, third and
    // fourth are out of use and lead to left as well. A count of one still gives right after left,
    // so a single pane has a side to open a tool in.
    const struct {
        int paneCount;
        PaneSide given;
        PaneSide next;
    } cases[] = {
        {1, PaneSide::left, PaneSide::right},  {2, PaneSide::right, PaneSide::left},
        {2, PaneSide::third, PaneSide::left},  {2, PaneSide::fourth, PaneSide::left},
        {3, PaneSide::right, PaneSide::third}, {3, PaneSide::third, PaneSide::left},
        {3, PaneSide::fourth, PaneSide::left}, {4, PaneSide::third, PaneSide::fourth},
        {4, PaneSide::fourth, PaneSide::left},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.paneCount << " panes, " << int(PaneSide::Value(each.given)));
        state().setPaneCount(each.paneCount);
        EXPECT_EQ(state().paneCommands().nextSide(each.given), each.next);
    }
}

TEST_F(PaneCommandsTest, GoToFolderAsksWithGoAndACancelChangesNothing)
{
    show(tab(PaneSide::left), "Work");
    // The answers are used in order: the first question is cancelled, the second gets Other.
    prompter.folders = {std::nullopt, url("Other")};
    runTask(state().paneCommands().goToFolder());
    ASSERT_EQ(prompter.folderQuestions.size(), 1u);
    EXPECT_EQ(prompter.folderQuestions.front().confirmTitle, "Go");
    EXPECT_EQ(tab(PaneSide::left).url(), url("Work"));

    runTask(state().paneCommands().goToFolder());
    EXPECT_EQ(tab(PaneSide::left).url(), url("Other"));
    tab(PaneSide::left).goBack();
    EXPECT_EQ(tab(PaneSide::left).url(), url("Work")) << "the move was not in the history";
}

TEST_F(PaneCommandsTest, MatchAndSwapMoveUnlockedTabsAndALockedTabStays)
{
    show(tab(PaneSide::left), "Work");
    show(tab(PaneSide::right), "Other");

    state().setDualPane(false);
    state().paneCommands().matchOtherPane();
    // Matching works on the other side's tab even while only one pane is shown, and it leaves the
    // active side alone.
    EXPECT_EQ(tab(PaneSide::right).url(), url("Work")) << "the hidden pane's tab did not move";
    EXPECT_EQ(state().activeSide(), PaneSide::left);

    show(tab(PaneSide::right), "Other");
    state().setDualPane(true);
    // Left goes from Work to Other and right from Other to Work; the folders trade places while
    // the active side stays left.
    state().paneCommands().swapPanes();
    EXPECT_EQ(tab(PaneSide::left).url(), url("Other"));
    EXPECT_EQ(tab(PaneSide::right).url(), url("Work"));
    EXPECT_EQ(state().activeSide(), PaneSide::left);

    TabModel& locked = tab(PaneSide::right);
    locked.setLock(TabModel::Lock::locked);
    state().paneCommands().swapPanes();
    EXPECT_EQ(tab(PaneSide::left).url(), url("Work"));
    // Left still took the locked tab's folder, so both sides now show Work: a lock stops the move
    // of its own tab only.
    EXPECT_EQ(locked.url(), url("Work")) << "a locked tab left its folder";
}

} // namespace
} // namespace tarnwick::test
