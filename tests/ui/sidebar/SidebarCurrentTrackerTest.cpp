/*
 * Checks that the sidebar highlights the row of the folder shown in the active tab of the active
 * pane. A SidebarCurrentTracker follows the state and switches flags that are kept by URL in
 * SidebarRow::currentFlags(), and the rows of both sections take their highlight from these. SetUp
 * puts the panes on different folders. Each test then creates its own tracker, changes the pane,
 * tab, folder or favourites, and reads which rows are current.
 */
#include "ui/sidebar/SidebarFixture.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/sidebar/FavoritesSection.h"
#include "ui/sidebar/PlacesSection.h"
#include "ui/sidebar/SidebarCurrentTracker.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>

namespace tarnwick::test {
namespace {

// Favourites A and B and the system places, with the left pane on A and
// the right one on B.
class SidebarCurrentTrackerTest : public SidebarTest {
protected:
    void SetUp() override
    {
        temp.folder("A");
        temp.folder("B");
        // C exists on disk but is not a favourite, which gives the tests a folder that has no row.
        temp.folder("C");
        state().sidebar().setFavorites({url("A"), url("B")});
        favorites = new FavoritesSection(state(), &window);
        places = new PlacesSection(state(), PlacesSection::Kind::system, &window);
        places->move(0, 120);
        showWindow(260, 300);
        // Both panes are on their folders before a tracker exists, so a new tracker has to take up
        // the present state and not wait for a change.
        show(*state().left().activeTab(), "A");
        show(*state().right().activeTab(), "B");
    }

    // Asks the sections again on each call, so rows added by a later setFavorites() are included.
    QList<SidebarRow*> allRows() const { return favorites->rows() + places->rows(); }

    // The rows shown as current, by URL.
    QList<QUrl> currentRows() const
    {
        // A list and not a single URL, so that two rows highlighted at once would fail the
        // comparisons.
        QList<QUrl> current;
        for (SidebarRow* row : allRows())
            if (row->isCurrent())
                current.append(row->spec().url);
        return current;
    }

    FavoritesSection* favorites = nullptr;
    PlacesSection* places = nullptr;
};

TEST_F(SidebarCurrentTrackerTest, SwitchingPanesOrNavigatingMovesTheHighlightAtOnceAndASearchClearsIt)
{
    SidebarCurrentTracker tracker(state());
    EXPECT_EQ(currentRows(), QList<QUrl>{url("A")});

    // No listings are delivered or waited for after this or the next navigation: the highlight has
    // to move within the call itself.
    state().setActiveSide(PaneSide::right);
    EXPECT_EQ(currentRows(), QList<QUrl>{url("B")});

    TabModel& right = *state().right().activeTab();
    right.navigate(fileURL(QStringLiteral("/tmp")));
    EXPECT_EQ(currentRows(), QList<QUrl>{fileURL(QStringLiteral("/tmp"))}) << "a system place was not highlighted";

    right.setVirtualTitle(QStringLiteral("Search: cut"));
    EXPECT_TRUE(currentRows().isEmpty()) << "a search tab left a highlight";

    right.navigate(url("C"));
    EXPECT_TRUE(currentRows().isEmpty()) << "a folder without a row was highlighted";
    // The tab has been on C since before this row existed, so no navigation announces it. The new
    // row must find its URL already marked as current.
    state().sidebar().setFavorites({url("A"), url("B"), url("C")});
    EXPECT_EQ(currentRows(), QList<QUrl>{url("C")}) << "a row added for the current folder came without its highlight";
}

TEST_F(SidebarCurrentTrackerTest, AnotherTabOfThePaneAndAnotherFormOfThePathStillMatch)
{
    SidebarCurrentTracker tracker(state());
    PaneModel& left = state().left();
    left.openTab(url("B"));
    deliverListings();
    EXPECT_EQ(currentRows(), QList<QUrl>{url("B")});
    // The path leads to A by way of C and ends in a slash. It matches the row of A only if both
    // are brought to the same form before they are compared.
    left.activeTab()->navigate(QUrl::fromLocalFile(temp / "C/../A/"));
    deliverListings();
    EXPECT_EQ(currentRows(), QList<QUrl>{url("A")});
}

TEST_F(SidebarCurrentTrackerTest, AMoveOfTheHighlightSwitchesOnlyTheTwoRowsFlags)
{
    SidebarCurrentTracker tracker(state());
    std::map<SidebarRow*, std::unique_ptr<QSignalSpy>> spies;
    // The spies sit on the shared flags and not on the rows, so they count each switch, including
    // one that is undone straight away.
    for (SidebarRow* row : allRows())
        if (row->spec().isFolderRow())
            spies[row] = std::make_unique<QSignalSpy>(SidebarRow::currentFlags().flag(SidebarRow::flagKey(row->spec().url)).get(),
                                                      &ObservableFlag::isOnChanged);
    // A and B plus at least four system places. It also keeps the loop below from passing because
    // there was nothing to check.
    ASSERT_GE(spies.size(), 6u);

    state().setActiveSide(PaneSide::right);
    for (const auto& [row, spy] : spies) {
        // A goes off and B comes on, one change each. Clearing the flags and setting them anew
        // would give other counts.
        const bool affected = row->spec().url == url("A") || row->spec().url == url("B");
        EXPECT_EQ(spy->count(), affected ? 1 : 0) << row->spec().url.toString().toStdString();
    }
}

TEST_F(SidebarCurrentTrackerTest, TheHighlightGoesWithTheTracker)
{
    {
        SidebarCurrentTracker tracker(state());
        EXPECT_EQ(currentRows(), QList<QUrl>{url("A")});
    }
    EXPECT_TRUE(currentRows().isEmpty());
}

} // namespace
} // namespace tarnwick::test
