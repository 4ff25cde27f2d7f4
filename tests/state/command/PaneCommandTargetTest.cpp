/*
 * Checks what a command does to the pane it was given for: showing files, selecting them and
 * opening tools. The target is made for the right pane while the left one is active, so a test can
 * tell whether an action also activates its pane. Listings arrive later, so tests deliver them
 * before looking at rows or selections. The last tests cover a state that no longer exists and a
 * tool that depends on an installed handler.
 */
#include "core/panes/ToolTab.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/FolderStateFixture.h"
#include "state/command/PaneCommandTarget.h"
#include "state/opening/ViewHandlers.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class PaneCommandTargetTest : public test::FolderStateTest {
protected:
    // Three files lie directly in Shots and d.jpg one level deeper, so a test can choose between
    // files the tab lists and one it does not.
    TabModel& showShots()
    {
        temp.file(QStringLiteral("Shots/a.psd"), "a");
        temp.file(QStringLiteral("Shots/b.png"), "b");
        temp.file(QStringLiteral("Shots/c.mov"), "c");
        temp.file(QStringLiteral("Shots/Old/d.jpg"), "d");
        TabModel& tab = *state().right().activeTab();
        show(tab, QStringLiteral("Shots"));
        return tab;
    }
};

TEST_F(PaneCommandTargetTest, FilesOfTheFolderAreSelectedInPlaceAndTheFilterEmptied)
{
    TabModel& tab = showShots();
    // The filter hides b.png, which could not be selected as a row while it stays. Showing the
    // files has to empty the filter first.
    tab.setFilter(QStringLiteral("psd"));
    test::deliverListings();
    const PaneCommandTarget target(state(), PaneSide::right);
    EXPECT_EQ(target.showFiles({url("Shots/a.psd"), url("Shots/b.png")}), &state());
    test::deliverListings();
    EXPECT_TRUE(tab.filter().isEmpty());
    EXPECT_FALSE(tab.virtualTitle().has_value());
    EXPECT_EQ(tab.selection(), (QSet<QUrl>{url("Shots/a.psd"), url("Shots/b.png")}));
    // Showing files leaves the active side alone, unlike the selecting and the tools tested below.
    EXPECT_EQ(state().activeSide(), PaneSide::left);
}

TEST_F(PaneCommandTargetTest, AFileInASubfolderShowsAllInAListSelectedByCommand)
{
    TabModel& tab = showShots();
    const PaneCommandTarget target(state(), PaneSide::right);
    // d.jpg lies in Shots/Old and is no row of Shots. One missing file is enough to move both into
    // a virtual list, so that they can be selected together.
    target.showFiles({url("Shots/a.psd"), url("Shots/Old/d.jpg")});
    test::deliverListings();
    EXPECT_EQ(tab.virtualTitle(), QStringLiteral("Selected by command"));
    QSet<QUrl> listed;
    for (const FileItem& item : tab.fileItems())
        listed.insert(item.url);
    EXPECT_EQ(listed, (QSet<QUrl>{url("Shots/a.psd"), url("Shots/Old/d.jpg")}));
    EXPECT_EQ(tab.selection(), listed);
}

TEST_F(PaneCommandTargetTest, SelectingForeignFilesChangesNothingAndAMixActivatesThePane)
{
    TabModel& tab = showShots();
    tab.setSelection({url("Shots/c.mov")});
    const PaneCommandTarget target(state(), PaneSide::right);
    // Neither file is directly in Shots, so there is nothing to select. The earlier selection of
    // c.mov must survive and the left side stay active.
    target.selectFiles({url("Shots/Old/d.jpg"), url("Elsewhere/e.png")});
    test::deliverListings();
    EXPECT_EQ(tab.selection(), (QSet<QUrl>{url("Shots/c.mov")}));
    EXPECT_EQ(state().activeSide(), PaneSide::left);

    // Of the two only b.png is a row here. It replaces c.mov, d.jpg is dropped without a word, and
    // one match is enough to activate the pane.
    target.selectFiles({url("Shots/Old/d.jpg"), url("Shots/b.png")});
    test::deliverListings();
    EXPECT_EQ(tab.selection(), (QSet<QUrl>{url("Shots/b.png")}));
    EXPECT_EQ(state().activeSide(), PaneSide::right);
}

TEST_F(PaneCommandTargetTest, ComparingThreeFilesOnlyActivatesTheSide)
{
    showShots();
    const PaneCommandTarget target(state(), PaneSide::right);
    // A comparison takes exactly a pair. With three files no pair is set and no tab is added, yet
    // the side still becomes active.
    target.openTool(Agent::OpenTarget::compareFiles, {url("Shots/a.psd"), url("Shots/b.png"), url("Shots/c.mov")},
                    std::nullopt);
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_FALSE(state().sheet().has_value());
    EXPECT_FALSE(state().comparePair().has_value());
    EXPECT_EQ(state().right().tabs().size(), 1);

    target.openTool(Agent::OpenTarget::compareFiles, {url("Shots/a.psd"), url("Shots/b.png")}, std::nullopt);
    EXPECT_EQ(state().comparePair(), std::pair(url("Shots/a.psd"), url("Shots/b.png")));
}

TEST_F(PaneCommandTargetTest, AGoneStateAnswersNone)
{
    auto gone = std::make_unique<AppState>(clock, defaults);
    const PaneCommandTarget target(*gone, PaneSide::left);
    // The target outlives the state it was made for. It must notice that and answer with null
    // instead of using the old reference.
    gone.reset();
    EXPECT_EQ(target.showFiles({url("a.psd")}), nullptr);
    EXPECT_EQ(target.openTool(Agent::OpenTarget::journal, {}, std::nullopt), nullptr);
}

TEST_F(PaneCommandTargetTest, SynchronizeFolderGoesToTheInstalledFlowElseIsRefused)
{
    showShots();
    const PaneCommandTarget target(state(), PaneSide::right);
    // No handler is installed yet, so the request ends in a notice.
    target.openTool(Agent::OpenTarget::syncFolder, {}, std::nullopt);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, QStringLiteral("Synchronize Folder isn't available in this version yet."));

    int started = 0;
    state().handlers().setSyncFolderHandler([&](AppState& app) {
        EXPECT_EQ(&app, &state());
        ++started;
    });
    // Clears the first notice, so that the check at the end proves the handler's way raises none.
    state().setNotice(std::nullopt);
    target.openTool(Agent::OpenTarget::syncFolder, {}, std::nullopt);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(state().notice());
}

} // namespace
} // namespace tarnwick
