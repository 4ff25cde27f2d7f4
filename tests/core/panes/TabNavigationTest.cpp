/*
 * Moves a TabModel between real folders and checks where it ends up, what its back and forward
 * stacks hold, and what happens to the crumb trail, filter, selection and locked home. The URL and
 * the stacks change within the call, so they are compared at once. The selection of a folder just
 * left needs the new listing, so those checks wait with listed() first.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "support/ByteFiles.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// A tab moving between real folders of `temp`.
class TabNavigationTest : public TempFolderTest {
protected:
    ~TabNavigationTest() override { deliverListings(); }

    // Creates the folder as well as naming it. Some expectations call it again for a folder that
    // exists, as with "a/x/y", so it has to give the same URL each time.
    QUrl folder(const QString& relative) const
    {
        return QUrl::fromLocalFile(temp.folder(relative));
    }

    // Returns the outcome so that callers can wrap it in ASSERT_TRUE and stop when a listing never
    // arrives.
    static bool listed(const TabModel& tab) { return spinUntil([&] { return !tab.isLoading(); }); }
};

} // namespace

TEST_F(TabNavigationTest, BackAndForwardWalkTheHistoryAndANewMoveDropsWhatLayAhead)
{
    // No listing is awaited in this test; the moves follow one another while earlier listings may
    // still be running.
    const QUrl a = folder("a"), b = folder("b"), c = folder("c"), d = folder("d");
    TabModel tab(a);
    tab.goBack(); // nothing to go back to
    EXPECT_EQ(tab.url(), a);

    tab.navigate(b);
    tab.navigate(c);
    // Set only so that goBack() has something to reset: a filter and a selection belong to the
    // folder being left.
    tab.setFilter("x");
    tab.setSelection({c});
    tab.goBack();
    EXPECT_EQ(tab.url(), b);
    // The two moves built the back stack up to a, b. Going back takes b off as the new folder and
    // puts c on the forward stack.
    EXPECT_EQ(tab.backStack(), QList<QUrl>{a});
    EXPECT_EQ(tab.forwardStack(), QList<QUrl>{c});
    EXPECT_TRUE(tab.filter().isEmpty());
    EXPECT_TRUE(tab.selection().isEmpty());
    EXPECT_TRUE(tab.isLoading());

    tab.goForward();
    EXPECT_EQ(tab.url(), c);
    EXPECT_EQ(tab.backStack(), (QList<QUrl>{a, b}));
    EXPECT_TRUE(tab.forwardStack().isEmpty());

    tab.goBack();
    // The tab stands on b with c ahead. The new move pushes b, which gives a, b again, and drops
    // c.
    tab.navigate(d);
    EXPECT_EQ(tab.backStack(), (QList<QUrl>{a, b}));
    EXPECT_TRUE(tab.forwardStack().isEmpty());

    // Without history the folder left is not recorded.
    tab.navigate(a, false);
    // The folder left was d, and it is missing from the stack; the entries recorded earlier stay.
    EXPECT_EQ(tab.backStack(), (QList<QUrl>{a, b}));
}

TEST_F(TabNavigationTest, UpSelectsTheFolderJustLeftAndKeepsTheDeeperTrail)
{
    const QUrl deep = folder("a/b/c");
    TabModel tab(deep);
    EXPECT_FALSE(tab.crumbTrail());
    tab.goUp();
    EXPECT_EQ(tab.url(), QUrl::fromLocalFile(temp / "a/b"));
    EXPECT_EQ(tab.backStack(), QList<QUrl>{deep});
    // Going up keeps the trail at the deepest folder, so the path below the one shown is still
    // known. It is unset until the tab first moves.
    EXPECT_EQ(tab.crumbTrail(), deep);
    ASSERT_TRUE(listed(tab));
    EXPECT_EQ(tab.selection(), QSet<QUrl>{deep});

    tab.goUp();
    EXPECT_EQ(tab.crumbTrail(), deep);
    const QUrl aside = folder("a/x");
    tab.navigate(aside);
    // a/x does not lie on the way to a/b/c, so the old trail no longer fits and is replaced. Going
    // on to a/x/y then leads deeper than the trail and extends it.
    EXPECT_EQ(tab.crumbTrail(), aside);
    tab.navigate(folder("a/x/y"));
    EXPECT_EQ(tab.crumbTrail(), folder("a/x/y"));
}

TEST_F(TabNavigationTest, TheRootHasNothingAbove)
{
    TabModel tab(QUrl::fromLocalFile("/"));
    EXPECT_FALSE(tab.canGoUp());
    // With no folder above there is no parent row either, and goUp() neither moves nor records
    // anything.
    EXPECT_FALSE(tab.parentLinkURL());
    tab.goUp();
    EXPECT_EQ(tab.url(), QUrl::fromLocalFile("/"));
    EXPECT_TRUE(tab.backStack().isEmpty());
}

TEST_F(TabNavigationTest, ALockedTabStaysWhileOneAllowingChangesMoves)
{
    const QUrl a = folder("p/a"), b = folder("p/b"), c = folder("p/c");
    for (const TabModel::Lock lock :
         {TabModel::Lock::locked, TabModel::Lock::lockedAllowingChanges}) {
        const bool moves = lock == TabModel::Lock::lockedAllowingChanges;
        TabModel tab(a);
        // Moved before the lock is set, so there is history: goBack() on the locked tab would
        // reach a if it were not refused.
        tab.navigate(b);
        QList<QUrl> handed;
        tab.setOnLockedNavigation([&](const QUrl& url) { handed.append(url); });
        tab.setLock(lock);

        tab.navigate(c);
        EXPECT_EQ(tab.url(), moves ? c : b) << lock.rawValue().toStdString();
        // The tab allowing changes goes c, b, c, p over these steps. The locked one stays on b
        // throughout.
        tab.goBack();
        EXPECT_EQ(tab.url(), b) << lock.rawValue().toStdString();
        tab.goForward();
        EXPECT_EQ(tab.url(), moves ? c : b) << lock.rawValue().toStdString();
        tab.goUp();
        EXPECT_EQ(tab.url(), moves ? folder("p") : b) << lock.rawValue().toStdString();
        // Going up leaves the name of the folder left as a pending selection. No listing has been
        // delivered yet, so it is still waiting in the tab that moved.
        EXPECT_EQ(tab.pendingSelectionNames().has_value(), moves);
        // The pane is given only what the tab refuses; steps in the history
        // are refused silently.
        EXPECT_EQ(handed, moves ? QList<QUrl>{} : (QList<QUrl>{c, folder("p")}));
        // Delivers this pass's listings while its tab still exists and before the next pass starts
        // its own.
        deliverListings();
    }
}

TEST_F(TabNavigationTest, TheFolderShownIsOnlyReloadedUnlessAVirtualListingIsUp)
{
    const QUrl a = folder("a");
    const QString file = temp.file("a/f.txt");
    TabModel tab(a);
    ASSERT_TRUE(listed(tab));
    tab.setFilter("f");
    tab.setSelection({QUrl::fromLocalFile(file)});

    // Going to the folder already shown starts a listing but is no move: nothing is recorded, and
    // filter and selection survive.
    tab.navigate(a);
    EXPECT_TRUE(tab.isLoading());
    EXPECT_TRUE(tab.backStack().isEmpty());
    EXPECT_EQ(tab.filter(), "f");
    EXPECT_EQ(tab.selection(), QSet<QUrl>{QUrl::fromLocalFile(file)});
    ASSERT_TRUE(listed(tab));

    tab.showList("Selected by command", {QUrl::fromLocalFile(file)});
    EXPECT_TRUE(tab.filter().isEmpty());
    // The URL is a before and after, but the list stood in its place, so this counts as a move:
    // the virtual title goes and a is recorded.
    tab.navigate(a);
    EXPECT_FALSE(tab.virtualTitle());
    EXPECT_EQ(tab.backStack(), QList<QUrl>{a});
}

TEST_F(TabNavigationTest, RelocationTakesTheLockedHomeAlongOnlyWhenItWasLeftOrIsGone)
{
    // This folder does exist; it is the one the tab shows before it is relocated. Only `vanished`
    // is never created.
    const QUrl gone = folder("gone");
    const QUrl inside = folder("gone/inner");
    const QUrl elsewhere = folder("elsewhere");
    const QUrl vanishedHome = QUrl::fromLocalFile(temp / "vanished");
    const QUrl target = folder("target");
    const ByteFiles files(temp.path());
    files.makeFolder(kLatin1Folder);
    const QUrl latin1Home = files.at(kLatin1Folder);
    // The home follows to `target` when it is the folder left, lies inside it, or is not on disk.
    // A home that exists elsewhere stays. The last row would wrongly count as missing if its path
    // were looked up as decoded text.
    const struct {
        QUrl home;
        QUrl expected;
    } cases[] = {
        {gone, target},
        {inside, target},
        {elsewhere, elsewhere},
        {vanishedHome, target},
        {latin1Home, latin1Home}, // there, found by its bytes
    };
    for (const auto& step : cases) {
        TabModel tab(gone);
        tab.setLock(TabModel::Lock::locked);
        // Replaces the home that setLock() has just taken from the folder shown, which would be
        // `gone` in all the rows.
        tab.setLockedHome(step.home);
        tab.relocate(target); // moves a locked tab too
        EXPECT_EQ(tab.url(), target);
        EXPECT_TRUE(tab.backStack().isEmpty());
        EXPECT_EQ(tab.lockedHome(), step.expected) << step.home.toLocalFile().toStdString();
    }
}

TEST_F(TabNavigationTest, GoingUpSelectsTheFolderLeftEvenWhenItsNameIsNotUtf8)
{
    const ByteFiles files(temp.folder("up"));
    // In the second pass both folders lie in `up`, so the selection has to pick out the one left
    // and not merely a folder that is there.
    for (const QByteArray& name : {QByteArray(kLatin1Folder), QByteArray("plain")}) {
        files.makeFolder(name);
        TabModel tab(files.at(name));
        ASSERT_TRUE(listed(tab));
        tab.goUp();
        ASSERT_TRUE(listed(tab));
        EXPECT_EQ(tab.selection(), QSet<QUrl>{files.at(name)}) << name.toStdString();
        // The pending name is used up once the row has been found. A name that could not be
        // matched would stay pending.
        EXPECT_FALSE(tab.pendingSelectionNames()) << name.toStdString();
    }
}
