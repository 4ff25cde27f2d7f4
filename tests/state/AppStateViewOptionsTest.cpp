/*
 * Checks how AppState hands its view options to the tabs of all four panes, and what a refresh
 * does to folder tabs and to virtual listings. The fixture builds the folder Box, points the tab
 * of each pane at it and waits until nothing is loading. The tests then set options on the state,
 * pass them on with applyViewOptionsToTabs() and read the tabs directly, including those of panes
 * that are not shown.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "state/AppState.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"


#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The names keep the order of the rows on display, so comparing them checks both the filtering and
// the sorting.
QStringList names(const TabModel& tab)
{
    QStringList result;
    for (const FileItem& item : tab.displayItems())
        result.append(item.name);
    return result;
}

// A state whose every pane shows one folder holding a subfolder between
// two files and a hidden file, listed.
class AppStateViewOptionsTest : public TempHomeTest {
protected:
    // The base class and the members, the state among them, are ready before this body runs, so
    // the files can be made first and the tabs sent to a folder that is already complete.
    AppStateViewOptionsTest()
    {
        temp.file("Box/a.txt");
        temp.folder("Box/b");
        temp.file("Box/c.txt");
        temp.file("Box/.hidden");
        for (const PaneSide side : PaneSide::allCases)
            state.pane(side).activeTab()->navigate(fileUrl(temp / "Box"));
        settle();
    }

    // The state is a member and still lives while this body runs, so its notice timers end and its
    // listings arrive before it is destroyed.
    ~AppStateViewOptionsTest() override
    {
        advance(60s);
        deliverListings();
    }

    // ASSERT macros return from the function they stand in and need one that returns void, so the
    // constructor can use this wait only through a method. A timeout marks the test as failed but
    // does not stop the caller.
    void settle()
    {
        ASSERT_TRUE(spinUntil([&] {
            const QList<TabModel*> tabs = state.allTabs();
            return std::none_of(tabs.cbegin(), tabs.cend(),
                                [](const TabModel* tab) { return tab->isLoading(); });
        }));
    }

    // Moves the clock and lets the notice timers due by then run: a sleeper
    // wakes through a queued call, so the clock must not move again first.
    void advance(Clock::Duration duration)
    {
        clock->advance(duration);
        QCoreApplication::processEvents();
    }

    // Declared before the state, because members are built in the order of declaration and the
    // state takes this clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    AppState state{clock};
};

} // namespace

TEST_F(AppStateViewOptionsTest, OptionsReachTheTabsOfAllFourPanesAndFoldersFirstSortsAnew)
{
    state.third().openTab();
    settle();
    // The check covers the tab just opened too: without a URL it shows the same folder. mid(1)
    // skips the first row, which is not compared here.
    for (const TabModel* tab : state.allTabs())
        ASSERT_EQ(names(*tab).mid(1), (QStringList{"b", "a.txt", "c.txt"}));

    state.setFoldersFirst(false);
    state.setShowHidden(true);
    // There is no settle() after this call: the tabs must filter and sort the entries they already
    // hold before it returns.
    state.applyViewOptionsToTabs();
    for (const TabModel* tab : state.allTabs()) {
        EXPECT_FALSE(tab->foldersFirst());
        EXPECT_TRUE(tab->showHidden());
        // Without folders first, b sorts by name between a.txt and c.txt, and .hidden comes to the
        // front.
        EXPECT_EQ(names(*tab).mid(1), (QStringList{".hidden", "a.txt", "b", "c.txt"}))
            << "hidden panes too, sorted anew without folders first";
    }

    state.setCollapseSequences(true);
    state.applyViewOptionsToTabs();
    for (const TabModel* tab : state.allTabs())
        EXPECT_TRUE(tab->collapseSequences());
}

TEST_F(AppStateViewOptionsTest, EachTabTakesTheMediaFilterOfItsPanesViewModeAndKeepsIt)
{
    struct Case {
        PaneSide side;
        ViewMode mode;
        MediaFilter filter;
    };
    const Case cases[] = {
        {PaneSide::left, ViewMode::slides, MediaFilter::documents},
        {PaneSide::right, ViewMode::images, MediaFilter::images},
        {PaneSide::third, ViewMode::video, MediaFilter::video},
        {PaneSide::fourth, ViewMode::preview, MediaFilter::none},
    };
    for (const Case& c : cases) {
        state.pane(c.side).openTab();
        settle();
        state.pane(c.side).setViewMode(c.mode);
        // A tab that drifted from its pane's filter is brought back.
        state.pane(c.side).tabs().first()->setMediaFilter(MediaFilter::images);
    }
    // The left pane's first tab now differs from the images filter set in the loop and from the
    // documents filter its slides mode asks for, so only the apply step can put it right.
    state.left().tabs().first()->setMediaFilter(MediaFilter::video);

    state.applyViewOptionsToTabs();
    // Another option changes and is applied on its own, which must not reset the filters given by
    // the first call.
    state.setFoldersFirst(false);
    state.applyViewOptionsToTabs();
    for (const Case& c : cases) {
        for (const TabModel* tab : state.pane(c.side).tabs())
            EXPECT_EQ(tab->mediaFilter(), c.filter) << c.mode.rawValue().toStdString();
    }
}

TEST_F(AppStateViewOptionsTest, ApplyingUnchangedOptionsRebuildsNoList)
{
    state.setShowHidden(true);
    // The first call brings the tabs in line before the counters are connected, so only the
    // repeated calls are counted.
    state.applyViewOptionsToTabs();

    int rebuilds = 0;
    for (const TabModel* tab : state.allTabs())
        QObject::connect(&tab->listing(), &TabListing::displayItemsChanged, [&] { ++rebuilds; });
    state.setShowHidden(true);
    state.applyViewOptionsToTabs();
    state.applyViewOptionsToTabs();
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(AppStateViewOptionsTest, RefreshAllRelistsFoldersAndKeepsVirtualListings)
{
    TabModel* results = state.right().activeTab();
    results->showList("Found", {fileUrl(temp / "Box/a.txt")});
    ASSERT_TRUE(spinUntil([&] { return !results->isLoading(); }));
    const QStringList found = names(*results);
    ASSERT_TRUE(found.contains("a.txt"));

    // What happens inside a subfolder leaves the listed folder's entries
    // alone, so no watcher tells the tabs: only the refresh shows the
    // subfolder's new date.
    const QString sub = temp / "Box/b";
    // Both times, last access and last change, are set to a moment in 2001, so a change made
    // during the test is certain to give a later date.
    const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(sub).constData(), times, 0), 0);
    const auto dateOfB = [](const TabModel& tab) {
        for (const FileItem& item : tab.items()) {
            if (item.name == u"b")
                return item.dateModified;
        }
        // Without an entry named b the result is an invalid date, which does not equal the old
        // one, so the first wait goes on.
        return QDateTime();
    };
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    state.refreshAll(); // the old date, listed
    // Left is among the two panes a fresh state shows and fourth is not, so the refresh is seen to
    // reach a hidden pane too.
    ASSERT_TRUE(spinUntil([&] {
        return dateOfB(*state.left().activeTab()) == old && dateOfB(*state.fourth().activeTab()) == old;
    }));
    // Creating a file inside b updates the modification time of b itself, which moves it from the
    // old date to the present.
    temp.file("Box/b/inner.txt");
    state.refreshAll();
    ASSERT_TRUE(spinUntil([&] {
        return dateOfB(*state.left().activeTab()) > old && dateOfB(*state.fourth().activeTab()) > old;
    }));
    EXPECT_EQ(results->virtualTitle(), "Found");
    EXPECT_EQ(names(*results), found);
}
