/*
 * Tests how a set of picked or outside URLs is turned into one folder to show and the names to
 * select in it. The first test calls the choosing function alone; the others go through
 * state().revealing() on tabs in real panes and then read the tab's folder, filter and selection.
 * Navigation is finished only by deliverListings(), so the tests call it before each look at a
 * selection. Requests that cannot be met are counted through the beep hook.
 */
#include "actions/opening/EnclosingFolder.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "platform/sound/SystemBeep.h"
#include "state/FolderStateFixture.h"
#include "state/opening/RevealCommands.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick::test {
namespace {

// Show in Enclosing Folder and the reveal of outside files, on real
// folders in the four panes.
class RevealingTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        beepSound = [this] { ++beeps; };
        temp.file("one/a.txt", "a");
        temp.file("one/b.txt", "b");
        temp.file("two/c.txt", "c");
        temp.file("two/d.txt", "d");
        temp.folder("two/Sub");
    }
    // The hook's lambda holds this, so it must not stay behind after the test.
    void TearDown() override { beepSound = nullptr; }

    QSet<QString> selectedNames(const TabModel& tab) const
    {
        QSet<QString> names;
        for (const QUrl& each : tab.selection())
            names.insert(lastPathComponent(each));
        return names;
    }

    int beeps = 0;
};

TEST_F(RevealingTest, TheEnclosingFolderIsThatOfThePickFirstInDisplayOrder)
{
    const QList<QUrl> displayed{url("two/d.txt"), url("one/a.txt"), url("two/c.txt"), url("one/b.txt")};
    struct Case {
        const char* what;
        QList<QUrl> picked;
        QString folder;
        QSet<QString> names;
    };
    // In the first case d.txt is displayed before the other picks, so "two" wins and a.txt is left
    // out. In the second zz.txt is not displayed and ranks behind b.txt, but shares its folder and
    // is still selected. In the third "one/y.txt" sorts before "two/x.txt".
    const Case cases[] = {
        {"picks in two folders", {url("one/a.txt"), url("two/c.txt"), url("two/d.txt")}, "two", {"c.txt", "d.txt"}},
        {"an undisplayed pick sorts last", {url("one/zz.txt"), url("one/b.txt")}, "one", {"b.txt", "zz.txt"}},
        {"none displayed: the first path decides", {url("two/x.txt"), url("one/y.txt")}, "one", {"y.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Opening::EnclosingFolder> choice = Opening::enclosingFolderSelection(c.picked, displayed);
        ASSERT_TRUE(choice);
        EXPECT_EQ(localPath(choice->folder), temp / c.folder);
        EXPECT_EQ(choice->names, c.names);
    }
    EXPECT_FALSE(Opening::enclosingFolderSelection({}, displayed));
}

TEST_F(RevealingTest, ASearchTabInTheFourthPaneIsShownAndGoesToTheFolderUnfiltered)
{
    state().setDualPane(true);
    state().setActiveSide(PaneSide::left);
    PaneModel& fourth = state().pane(PaneSide::fourth);
    fourth.activeTab()->navigate(url("one"));
    fourth.openTab(url("two"));
    deliverListings();
    TabModel& search = *fourth.tabs().first();
    // The list is given with d.txt first but shown with a.txt first; the folder must follow the
    // shown order.
    search.showList("Found", {url("two/d.txt"), url("one/a.txt"), url("two/c.txt")});
    deliverListings();
    ASSERT_NE(fourth.activeTab(), &search);
    ASSERT_FALSE(search.displayItems().isEmpty());
    ASSERT_EQ(search.displayItems().first().url, url("one/a.txt")) << "the listing sorts by name";
    // Each name contains a "t", so the filter hides nothing, yet it still has to be cleared.
    search.setFilter("t");

    state().revealing().showInEnclosingFolder(search, {url("two/d.txt"), url("one/a.txt"), url("two/c.txt")});
    deliverListings();

    EXPECT_EQ(fourth.activeTab(), &search);
    // The tab is brought to the front of its own pane without making that pane the active side.
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_EQ(localPath(search.url()), temp / "one");
    EXPECT_TRUE(search.filter().isEmpty());
    EXPECT_EQ(selectedNames(search), QSet<QString>{"a.txt"});
    EXPECT_EQ(beeps, 0);

    // A tab no pane holds, and no URLs: a beep and nothing else.
    TabModel stray(url("one"));
    state().revealing().showInEnclosingFolder(stray, {url("one/a.txt")});
    state().revealing().showInEnclosingFolder(search, {});
    // One beep for each of the two refused calls.
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(localPath(search.url()), temp / "one");
}

TEST_F(RevealingTest, RevealEntersALoneFolderAndSelectsSiblingsOtherwise)
{
    // The target does not exist, so a check that follows the link would find nothing; the link
    // must count as an entry itself.
    ASSERT_EQ(::symlink("nowhere", (temp / "two/dangling").toUtf8().constData()), 0);
    struct Case {
        const char* what;
        QList<QUrl> urls;
        bool shown;
        QString folder;
        QSet<QString> selected;
    };
    // A lone folder is entered with nothing selected. With several URLs the first one's parent is
    // shown, so one/a.txt is left out beside items from "two". When nothing exists, the tab stays
    // in "one", where each case starts.
    const Case cases[] = {
        {"one folder", {url("two/Sub")}, true, "two/Sub", {}},
        {"one file", {url("one/b.txt")}, true, "one", {"b.txt"}},
        {"a folder and a sibling file", {url("two/Sub"), url("two/c.txt"), url("one/a.txt")}, true, "two",
         {"Sub", "c.txt"}},
        {"a dangling link is an entry", {url("two/dangling")}, true, "two", {"dangling"}},
        {"nothing existing", {url("one/gone.txt"), QUrl("https://example.org/a.txt")}, false, "one", {}},
    };
    PaneModel& pane = state().pane(PaneSide::right);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beeps = 0;
        TabModel& tab = *pane.activeTab();
        tab.navigate(url("one"));
        deliverListings();
        tab.setSelection({});
        // The filter doubles as a marker: a successful reveal clears it and a refused one leaves
        // "q" in place, which is why its emptiness is compared with shown.
        tab.setFilter("q");

        EXPECT_EQ(state().revealing().reveal(c.urls, pane), c.shown);
        deliverListings();

        EXPECT_EQ(beeps, c.shown ? 0 : 1);
        EXPECT_EQ(localPath(pane.activeTab()->url()), temp / c.folder);
        EXPECT_EQ(pane.activeTab()->filter().isEmpty(), c.shown);
        EXPECT_EQ(selectedNames(*pane.activeTab()), c.selected);
    }
}

} // namespace
} // namespace tarnwick::test
