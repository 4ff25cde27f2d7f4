/*
 * Checks how PaneModel keeps its row of tabs and the active index in step while tabs are opened,
 * closed, removed, cycled or handed in. Most tests start from paneWith, which fills a pane with
 * folders named by letter and counts refusals in limitCalls. Several go through a locked tab,
 * whose navigation must open a new tab in the pane that holds it.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"

#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

class PaneTabsTest : public TempFolderTest {
protected:
    // Finishes the listings before the base class and its temporary folder are destroyed.
    ~PaneTabsTest() override { deliverListings(); }

    // Also used in expectations with a name already taken, where it must give the same url again.
    QUrl folder(const QString& name) { return fileUrl(temp.folder(name)); }

    // A pane with tabs on the folders a, b, c, ... and the first active.
    std::unique_ptr<PaneModel> paneWith(int tabCount)
    {
        auto pane = std::make_unique<PaneModel>(folder("a"));
        QObject::connect(pane.get(), &PaneModel::tabLimitReached, [this] { ++limitCalls; });
        // The pane starts with tab a, so the loop adds the rest: index 1 gives b, index 2 gives c.
        // The folder opened last becomes active, which is why the index is set back to 0
        // afterwards.
        for (int index = 1; index < tabCount; ++index)
            pane->openTab(folder(QString(QChar(u'a' + index))));
        pane->setActiveIndex(0);
        return pane;
    }

    static QList<QUrl> urls(const PaneModel& pane)
    {
        QList<QUrl> result;
        for (const TabModel* tab : pane.tabs())
            result.append(tab->url());
        return result;
    }

    // Shared by the panes a test makes with paneWith. GoogleTest builds a new fixture for each
    // test, so it starts at 0.
    int limitCalls = 0;
};

} // namespace

TEST_F(PaneTabsTest, AFullPaneRefusesAnotherTabAndSaysSoOnce)
{
    auto pane = paneWith(5);
    // Five tabs and this one make six, which fills the pane without a refusal.
    pane->openTab(folder("f"));
    EXPECT_EQ(pane->tabs().size(), 6);
    EXPECT_EQ(pane->activeIndex(), 5);
    EXPECT_EQ(limitCalls, 0);

    // A refused tab must leave no trace: same tabs, same active index and no tabsChanged.
    const QList<TabModel*> before = pane->tabs();
    int tabChanges = 0;
    QObject::connect(pane.get(), &PaneModel::tabsChanged, [&] { ++tabChanges; });
    pane->openTab(folder("g"));
    EXPECT_EQ(limitCalls, 1);
    EXPECT_EQ(pane->tabs(), before);
    EXPECT_EQ(pane->activeIndex(), 5);
    EXPECT_EQ(tabChanges, 0);

    // Null receiver and method remove every connection to this signal, including the counter from
    // paneWith.
    QObject::disconnect(pane.get(), &PaneModel::tabLimitReached, nullptr, nullptr);
    pane->openTab(folder("g")); // nobody listening: still refused

    EXPECT_EQ(pane->tabs(), before);
}

TEST_F(PaneTabsTest, OpenTabWithoutAFolderRepeatsTheActiveOneWithItsOptions)
{
    auto pane = paneWith(2);
    pane->setActiveIndex(1);
    TabModel* active = pane->activeTab();
    active->setShowHidden(true);
    active->setCollapseSequences(true);
    active->setFoldersFirst(false);
    // The slides mode goes with the documents filter, which the new tab is expected to have in the
    // end.
    pane->setViewMode(ViewMode::slides);
    active->setMediaFilter(MediaFilter::video); // set by hand: the pane's mode wins

    pane->openTab();
    ASSERT_EQ(pane->tabs().size(), 3);
    const TabModel* opened = pane->tabs().last();
    EXPECT_EQ(pane->activeTab(), opened);
    EXPECT_EQ(opened->url(), active->url());
    EXPECT_TRUE(opened->showHidden());
    EXPECT_TRUE(opened->collapseSequences());
    EXPECT_FALSE(opened->foldersFirst());
    EXPECT_EQ(opened->mediaFilter(), MediaFilter::documents);
}

TEST_F(PaneTabsTest, ALockedTabOpensOtherFoldersInANewTabRightAfterIt)
{
    auto pane = paneWith(3);
    TabModel* locked = pane->tabs()[1];
    locked->setShowHidden(true);
    // Unlike openTab() without a folder, a tab opened from a locked one copies the filter set by
    // hand on that tab.
    locked->setMediaFilter(MediaFilter::images);
    locked->setLock(TabModel::Lock::locked);
    // Kept to show that the locked tab itself does not move.
    const QUrl home = locked->url();

    locked->navigate(folder("elsewhere"), true);
    ASSERT_EQ(pane->tabs().size(), 4);
    EXPECT_EQ(pane->tabs()[1], locked);
    EXPECT_EQ(locked->url(), home);
    TabModel* opened = pane->tabs()[2];
    EXPECT_EQ(opened->url(), folder("elsewhere"));
    EXPECT_EQ(pane->activeIndex(), 2);
    EXPECT_TRUE(opened->showHidden());
    EXPECT_EQ(opened->mediaFilter(), MediaFilter::images);
    EXPECT_EQ(opened->lock(), TabModel::Lock::none);

    // The new tab carries the same handling, and a full pane refuses.
    opened->setLock(TabModel::Lock::locked);
    // The row becomes a, b, elsewhere, further, c. One more openTab makes six, so the next
    // navigation from the locked tab is refused.
    opened->navigate(folder("further"), true);
    EXPECT_EQ(pane->tabs()[3]->url(), folder("further"));
    pane->openTab();
    EXPECT_EQ(pane->tabs().size(), 6);
    locked->navigate(folder("refused"), true);
    EXPECT_EQ(pane->tabs().size(), 6);
    EXPECT_EQ(limitCalls, 1);
}

TEST_F(PaneTabsTest, ATabThatLeftThePaneNoLongerOpensTabsInIt)
{
    auto pane = paneWith(2);
    // QPointer turns null when the tab is deleted, so the test can tell a removed tab from a
    // deleted one.
    QPointer<TabModel> closed = pane->tabs()[1];
    closed->setLock(TabModel::Lock::locked);
    pane->removeTab(1, folder("x"));
    ASSERT_TRUE(closed); // deleted only once the event loop runs
    // The tab is still alive and locked, but the pane must no longer react to it. Otherwise a
    // closed tab could add tabs to the row.
    closed->navigate(folder("y"), true);
    EXPECT_EQ(pane->tabs().size(), 1);
    EXPECT_TRUE(spinUntil([&] { return closed.isNull(); }));
}

TEST_F(PaneTabsTest, ActiveTabClampsAStaleIndex)
{
    auto pane = paneWith(3);
    const struct {
        int index;
        int tab;
    } cases[] = {{7, 2}, {-2, 0}, {1, 1}};
    // With three tabs, 7 leads to the last one and -2 to the first.
    for (const auto& step : cases) {
        pane->setActiveIndex(step.index);
        EXPECT_EQ(pane->activeTab(), pane->tabs()[step.tab]) << step.index;
    }
}

TEST_F(PaneTabsTest, CloseTabSparesTheLastTabAndLockedTabs)
{
    auto single = paneWith(1);
    single->closeTab(single->activeTab()->id());
    EXPECT_EQ(single->tabs().size(), 1);

    auto pane = paneWith(3);
    pane->tabs()[0]->setLock(TabModel::Lock::locked);
    pane->tabs()[1]->setLock(TabModel::Lock::lockedAllowingChanges);
    // Neither kind of lock lets closeTab remove the tab, and an id that belongs to no tab is
    // ignored.
    pane->closeTab(pane->tabs()[0]->id());
    pane->closeTab(pane->tabs()[1]->id());
    pane->closeTab(QUuid::createUuid());
    EXPECT_EQ(pane->tabs().size(), 3);
    pane->closeTab(pane->tabs()[2]->id());
    EXPECT_EQ(urls(*pane), (QList<QUrl>{folder("a"), folder("b")}));
}

TEST_F(PaneTabsTest, ClosingATabKeepsTheActiveTabOrActivatesItsNeighbour)
{
    auto pane = paneWith(4);
    pane->setActiveIndex(2);
    TabModel* active = pane->activeTab();
    // Closing a moves c from index 2 to 1, and the active index must follow it so that the same
    // tab stays active.
    pane->closeTab(pane->tabs()[0]->id()); // before the active one
    EXPECT_EQ(pane->activeTab(), active);
    EXPECT_EQ(pane->activeIndex(), 1);

    // The row is b, c, d. Closing d leaves no follower, so c before it becomes active.
    pane->setActiveIndex(2); // the last
    pane->closeTab(pane->activeTab()->id());
    EXPECT_EQ(pane->activeIndex(), 1);
    EXPECT_EQ(pane->activeTab()->url(), folder("c"));

    pane->setActiveIndex(0);
    pane->closeTab(pane->tabs()[0]->id()); // the active one, not last: its follower takes over
    EXPECT_EQ(pane->activeIndex(), 0);
    EXPECT_EQ(pane->activeTab()->url(), folder("c"));
}

TEST_F(PaneTabsTest, RemovingTheOnlyTabLeavesANewTabOnTheFallback)
{
    auto pane = paneWith(1);
    pane->setViewMode(ViewMode::video);
    TabModel* only = pane->activeTab();
    only->setShowHidden(true);
    only->setFoldersFirst(false);
    // Set by hand so that it differs from the pane's mode. The replacement copies the other
    // options from the removed tab but takes its filter from the mode.
    only->setMediaFilter(MediaFilter::none);

    int tabChanges = 0;
    QObject::connect(pane.get(), &PaneModel::tabsChanged, [&] {
        ++tabChanges;
        // Listeners may read the active tab, so the replacement must be in the row before the
        // signal goes out.
        EXPECT_FALSE(pane->tabs().isEmpty());
    });
    pane->removeTab(0, folder("fallback"));
    // No tab has index 5, so nothing changes and tabsChanged is still counted only once.
    pane->removeTab(5, folder("ignored"));
    ASSERT_EQ(pane->tabs().size(), 1);
    EXPECT_EQ(tabChanges, 1);
    const TabModel* replacement = pane->activeTab();
    EXPECT_NE(replacement, only);
    EXPECT_EQ(replacement->url(), folder("fallback"));
    EXPECT_TRUE(replacement->showHidden());
    EXPECT_FALSE(replacement->foldersFirst());
    EXPECT_EQ(replacement->mediaFilter(), MediaFilter::video);
    EXPECT_EQ(pane->activeIndex(), 0);
}

TEST_F(PaneTabsTest, CycleTabWrapsAroundTheRow)
{
    auto pane = paneWith(3);
    pane->setActiveIndex(2);
    pane->cycleTab(1);
    EXPECT_EQ(pane->activeIndex(), 0);
    pane->cycleTab(-1);
    EXPECT_EQ(pane->activeIndex(), 2);

    auto single = paneWith(1);
    int changes = 0;
    QObject::connect(single.get(), &PaneModel::activeIndexChanged, [&] { ++changes; });
    // With one tab either step ends on the same index, and no signal may be sent for it.
    single->cycleTab(1);
    single->cycleTab(-1);
    EXPECT_EQ(changes, 0);
}

TEST_F(PaneTabsTest, TabsHandedToThePaneGetItsLockedNavigation)
{
    // However the tab was made: on its own, with the pane as its parent
    // already, or in another pane it leaves.
    PaneModel other(folder("other"));
    const struct {
        const char* made;
        std::function<QObject*(PaneModel& pane)> parent;
    } cases[] = {
        {"without parent", [](PaneModel&) -> QObject* { return nullptr; }},
        {"in this pane", [](PaneModel& pane) -> QObject* { return &pane; }},
        {"in another pane", [&other](PaneModel&) -> QObject* { return &other; }},
    };
    for (const auto& handed : cases) {
        SCOPED_TRACE(handed.made);
        auto pane = paneWith(1);
        // In the third case the tab has the other pane as its parent but was never put into that
        // pane's tabs.
        auto* added = new TabModel(folder("added"), handed.parent(*pane));
        added->setLock(TabModel::Lock::locked);
        // setTabs must both take over the parent and connect the tab's navigation, whatever its
        // parent was before.
        pane->setTabs(pane->tabs() + QList<TabModel*>{added});
        EXPECT_EQ(added->parent(), pane.get());

        added->navigate(folder("target"), true);
        // The target opens right after the locked tab in this pane, and the other pane stays as it
        // was.
        EXPECT_EQ(urls(*pane), (QList<QUrl>{folder("a"), folder("added"), folder("target")}));
        EXPECT_EQ(urls(other), QList<QUrl>{folder("other")});
        // An empty list is refused, because a pane needs at least one tab.
        pane->setTabs({});
        EXPECT_EQ(pane->tabs().size(), 3);
    }
}
