/*
 * Checks one TabModel at a time against folders and files made below `temp`: its title, rename
 * state, lock, pending selection, displayed rows and signals. Listings arrive asynchronously, so
 * tests that look at rows begin with listedTab(), which spins until loading is over, while title
 * and lock tests act on a tab whose first listing may still be under way. Signal tests connect
 * lambdas that append to or count in locals, then compare these with the writes made.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/PseudoBundle.h"
#include "support/ItemNames.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

class TabModelTest : public TempFolderTest {
protected:
    // The body of this destructor runs before the base fixture is torn down, so listings still
    // under way are delivered while the base's state exists. The tabs made in the test body are
    // already gone by then.
    ~TabModelTest() override { deliverListings(); }

    // A tab on a folder of `temp`, its first listing arrived.
    std::unique_ptr<TabModel> listedTab(const QString& folder)
    {
        auto tab = std::make_unique<TabModel>(fileUrl(folder));
        // ASSERT_TRUE needs a function returning void, so a listing that never arrives is recorded
        // as a failure here and the tab is returned while still loading.
        EXPECT_TRUE(spinUntil([&] { return !tab->isLoading(); }));
        return tab;
    }
};

} // namespace

// Titles are read straight from newly built tabs without waiting for a listing, so a title must
// not depend on the folder's entries.
TEST_F(TabModelTest, TitleNamesTheFolderTheRootAndASavedServer)
{
    // The content is not JSON, so no host can be read and the title falls back to the file name
    // without its suffix.
    temp.file("Work.vlserver", "not a saved server");
    temp.file("Office.vlserver", R"({"scheme": "sftp", "host": "files.example.org", "path": ""})");
    // The byte 0xE9 followed by a dot is not valid UTF-8, so the name is joined as bytes; going
    // through QString would change it. The hex escape ends at the dot, which is no hex digit.
    const QByteArray latin1Server = QFile::encodeName(temp.path()) + "/\xe9.vlserver";
    // The last row of the table needs this file to exist: a missing server file keeps its suffix
    // in the title, as the row for Gone.vlserver shows.
    ASSERT_EQ(createFile(latin1Server), 0);
    // Building the table also creates Users/x. The path Work.vlserver/projects has nothing behind
    // it on disk, yet takes its last component as title. In "Office.vlserver/./" the dot and the
    // slashes add no component, so it is still the server itself and shows the host.
    const struct {
        QString path;
        QString title;
    } cases[] = {
        {"/", "File System"},
        {temp.folder("Users/x"), "x"},
        {temp / "Work.vlserver", "Work"},                 // the server file cannot be read
        {temp / "Work.vlserver/projects", "projects"},
        {temp / "Office.vlserver", "files.example.org"},  // its host
        {temp / "Office.vlserver/./", "files.example.org"},
        {temp / "Gone.vlserver", "Gone.vlserver"},        // no such server file: a plain name
        // Bytes that are not UTF-8 show as U+FFFD.
        {pathText(QFile::encodeName(temp.path()) + "/\xe9t\xe9"), "\uFFFDt\uFFFD"},
        {pathText(QFile::encodeName(temp.path()) + "/\xe9.vlserver"), "\uFFFD"},
    };
    for (const auto& step : cases)
        EXPECT_EQ(TabModel(fileURL(step.path)).title(), step.title) << step.path.toStdString();
}

TEST_F(TabModelTest, AToolTabIsTitledByItsToolWhateverItShows)
{
    // Root, a server path and a virtual list would each bring a title of their own, "File System"
    // for the root for instance; the expected title comes from the tool in all three rows.
    const struct {
        QString path;
        std::optional<QString> virtualTitle;
        ToolTab::Kind kind;
        QString title;
    } cases[] = {
        {"/", std::nullopt, ToolTab::Kind::compress, "Reduce Size"},
        {temp / "Work.vlserver", std::nullopt, ToolTab::Kind::reduvada, "Úschovna"},
        {temp.folder("Users/x"), "Search: x", ToolTab::Kind::findFiles, "Find Files"},
    };
    for (const auto& step : cases) {
        TabModel tab(fileUrl(step.path));
        // The virtual list goes up before the tool is set, so in the last row the tool's title has
        // to win over "Search: x", which is already in place.
        if (step.virtualTitle)
            tab.showList(*step.virtualTitle, {});
        tab.setToolTab(std::make_shared<ToolTab>(step.kind));
        EXPECT_EQ(tab.title(), step.title) << step.kind.rawValue().toStdString();
    }

    // The title is looked up in the string table.
    TabModel tab(fileUrl(temp.path()));
    // The tool is set before the translator is installed, so the marked title can only appear if
    // the text is looked up when title() is called and not kept from this moment.
    tab.setToolTab(std::make_shared<ToolTab>(ToolTab::Kind::connectServer));
    PseudoBundle pseudo;
    pseudo.install();
    EXPECT_EQ(tab.title(), pseudoMarked("Connect to Server"));
    // Translators belong to the application and not to this test, so it is taken out again before
    // later tests compare plain titles.
    QCoreApplication::removeTranslator(&pseudo);
}

TEST(ToolTabKindTest, EachKindIsNamedByItsOwnRawValueOnly)
{
    // Going through allCases means a kind added there is covered without touching this test. Two
    // kinds sharing a raw value would fail, since the lookup could return only one of them.
    for (const ToolTab::Kind kind : ToolTab::Kind::allCases)
        EXPECT_EQ(ToolTab::Kind::fromRawValue(kind.rawValue()), kind) << kind.rawValue().toStdString();
    // The lookup is exact, case included: "convert" finds a kind and "Convert" does not. Text that
    // matches nothing, the empty string among it, gives nullopt and no default kind.
    const struct {
        QString text;
        std::optional<ToolTab::Kind> kind;
    } cases[] = {
        {"convert", ToolTab::Kind::convert},
        {"directTransfer", ToolTab::Kind::directTransfer},
        {"allTools", ToolTab::Kind::allTools},
        {"Convert", std::nullopt}, // the title names no kind
        {"Reduce Size", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& step : cases)
        EXPECT_EQ(ToolTab::Kind::fromRawValue(step.text), step.kind) << step.text.toStdString();
    EXPECT_EQ(ToolTab::Kind(ToolTab::Kind::allTools).title(), "All Tools");
}

TEST_F(TabModelTest, TheRenameInPlaceStateNotifiesOnlyItsChanges)
{
    const QString file = temp.file("a.txt");
    auto tab = listedTab(temp.path());
    EXPECT_FALSE(tab->renaming());
    EXPECT_EQ(tab->renameDraft(), "");
    // Both signals write into one list, so the order between them is checked as well as how often
    // they come.
    QStringList heard;
    QObject::connect(tab.get(), &TabModel::renamingChanged, [&] { heard.append("renaming"); });
    QObject::connect(tab.get(), &TabModel::renameDraftChanged, [&] { heard.append("draft"); });

    // Begun as the rename command does: the draft first, then the row.
    tab->setRenameDraft("a.txt");
    tab->setRenaming(fileUrl(file));
    tab->setRenaming(fileUrl(file));
    tab->setRenameDraft("b.txt");
    tab->setRenameDraft("b.txt");
    // Five writes give three entries: the draft, the row, nothing for the same row again, the new
    // draft, and nothing for the same draft again.
    EXPECT_EQ(heard, (QStringList{"draft", "renaming", "draft"}));
    EXPECT_EQ(tab->renaming(), fileUrl(file));
    EXPECT_EQ(tab->renameDraft(), "b.txt");

    // Ended: the row first, so the editor closes whatever follows.
    heard.clear();
    tab->setRenaming(std::nullopt);
    tab->setRenameDraft(QString());
    EXPECT_EQ(heard, (QStringList{"renaming", "draft"}));
    EXPECT_FALSE(tab->renaming());
    EXPECT_TRUE(tab->renameDraft().isEmpty());
}

TEST_F(TabModelTest, ALockKeepsItsHomeInStepWithTheFolderShown)
{
    const QString home = temp.folder("home");
    const QString away = temp.folder("away");
    TabModel tab(fileUrl(home));
    // Counts changes of the lock only. The home can move without this signal, as the repeated
    // setLock below shows.
    int lockChanges = 0;
    QObject::connect(&tab, &TabModel::lockChanged, [&] { ++lockChanges; });

    tab.setLock(TabModel::Lock::lockedAllowingChanges);
    // Setting a lock takes the folder shown at that moment as home; the move that follows leaves
    // this home behind.
    EXPECT_EQ(tab.lockedHome(), fileUrl(home));
    tab.navigate(fileUrl(away), true); // allowed to move
    EXPECT_EQ(tab.url(), fileUrl(away));
    EXPECT_EQ(tab.lockedHome(), fileUrl(home));

    // Setting the lock it has again makes the folder shown its home.
    tab.setLock(TabModel::Lock::lockedAllowingChanges);
    // Still 1 from the first setLock: the repeated call changed the home from `home` to `away` but
    // not the lock, so lockChanged stayed quiet.
    EXPECT_EQ(lockChanges, 1);
    EXPECT_EQ(tab.lockedHome(), fileUrl(away));
    tab.setLock(TabModel::Lock::locked);
    EXPECT_EQ(tab.lockedHome(), fileUrl(away));
    tab.setLock(TabModel::Lock::none);
    // Removing the lock clears the home too, so a home is held only while some lock is set.
    EXPECT_FALSE(tab.lockedHome());
}

TEST_F(TabModelTest, ReturnToLockedFolderGoesHomeAndKeepsTheLock)
{
    const QString home = temp.folder("home");
    const QString away = temp.folder("away");
    TabModel tab(fileUrl(home));
    tab.returnToLockedFolder(); // unlocked: nothing
    EXPECT_TRUE(tab.backStack().isEmpty());

    tab.setLock(TabModel::Lock::lockedAllowingChanges);
    tab.navigate(fileUrl(away), true);
    tab.returnToLockedFolder();
    EXPECT_EQ(tab.url(), fileUrl(home));
    // The way back is a recorded move like any other: navigate() pushed `home`, then the return
    // pushed `away`. Nothing is popped, although the tab ends where it began.
    EXPECT_EQ(tab.backStack(), (QList<QUrl>{fileUrl(home), fileUrl(away)}));
    EXPECT_EQ(tab.lock(), TabModel::Lock::lockedAllowingChanges);
    EXPECT_EQ(tab.lockedHome(), fileUrl(home));
}

TEST_F(TabModelTest, ALockedTabHandsOtherFoldersToItsPaneAndReloadsItsOwn)
{
    const QString home = temp.folder("home");
    TabModel tab(fileUrl(home));
    QList<QUrl> handed;
    tab.setOnLockedNavigation([&](const QUrl& url) { handed.append(url); });
    tab.setLock(TabModel::Lock::locked);

    // This folder is never created. A locked tab passes the URL on without needing it to exist,
    // and leaves its own URL and history alone.
    tab.navigate(fileUrl(temp / "elsewhere"), true);
    EXPECT_EQ(handed, QList<QUrl>{fileUrl(temp / "elsewhere")});
    EXPECT_EQ(tab.url(), fileUrl(home));
    EXPECT_TRUE(tab.backStack().isEmpty());

    // Ends the first listing, so that isLoading() below can only be true because of the navigate()
    // that follows.
    deliverListings();
    tab.navigate(fileUrl(home), true);
    EXPECT_TRUE(tab.isLoading()); // its own folder is reloaded, not handed on
    EXPECT_EQ(handed.size(), 1);

    // A tab hosting a tool hands on every folder, whatever its lock.
    tab.setLock(TabModel::Lock::none);
    tab.setToolTab(std::make_shared<ToolTab>(ToolTab::Kind::convert));
    tab.navigate(fileUrl(temp / "other"), true);
    // The lock is none by now, so this second entry comes from the tool alone; the tab still shows
    // `home`.
    EXPECT_EQ(handed.size(), 2);
    EXPECT_EQ(tab.url(), fileUrl(home));
}

TEST_F(TabModelTest, PendingTopSelectsTheFirstRowOnceListed)
{
    temp.file("a.txt");
    auto tab = listedTab(temp.path());
    tab->setPendingTop(true);
    // The listing is already in, so the request is applied by hand here and need not wait for
    // another one.
    tab->applyPendingSelection();
    EXPECT_FALSE(tab->pendingTop());
    EXPECT_EQ(tab->selection(), QSet<QUrl>{*tab->parentLinkURL()}); // the parent row comes first

    // Without the parent link and without items there is no row at all. The request must still be
    // used up, or it would select a row in some later listing.
    tab->setShowParentLink(false);
    tab->setItems({});
    tab->setSelection({});
    tab->setPendingTop(true);
    tab->applyPendingSelection();
    EXPECT_FALSE(tab->pendingTop());
    EXPECT_TRUE(tab->selection().isEmpty());
}

TEST_F(TabModelTest, PendingNamesWaitUntilAListingHoldsThem)
{
    auto tab = listedTab(temp.path());
    tab->setPendingSelectionNames(QSet<QString>{"later.txt", ".later"});
    tab->applyPendingSelection();
    // Neither name is listed yet, so the request is kept whole and the selection stays untouched.
    EXPECT_TRUE(tab->pendingSelectionNames());
    EXPECT_TRUE(tab->selection().isEmpty());

    const QString later = temp.file("later.txt");
    const QString hidden = temp.file(".later"); // hidden entries count too
    // No refresh is asked for here: the tab has to notice the new files by itself, and the names
    // are cleared once they have been selected.
    ASSERT_TRUE(spinUntil([&] { return !tab->pendingSelectionNames(); }));
    EXPECT_EQ(tab->selection(), (QSet<QUrl>{fileUrl(later), fileUrl(hidden)}));
}

TEST_F(TabModelTest, DisplayListSortsFiltersAndHeadsWithTheParentRow)
{
    // Tool.app is a folder on disk as well, but counts as a package, so the images filter drops it
    // while Photos stays.
    temp.folder("Photos");
    temp.folder("Tool.app");
    temp.file("b10.jpg");
    temp.file("b2.jpg");
    temp.file("notes.txt");
    temp.file(".secret.jpg");
    auto tab = listedTab(temp.path());
    // Numbers in names compare by value, so b2.jpg comes before b10.jpg. The hidden file is left
    // out by default.
    EXPECT_EQ(names(tab->displayItems()),
              (QStringList{"..", "Photos", "Tool.app", "b2.jpg", "b10.jpg", "notes.txt"}));

    tab->setMediaFilter(MediaFilter::images); // images and plain folders, no packages
    EXPECT_EQ(names(tab->displayItems()), (QStringList{"..", "Photos", "b2.jpg", "b10.jpg"}));
    tab->setShowHidden(true);
    EXPECT_EQ(names(tab->displayItems()),
              (QStringList{"..", "Photos", ".secret.jpg", "b2.jpg", "b10.jpg"}));

    // Folders now sort among the files by name regardless of case: Photos falls between notes.txt
    // and Tool.app, where a plain byte order would put it before b2.jpg. The parent row stays at
    // the head.
    tab->setFoldersFirst(false);
    tab->setMediaFilter(MediaFilter::none);
    tab->setShowHidden(false);
    EXPECT_EQ(names(tab->displayItems()),
              (QStringList{"..", "b2.jpg", "b10.jpg", "notes.txt", "Photos", "Tool.app"}));
}

TEST_F(TabModelTest, HidingASelectedRowDropsItFromTheSelection)
{
    const QString hidden = temp.file(".cache");
    const QString shown = temp.file("shown");
    auto tab = listedTab(temp.path());
    tab->setShowHidden(true);
    tab->setSelection({fileUrl(hidden), fileUrl(shown)});
    // The flag is fetched while the row is shown and held on to, so that it can still be read once
    // the row is gone.
    const auto hiddenFlag = tab->rowFlags().flag(fileUrl(hidden));
    EXPECT_TRUE(hiddenFlag->isOn());
    // Row 0 is the parent row, which puts .cache at 1 and shown at 2. With .cache hidden, shown
    // moves up to 1, so the selected rows change although that file stayed selected.
    EXPECT_EQ(tab->selectedRows(), (QSet<qint64>{1, 2}));

    tab->setShowHidden(false);
    EXPECT_EQ(tab->selection(), QSet<QUrl>{fileUrl(shown)});
    EXPECT_FALSE(hiddenFlag->isOn());
    EXPECT_EQ(tab->selectedRows(), QSet<qint64>{1});
}

TEST_F(TabModelTest, EqualWritesStaySilentButTheWatcherAlwaysNotifies)
{
    temp.file("a.txt");
    auto tab = listedTab(temp.path());
    // The counters are connected after the first listing has arrived, so its own signals are not
    // counted.
    int silent = 0;
    for (auto signal : {&TabListing::itemsChanged, &TabListing::displayItemsChanged})
        QObject::connect(&tab->listing(), signal, [&] { ++silent; });
    for (auto signal : {&TabDisplayOptions::showHiddenChanged, &TabDisplayOptions::mediaFilterChanged})
        QObject::connect(&tab->displayOptions(), signal, [&] { ++silent; });
    QObject::connect(&tab->selectionState(), &TabSelection::selectionChanged, [&] { ++silent; });
    QObject::connect(tab.get(), &TabModel::colorChanged, [&] { ++silent; });
    int watchers = 0;
    QObject::connect(&tab->listing(), &TabListing::watcherChanged, [&] { ++watchers; });

    // The writes from here to the media filter repeat the value the tab already has, defaults
    // included, and must raise none of the signals counted in `silent`.
    tab->setItems(tab->items());
    tab->setSelection({});
    tab->setColor(TabColor::none);
    tab->setShowHidden(false);
    tab->setMediaFilter(MediaFilter::none);
    tab->startWatching();
    tab->startWatching();
    EXPECT_EQ(silent, 0);
    // One notification for each startWatching(), even though the second call watches the same
    // folder as the first.
    EXPECT_EQ(watchers, 2);
}

TEST_F(TabModelTest, ATabInACloudFolderGetsTheCloudWatcher)
{
    // Declared before the tab, so it is destroyed after it and the home folder is there for as
    // long as the tab watches below it.
    const TempHome home;
    const QString cloud = home.folder().folder("Dropbox/Team");
    auto tab = listedTab(cloud);
    // The watcher is a variant. The kind is picked by where the folder lies, here below a cloud
    // folder in the temporary home.
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<CloudFolderWatcher>>(tab->watcher()));
}
