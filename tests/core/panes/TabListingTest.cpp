/*
 * Checks how a tab lists its folder, follows changes on disk and handles failed, late or overtaken
 * results. The first fixture works mostly on real folders and installs a refusing source where a
 * read must fail; the second puts a gate in front of the source, so a test chooses when each
 * listing ends and with what. Results come back through the event loop, so tests spin until a
 * state is reached, or deliver everything outstanding before they check that nothing happened. The
 * installed source is shared by all tabs, so it must be in place before the listing it is meant
 * for starts.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/ItemNames.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// A source that refuses to open one folder, as a folder the user may not read.
class RefusingSource : public FolderSource {
public:
    explicit RefusingSource(QString refused) : refused_(std::move(refused)) {}

    FolderListing list(const QUrl& folder, FolderPlace place) const override
    {
        // The paths are compared as plain text, so the refused folder must be spelled as the tab's
        // URL gives it. Every other folder is listed as usual.
        if (folder.toLocalFile() == refused_)
            return FolderListing::failed(FolderListing::failureMessage(folder, EACCES));
        return FolderSource::list(folder, place);
    }

private:
    QString refused_;
};

class TabListingTest : public TempFolderTest {
protected:
    ~TabListingTest() override
    {
        // Outstanding listings end first, while the test's source is still installed and the
        // temporary folder still exists. Installing null then brings back the normal source for
        // the next test.
        deliverListings();
        FolderSource::install(nullptr);
    }

    // Fits right after construction or reload(), which both start loading before they return. A
    // quiet refresh of a listed folder never sets the loading state, so this would return at once;
    // tests wait for the items instead.
    static bool listed(const TabModel& tab) { return spinUntil([&] { return !tab.isLoading(); }); }
};

} // namespace

TEST_F(TabListingTest, ListsARealFolderInTheBackgroundAndWatchesIt)
{
    temp.folder("Beta");
    temp.file("alpha.txt", "a");
    temp.file(".hidden", "h");
    temp.folder("Gamma.app");

    TabModel tab(fileUrl(temp.path()));
    EXPECT_TRUE(tab.isLoading()); // the listing runs off the main thread
    ASSERT_TRUE(listed(tab));

    // Sorted before comparing, because this test asks for a fixed order from the display rows but
    // not from the raw items.
    QStringList all = names(tab.items());
    all.sort();
    EXPECT_EQ(all, (QStringList{".hidden", "Beta", "Gamma.app", "alpha.txt"}));
    EXPECT_FALSE(tab.errorText());
    // Parent row, folders, packages, files; hidden files left out.
    EXPECT_EQ(names(tab.displayItems()), (QStringList{"..", "Beta", "Gamma.app", "alpha.txt"}));
    EXPECT_TRUE(tab.displayItems().first().isParentLink);
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<DirectoryWatcher>>(tab.watcher()));

    // A change on disk comes in through the watcher as a quiet refresh.
    int loadingChanges = 0;
    // Connected after the first listing has ended, so the count covers the refresh alone.
    QObject::connect(&tab.listing(), &TabListing::isLoadingChanged, [&] { ++loadingChanges; });
    temp.file("delta.txt", "d");
    EXPECT_TRUE(spinUntil([&] { return names(tab.items()).contains("delta.txt"); }));
    EXPECT_EQ(loadingChanges, 0);
}

TEST_F(TabListingTest, RefreshDropsDeletedFilesFromTheSelectionButKeepsTheParentRow)
{
    const QString kept = temp.file("kept.txt");
    const QString doomed = temp.file("doomed.txt");
    TabModel tab(fileUrl(temp.path()));
    ASSERT_TRUE(listed(tab));
    // The parent row's URL is in the selection but never among the items, so a refresh that simply
    // kept the listed URLs would lose it.
    const QUrl parent = *tab.parentLinkURL();
    tab.setSelection({fileUrl(kept), fileUrl(doomed), parent});

    ASSERT_TRUE(QFile::remove(doomed));
    // No refresh is asked for here; the watcher has to notice the deletion.
    ASSERT_TRUE(spinUntil([&] { return !names(tab.items()).contains("doomed.txt"); }));
    EXPECT_EQ(tab.selection(), (QSet<QUrl>{fileUrl(kept), parent}));
}

TEST_F(TabListingTest, UnreadableFolderShowsTheSentenceAndAnEmptyList)
{
    const QString locked = temp.folder("Private");
    // The folder really holds a file, so an empty list below is the work of the refusal.
    temp.file("Private/secret.txt");
    // Installed before the tab is made, because the constructor already starts the listing.
    FolderSource::install(std::make_shared<RefusingSource>(locked));

    TabModel tab(fileUrl(locked));
    ASSERT_TRUE(listed(tab));
    EXPECT_TRUE(tab.items().isEmpty());
    EXPECT_EQ(tab.errorText(), "The folder “Private” couldn't be opened because you don't have "
                               "permission to see its contents.");
    // The parent row still leads out of it.
    EXPECT_EQ(names(tab.displayItems()), QStringList{".."});
}

TEST_F(TabListingTest, FailureSentencesFollowTheErrorOfTheRealRead)
{
    const QString file = temp.file("notes.txt");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {temp / "Missing", "The folder “Missing” doesn't exist."},
        {file, "“notes.txt” couldn't be opened because it isn't a folder."},
    };
    for (const auto& failure : cases) {
        // Reads the disk directly, without a tab or a source, so the sentences come from errors
        // the system really reports.
        const FolderListing listing = FolderListing::readLocal(fileUrl(failure.path));
        EXPECT_EQ(listing.message, failure.message) << failure.path.toStdString();
        EXPECT_TRUE(listing.items.isEmpty());
    }
    // For an error without a sentence listed above, just the closing full stop is checked and the
    // wording is left open.
    EXPECT_TRUE(FolderListing::failureMessage(fileUrl(temp.path()), EIO).endsWith(u'.'));
}

TEST_F(TabListingTest, AFailedReloadEmptiesTheListAndTheNextOneClearsTheError)
{
    const QString folder = temp.folder("Box");
    temp.file("Box/a.txt");
    TabModel tab(fileUrl(folder));
    ASSERT_TRUE(listed(tab));
    ASSERT_EQ(tab.items().size(), 1);

    // Swapped under a living tab: the next reload must ask the source installed now, not the one
    // the tab started with.
    FolderSource::install(std::make_shared<RefusingSource>(folder));
    tab.reload();
    ASSERT_TRUE(listed(tab));
    // A reload that fails clears the old entries, whereas a failed refresh of a folder that still
    // exists keeps them.
    EXPECT_TRUE(tab.items().isEmpty());
    EXPECT_TRUE(tab.errorText());

    FolderSource::install(nullptr);
    tab.reload();
    EXPECT_FALSE(tab.errorText()); // cleared as the reload starts
    ASSERT_TRUE(listed(tab));
    EXPECT_EQ(tab.items().size(), 1);
}

TEST_F(TabListingTest, AVanishedFolderMovesTheTabToItsNearestExistingAncestor)
{
    const QString deep = temp.folder("a/b/c");
    TabModel tab(fileUrl(deep));
    ASSERT_TRUE(listed(tab));
    tab.setLock(TabModel::Lock::lockedAllowingChanges); // its home goes with it
    QList<std::pair<QString, QUrl>> reports;
    QObject::connect(&tab, &TabModel::folderGone, [&](const QString& name, const QUrl& shown) {
        reports.append({name, shown});
    });

    // Removes "a/b" with "c" in it, so the climb from "a/b/c" has to pass the missing "a/b" and
    // ends at "a".
    ASSERT_TRUE(QDir(temp / "a/b").removeRecursively());
    ASSERT_TRUE(spinUntil([&] { return tab.url() == fileUrl(temp / "a"); }));
    // One report for the whole move, with the name of the folder that vanished and the place now
    // shown, not one for each level climbed.
    EXPECT_EQ(reports, (QList<std::pair<QString, QUrl>>{{"c", fileUrl(temp / "a")}}));
    // The move leaves no history entry, so going back can't lead into the deleted folder.
    EXPECT_TRUE(tab.backStack().isEmpty());
    EXPECT_EQ(tab.lockedHome(), fileUrl(temp / "a"));
    EXPECT_TRUE(listed(tab));
    EXPECT_FALSE(tab.errorText());
}

TEST_F(TabListingTest, ARefreshFailureOfAFolderStillThereKeepsTheListAndShowsTheMessage)
{
    const QString folder = temp.folder("Box");
    temp.file("Box/a.txt");
    TabModel tab(fileUrl(folder));
    ASSERT_TRUE(listed(tab));

    FolderSource::install(std::make_shared<RefusingSource>(folder));
    tab.refresh();
    // Waits for the message and not for the end of loading, since a refresh does not set the
    // loading state.
    ASSERT_TRUE(spinUntil([&] { return tab.errorText().has_value(); }));
    EXPECT_EQ(names(tab.items()), QStringList{"a.txt"});
    // The folder still exists on disk, so a refusal must not be taken for a vanished folder and
    // move the tab upwards.
    EXPECT_EQ(tab.url(), fileUrl(folder));
}

// A folder whose name is not UTF-8 is there when its bytes lead to it: a
// listing that fails keeps the tab in it with the sentence, and a folder
// gone below it leads back to it.
TEST_F(TabListingTest, AFolderWhoseNameIsNotUtf8IsFoundByItsBytes)
{
    const ByteFiles files(temp.path());
    files.makeFolder(kLatin1Folder);
    const QUrl folder = files.at(kLatin1Folder);
    // The refused path comes from the same URL conversion that the source compares with, so the
    // two match even though the name is not valid UTF-8.
    FolderSource::install(std::make_shared<RefusingSource>(folder.toLocalFile()));

    TabModel tab(folder);
    ASSERT_TRUE(listed(tab));
    EXPECT_EQ(tab.url(), folder);
    EXPECT_TRUE(tab.errorText() && tab.errorText()->contains("permission")) << tab.errorText().value_or("").toStdString();

    // Climbs from "deeper" past "gone" to the folder that exists. The fallback is another path, so
    // a lookup that lost the name's bytes would show up here.
    EXPECT_EQ(TabModel::nearestExistingFolder(files.at(kLatin1Folder + QByteArray("/gone/deeper")), fileUrl(temp / "home")),
              folder);
}

TEST_F(TabListingTest, AFolderDeletedAndMadeAgainIsStillFollowed)
{
    const QString folder = temp.folder("out");
    temp.file("out/old.txt");
    TabModel tab(fileUrl(folder));
    ASSERT_TRUE(listed(tab));
    ASSERT_EQ(names(tab.items()), QStringList{"old.txt"});

    // As `rm -rf out && mkdir out`: the tab stays and shows the new, empty folder.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(folder));
    // A single empty list doesn't tell the new folder from the deleted one, which is why a file is
    // added afterwards.
    ASSERT_TRUE(spinUntil([&] { return tab.items().isEmpty(); }));
    EXPECT_EQ(tab.url(), fileUrl(folder));

    // Seen only if the tab now watches the new folder; a watch left on the deleted one would stay
    // silent.
    temp.file("out/new.txt");
    EXPECT_TRUE(spinUntil([&] { return names(tab.items()) == QStringList{"new.txt"}; }));
}

TEST(NearestExistingFolderTest, ClimbsToAnExistingFolderButNeverToTheRootOrAMountRoot)
{
    TempFolder temp;
    const QString file = temp.file("plain.txt");
    // Written with a detour on purpose: the expected "home" shows that the fallback comes back
    // normalized. Neither folder is created, so the fallback need not exist.
    const QUrl fallback = fileUrl(temp / "fallback/../home");
    const QUrl home = fileUrl(temp / "home");
    const struct {
        QString path;
        QUrl expected;
    } cases[] = {
        {temp / "x/y/z", fileUrl(temp.path())},
        {temp.path() + "/inner", fileUrl(temp.path())},
        {file + "/below", fileUrl(temp.path())}, // a file is no folder to land in
        {"/", home},
        {"/tarnwick-nowhere/a/b", home},         // only "/" is left above
        {"/mnt/tarnwick-gone-disk/folder", home},
        {"/media/tarnwick-gone-disk/folder", home},
    };
    for (const auto& step : cases)
        EXPECT_EQ(TabModel::nearestExistingFolder(fileUrl(step.path), fallback), step.expected)
            << step.path.toStdString();
}

// Archives and saved servers get their browsers later; until then their
// folders say so instead of pretending to be listed.
TEST_F(TabListingTest, FoldersInsideArchivesAndOnServersAreNotListedYet)
{
    temp.file("bundle.zip", "PK");
    temp.file("Work.vlserver", R"({"scheme": "ftp", "host": "ftp.example.org", "path": ""})");
    const QUrl inArchive = fileUrl(temp / "bundle.zip/docs");
    const QUrl onServer = fileUrl(temp / "Work.vlserver/projects");
    EXPECT_EQ(FolderSource::current()->place(inArchive), FolderPlace::archive);
    EXPECT_EQ(FolderSource::current()->place(onServer), FolderPlace::server);
    // A ".zip" name counts as an archive only if the file exists; this one does not, so the path
    // is an ordinary missing folder.
    EXPECT_EQ(FolderSource::current()->place(fileUrl(temp / "missing.zip/docs")), FolderPlace::local);
    // A ".vlserver" name is a server only while its saved-server file is there.
    EXPECT_EQ(FolderSource::current()->place(fileUrl(temp / "Gone.vlserver/projects")), FolderPlace::local);

    for (const QUrl& folder : {inArchive, onServer}) {
        TabModel tab(folder);
        ASSERT_TRUE(listed(tab));
        EXPECT_TRUE(tab.items().isEmpty());
        EXPECT_TRUE(tab.errorText() && tab.errorText()->contains("can't be browsed yet"));
        // The watcher variant holds its empty state, as these folders have no directory on disk to
        // watch.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(tab.watcher()));
        // A refresh of such a folder is a full reload.
        tab.refresh();
        EXPECT_TRUE(tab.isLoading());
        ASSERT_TRUE(listed(tab));
    }
}

TEST_F(TabListingTest, AVirtualListingIsNeitherReloadedNorRefreshed)
{
    const QString a = temp.file("a.txt");
    const QString b = temp.file("sub/b.txt");
    TabModel tab(fileUrl(temp.path()));
    ASSERT_TRUE(listed(tab));
    tab.setSelection({fileUrl(a)});

    tab.showList("Search: b", {fileUrl(b)});
    EXPECT_EQ(tab.title(), "Search: b");
    EXPECT_EQ(names(tab.displayItems()), QStringList{"b.txt"}); // no parent row
    EXPECT_TRUE(tab.selection().isEmpty());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(tab.watcher()));

    int loading = 0;
    QObject::connect(&tab.listing(), &TabListing::isLoadingChanged, [&] { ++loading; });
    tab.reload();
    tab.refresh();
    temp.file("c.txt");
    // Gives any listing that was wrongly started the time to end, so the unchanged count and items
    // below mean something.
    deliverListings();
    EXPECT_EQ(loading, 0);
    EXPECT_EQ(names(tab.items()), QStringList{"b.txt"});

    // Navigating to its own folder leaves the virtual listing.
    tab.navigate(fileUrl(temp.path()), true);
    EXPECT_FALSE(tab.virtualTitle());
    ASSERT_TRUE(listed(tab));
    EXPECT_TRUE(names(tab.items()).contains("c.txt"));
}

// Listings are numbered in the order they reach the source, so each test
// waits for one to arrive there before it starts the next.
class TabGenerationTest : public GatedListingTest {
protected:
    // Counts from 1, while finish() counts from 0: arrived(2) means that listing number 1 is at
    // the gate. The comparison is exact, so an unexpected extra listing makes the wait fail too.
    bool arrived(int count) const
    {
        return spinUntil([&] { return gate->started() == count; });
    }
};

TEST_F(TabGenerationTest, TheReloadStartedLastWinsEvenWhenItFinishesFirst)
{
    const QString folder = temp.path();
    TabModel tab(fileUrl(folder));
    gate->finish(0, {namedItem(folder, "first")});
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));

    tab.reload();
    ASSERT_TRUE(arrived(2));
    tab.reload();
    ASSERT_TRUE(arrived(3));
    // Answers the later reload while the earlier one, number 1, is still held; that alone must end
    // the loading state.
    gate->finish(2, {namedItem(folder, "newest")});
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    ASSERT_EQ(names(tab.items()), QStringList{"newest"});

    int errors = 0;
    // Connected after "newest" is shown, so even an error set briefly and cleared again would be
    // counted.
    QObject::connect(&tab.listing(), &TabListing::errorTextChanged, [&] { ++errors; });
    gate->finish(1, FolderListing::failed("older failure"));
    deliverListings();
    EXPECT_EQ(names(tab.items()), QStringList{"newest"});
    EXPECT_FALSE(tab.errorText());
    EXPECT_EQ(errors, 0);
}

TEST_F(TabGenerationTest, ARefreshOlderThanTheListingShownIsDropped)
{
    const QString folder = temp.path();
    TabModel tab(fileUrl(folder));
    gate->finish(0, {namedItem(folder, "first")});
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));

    tab.refresh();
    ASSERT_TRUE(arrived(2));
    tab.reload(); // a user reload does not wait for the refresh
    ASSERT_TRUE(arrived(3));
    gate->finish(2, {namedItem(folder, "reloaded")});
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    gate->finish(1, {namedItem(folder, "stale")});
    deliverListings();
    // "stale" was delivered last but belongs to a listing started before the reload, so the start
    // order decides and not the order of arrival.
    EXPECT_EQ(names(tab.items()), QStringList{"reloaded"});
}

TEST_F(TabGenerationTest, RefreshesFoldToOneRunningAndOnePending)
{
    const QString folder = temp.path();
    TabModel tab(fileUrl(folder));
    gate->finish(0, {namedItem(folder, "a")});
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));

    tab.refresh(); // runs
    tab.refresh();
    tab.refresh(); // these two fold into one more
    ASSERT_TRUE(arrived(2));
    gate->finish(1, {namedItem(folder, "a"), namedItem(folder, "b")});
    // The pending refresh starts only once the running one has ended, so number 2 reaches the gate
    // after number 1 was answered.
    ASSERT_TRUE(arrived(3));
    EXPECT_EQ(names(tab.items()), (QStringList{"a", "b"}));
    gate->finish(2, {namedItem(folder, "a"), namedItem(folder, "b")});
    gate->openAll(); // a further refresh, wrongly started, must not hang the test
    deliverListings();
    // The first listing, the running refresh and one for the two folded calls make 3; without
    // folding there would be 4.
    EXPECT_EQ(gate->started(), 3);
}

TEST_F(TabGenerationTest, AnUnchangedRefreshNotifiesNobody)
{
    const QString folder = temp.path();
    TabModel tab(fileUrl(folder));
    gate->finish(0, {namedItem(folder, "a")});
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    // With something selected, a refresh that needlessly cleared and restored the selection would
    // be counted as well.
    tab.setSelection({namedItem(folder, "a").url});

    int changes = 0;
    for (auto signal : {&TabListing::itemsChanged, &TabListing::displayItemsChanged,
                        &TabListing::isLoadingChanged})
        QObject::connect(&tab.listing(), signal, [&] { ++changes; });
    QObject::connect(&tab.selectionState(), &TabSelection::selectionChanged, [&] { ++changes; });
    tab.refresh();
    ASSERT_TRUE(arrived(2));
    // Returns the same single item again, so the tab has to compare the new entries with the old
    // ones before it notifies.
    gate->finish(1, {namedItem(folder, "a")});
    deliverListings();
    EXPECT_EQ(changes, 0);
}

TEST_F(TabGenerationTest, AResultForAFolderTheTabHasLeftIsDropped)
{
    const QString folder = temp.folder("one");
    const QString other = temp.folder("two");
    TabModel tab(fileUrl(folder));
    // Makes sure that the listing of "one" is number 0. If the tab moved on earlier, the two could
    // reach the gate in either order.
    ASSERT_TRUE(arrived(1));
    tab.navigate(fileUrl(other), true);
    ASSERT_TRUE(arrived(2));
    gate->finish(0, {namedItem(folder, "from one")});
    gate->finish(1, {namedItem(other, "from two")});
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    // The wait above may end as soon as the second result is in, so the first one is delivered
    // here before the items are checked.
    deliverListings();
    EXPECT_EQ(names(tab.items()), QStringList{"from two"});
    EXPECT_EQ(tab.backStack(), QList<QUrl>{fileUrl(folder)});
}

TEST_F(TabGenerationTest, ATabThatIsGoneReceivesNoLateResult)
{
    const QString folder = temp.path();
    auto gone = std::make_unique<TabModel>(fileUrl(folder));
    // Fixes the numbers: the tab to be deleted owns listing 0 and the living one listing 1.
    ASSERT_TRUE(arrived(1));
    TabModel living(fileUrl(folder));
    ASSERT_TRUE(arrived(2));
    // Deleted while its listing is still held, so the result arrives with no tab left to take it.
    gone.reset();
    gate->finish(0, {namedItem(folder, "late")});
    gate->finish(1, {namedItem(folder, "on time")});
    deliverListings(); // delivers both; the first must not reach the deleted tab
    EXPECT_EQ(names(living.items()), QStringList{"on time"});
}

TEST_F(TabGenerationTest, AReloadOvertakenByARefreshStillEndsLoadingSelectsAndWatches)
{
    const QString inner = temp.folder("A/B");
    temp.file("A/one.txt");
    const QString outer = temp / "A";
    TabModel tab(fileUrl(inner));
    gate->finish(0, FolderListing::readLocal(fileUrl(inner)));
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));

    // Going up starts the reload, number 1, which is also to select the folder just left. The
    // refresh that follows becomes number 2.
    tab.goUp();
    ASSERT_TRUE(arrived(2));
    tab.refresh();
    ASSERT_TRUE(arrived(3));
    // The refresh is read and shown first; the reload's own result is then
    // older than the entries on screen.
    gate->finish(2, FolderListing::readLocal(fileUrl(outer)));
    ASSERT_TRUE(spinUntil([&] { return names(tab.items()).contains("one.txt"); }));
    // The overtaken reload even fails: neither its error nor its empty list may replace the newer
    // entries.
    gate->finish(1, FolderListing::failed("older failure"));
    deliverListings();

    EXPECT_FALSE(tab.isLoading());
    EXPECT_FALSE(tab.errorText());
    QStringList shown = names(tab.items());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"B", "one.txt"}));
    // Although its entries were dropped, the reload still finishes its other work: loading ends,
    // the folder the tab came from is selected and no name stays pending.
    EXPECT_EQ(tab.selection(), QSet<QUrl>{fileUrl(inner)});
    EXPECT_FALSE(tab.pendingSelectionNames());

    // The folder shown is watched: a file made now comes in.
    gate->openAll();
    temp.file("A/two.txt");
    EXPECT_TRUE(spinUntil([&] { return names(tab.items()).contains("two.txt"); }));
}

TEST_F(TabGenerationTest, AFileMadeWhileTheFirstListingRunsIsShownAfterIt)
{
    const QString folder = temp.path();
    temp.file("early.txt");
    TabModel tab(fileUrl(folder));
    ASSERT_TRUE(arrived(1));
    // The listing read the folder before this file was made.
    const FolderListing early = FolderListing::readLocal(fileUrl(folder));
    temp.file("late.txt");
    // Long enough for the watcher's callback, which must wait for the listing.
    EXPECT_FALSE(spinUntil([&] { return gate->started() > 1; }, std::chrono::seconds(1)));
    EXPECT_TRUE(tab.isLoading());

    gate->finish(0, early);
    gate->openAll();
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    // The first result holds just "early.txt", so this file can come only from a refresh made
    // after it. A change noticed during loading must be remembered, not dropped.
    EXPECT_TRUE(spinUntil([&] { return names(tab.items()).contains("late.txt"); }));
    deliverListings();
    QStringList shown = names(tab.items());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"early.txt", "late.txt"}));
}
