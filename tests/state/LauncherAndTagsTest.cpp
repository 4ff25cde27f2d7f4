/*
 * Exercises what the window state does with the launcher, the favorites and tag searches: where
 * dropped entries land, when a change is saved, and which files a tag brings into a tab. The
 * launcher and favorites tests look at both the state's lists and the stored defaults. The tag
 * tests write real extended attributes into temporary folders, ask for a tag, and mostly run the
 * event loop until the tab has a virtual title, which marks the delivered answer. Searches run on
 * the shared work pool, so it is drained before the state goes away.
 */
#include "core/jobs/CancelFlag.h"
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "state/InsertingURLs.h"
#include "state/chrome/WindowBars.h"
#include "state/sidebar/SidebarLayout.h"
#include "state/tags/TagCommands.h"
#include "support/BindMount.h"
#include "support/ByteFiles.h"
#include "support/HangingFolder.h"
#include "support/HeldWorkPool.h"
#include "support/ManualClock.h"
#include "support/PrivateMounts.h"
#include "support/RealRefusals.h"
#include "support/TempHome.h"

#include <QProcess>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/xattr.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

QUrl at(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

QList<QUrl> urls(std::initializer_list<const char*> paths)
{
    QList<QUrl> list;
    for (const char* path : paths)
        list.append(at(QString::fromUtf8(path)));
    return list;
}

// Tags the file as the desktop's own tools do.
void tag(const QString& path, const QString& tags)
{
    QProcess setfattr;
    setfattr.start(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.xdg.tags"),
                                                QStringLiteral("-v"), tags, QStringLiteral("--"), path});
    // False also when the program could not be started at all. A fatal failure leaves only this
    // helper; the calling test carries on with the file untagged.
    ASSERT_TRUE(setfattr.waitForFinished()) << "setfattr (package attr) is needed";
    ASSERT_EQ(setfattr.exitCode(), 0) << setfattr.readAllStandardError().toStdString();
}

class LauncherAndTagsTest : public TempHomeTest {
protected:
    // The body runs before the state member is destroyed, so running searches end and their queued
    // answers are handed over while the tabs they are meant for still exist.
    ~LauncherAndTagsTest() override
    {
        workPool().waitForDone();
        QCoreApplication::processEvents();
        deliverListings();
    }

    // Plants a key that a save is expected to remove, so its absence later shows that a save took
    // place. Its value plays no part in the check.
    static void markUnsaved() { Defaults::standard().set(QStringLiteral("showAIUsage"), true); }
    static bool savedSinceMark() { return !Defaults::standard().contains(QStringLiteral("showAIUsage")); }

    // Every tag search let go has answered and its answer has been handed over.
    static void finishSearches()
    {
        workPool().waitForDone();
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
    }

    AppState state{std::make_shared<ManualClock>()};
};

// A home whose files carry tags in all the ways a walk may get wrong.
class TaggedHomeTest : public LauncherAndTagsTest {
protected:
    void SetUp() override
    {
        const TempFolder& h = home.folder();
        tag(h.file("b-report.txt"), QStringLiteral("Red"));
        tag(h.file("docs/a-notes.txt"), QStringLiteral("Work,Red"));
        // This tag and the next must not match: case counts and so does the whole name, so neither
        // red nor Redder is Red.
        tag(h.file("docs/deeper/e-red-lower.txt"), QStringLiteral("red"));
        tag(h.file("docs/deeper/f-redder.txt"), QStringLiteral("Redder"));
        tag(h.file(".cache/c-in-dot-folder.txt"), QStringLiteral("Red"));
        tag(temp.file("outside/d-behind-link.txt"), QStringLiteral("Red"));
        // The tagged file behind this link lies outside the home, so a walk that followed links to
        // folders would list it.
        ASSERT_EQ(::symlink(QFile::encodeName(temp / "outside").constData(),
                            QFile::encodeName(h / "linked-folder").constData()),
                  0);
        // Reading attributes through this link would reach the tag of b-report.txt, and the same
        // file would be listed under a second name.
        ASSERT_EQ(::symlink("b-report.txt", QFile::encodeName(h / "z-link.txt").constData()), 0);
        bytes.write(kLatin1Name, "x");
        ASSERT_EQ(::setxattr(bytes.native(kLatin1Name).constData(), "user.xdg.tags", "Red", 3, 0), 0);
    }

    // The order is by file name, not by path: docs/a-notes.txt comes before b-report.txt although
    // it lies deeper.
    QList<QUrl> expected() const
    {
        return {at(home.folder() / "docs/a-notes.txt"), at(home.folder() / "b-report.txt"), bytes.at(kLatin1Name)};
    }

    // In a folder of its own: the files go with their folder when it ends.
    ByteFiles bytes{home.folder().folder(QStringLiteral("bytes"))};
};

} // namespace

TEST(InsertingURLsTest, DroppedURLsTakeTheDropPositionAndAnEntryAlreadyThereMoves)
{
    const QList<QUrl> abc = urls({"/A", "/B", "/C"});
    struct Case {
        QList<QUrl> dropped;
        qsizetype index;
        QList<QUrl> expected;
    };
    // Indexes count places before an entry is moved. Dropping /A at 3 takes it from place 0, so
    // the end of the row is now 2 and the result is /B, /C, /A. Indexes beyond the ends, 17 and
    // -4, fall back to the end and the start. Paths are compared in their clean form: /B/. moves
    // the present /B, and /C/../A with /A is one entry, not two.
    const Case cases[] = {
        {urls({"/C"}), 0, urls({"/C", "/A", "/B"})},
        {urls({"/A"}), 3, urls({"/B", "/C", "/A"})},
        {urls({"/D", "/E"}), 1, urls({"/A", "/D", "/E", "/B", "/C"})},
        {urls({"/B"}), 1, abc},
        {urls({"/D"}), 17, urls({"/A", "/B", "/C", "/D"})},
        {urls({"/D"}), -4, urls({"/D", "/A", "/B", "/C"})},
        {{}, 1, abc},
        {{QUrl(QStringLiteral("file:///B/."))}, 0, urls({"/B", "/A", "/C"})},
        {urls({"/C/../A", "/A"}), 3, urls({"/B", "/C", "/A"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(insertingURLs(c.dropped, abc, c.index), c.expected)
            << QUrl::toStringList(c.dropped).join(u' ').toStdString() << " at " << c.index;
    }
}

TEST_F(LauncherAndTagsTest, AddingToTheHiddenLauncherShowsItAndSavesButItemsInPlaceChangeNothing)
{
    state.bars().setShowLauncher(false);
    // Set after hiding the launcher, so that a save caused by the hiding cannot pass for one
    // caused by the adding.
    markUnsaved();
    state.bars().addLauncherItems(urls({"/usr/bin", "/etc"}), 0);
    EXPECT_EQ(state.bars().launcherItems(), urls({"/usr/bin", "/etc"}));
    EXPECT_TRUE(state.bars().showLauncher());
    EXPECT_TRUE(savedSinceMark());
    EXPECT_EQ(Defaults::standard().list(QStringLiteral("launcherItems")),
              (QVariantList{QStringLiteral("/usr/bin"), QStringLiteral("/etc")}));

    state.bars().setShowLauncher(false);
    markUnsaved();
    // /etc already stands at place 1, so the drop yields the same list; with nothing changed, the
    // launcher is neither shown nor saved.
    state.bars().addLauncherItems(urls({"/etc"}), 1);
    EXPECT_FALSE(state.bars().showLauncher()) << "nothing moved, so the launcher stays hidden";
    EXPECT_FALSE(savedSinceMark());
}

TEST_F(LauncherAndTagsTest, RemovingTakesEveryEntryOfThePathAndSavesEvenWhenNothingWasThere)
{
    state.bars().setLauncherItems(urls({"/a", "/b", "/a"}));
    state.sidebar().setFavorites(urls({"/x", "/y"}));

    markUnsaved();
    state.bars().removeLauncherItem(at("/a"));
    EXPECT_EQ(state.bars().launcherItems(), urls({"/b"}));
    EXPECT_TRUE(savedSinceMark());

    markUnsaved();
    state.bars().removeLauncherItem(at("/nothing"));
    EXPECT_EQ(state.bars().launcherItems(), urls({"/b"}));
    EXPECT_TRUE(savedSinceMark());

    markUnsaved();
    state.sidebar().removeFavorite(at("/y"));
    EXPECT_EQ(state.sidebar().favorites(), urls({"/x"}));
    EXPECT_TRUE(savedSinceMark());
    EXPECT_EQ(Defaults::standard().list(QStringLiteral("favorites")), QVariantList{QStringLiteral("/x")});
}

TEST_F(TaggedHomeTest, ATagListsItsFilesByNameLeavingOutDotFoldersLinksAndOtherNames)
{
    TabModel* tab = state.left().activeTab();
    {
        // Held in the pool's queue: a quick search could be over already.
        HeldWorkPool held;
        state.tags().showTag(QStringLiteral("Red"));
        EXPECT_TRUE(tab->isLoading());
    }

    // The pool is released at the end of the block above; waiting inside it would hold back the
    // very search that is waited for.
    ASSERT_TRUE(spinUntil([&] { return tab->virtualTitle().has_value(); }));
    EXPECT_EQ(tab->virtualTitle(), QStringLiteral("Tag: Red"));
    EXPECT_FALSE(tab->isLoading());
    QList<QUrl> listed;
    for (const FileItem& item : tab->items())
        listed.append(item.url);
    EXPECT_EQ(listed, expected());
}

TEST_F(TaggedHomeTest, AFolderOfAnotherFileSystemIsNotSearched)
{
    const std::unique_ptr<QTemporaryDir> other = folderOnAnotherVolume(home.path());
    if (!other)
        GTEST_SKIP() << "no second volume here";
    QFile(other->filePath(QStringLiteral("g-on-tmpfs.txt"))).open(QIODevice::WriteOnly);
    tag(other->filePath(QStringLiteral("g-on-tmpfs.txt")), QStringLiteral("Red"));
    BindMount mount(other->path(), home.folder().folder("mounted"));
    if (!mount.mounted())
        GTEST_SKIP() << "mounting is refused here";

    // Called directly, with no tab involved and a cancel flag that nobody raises. g-on-tmpfs.txt
    // carries the tag and would show up if the walk crossed into the mount.
    const QList<QUrl> found = findTaggedFiles(QStringLiteral("Red"), {at(home.path())}, CancelFlag());
    EXPECT_EQ(found, expected());
}

TEST_F(TaggedHomeTest, TheAnswerGoesToTheTabAskedEvenWhenAnotherBecameActive)
{
    TabModel* asked = state.left().activeTab();
    state.tags().showTag(QStringLiteral("Work"));
    state.left().openTab(at(temp.path()));
    TabModel* other = state.left().activeTab();
    ASSERT_NE(other, asked);

    ASSERT_TRUE(spinUntil([&] { return asked->virtualTitle().has_value(); }));
    EXPECT_EQ(asked->virtualTitle(), QStringLiteral("Tag: Work"));
    ASSERT_EQ(asked->items().size(), 1);
    EXPECT_EQ(asked->items().first().url, at(home.folder() / "docs/a-notes.txt"));
    EXPECT_FALSE(other->virtualTitle());
}

TEST_F(TaggedHomeTest, AnAnswerForAClosedTabIsDropped)
{
    TabModel* asked = state.left().activeTab();
    // The id is copied because the tab itself may be gone once it is closed.
    const QUuid id = asked->id();
    state.left().openTab(at(temp.path()));
    // Opening a tab made it the active one; the search has to be asked for by the first, which is
    // then closed.
    state.left().setActiveIndex(0);
    state.tags().showTag(QStringLiteral("Red"));
    state.left().closeTab(id);
    ASSERT_EQ(state.left().tabs().size(), 1);

    // Nothing is expected to appear, so there is no condition to wait for; the search is run to
    // its end instead.
    finishSearches();
    EXPECT_FALSE(state.left().activeTab()->virtualTitle());
}

TEST_F(TaggedHomeTest, AtTheDeadlineTheTabShowsWhatWasFoundSoFarAndStopsLoading)
{
    // Enough folders that the walk is still going when its time is up.
    for (int index = 0; index < 300; ++index)
        home.folder().file(QStringLiteral("bulk/%1/f.txt").arg(index));
    TabModel* tab = state.left().activeTab();
    state.tags().showTag(QStringLiteral("Red"), 0ms);

    ASSERT_TRUE(spinUntil([&] { return tab->virtualTitle().has_value(); }));
    EXPECT_EQ(tab->virtualTitle(), QStringLiteral("Tag: Red"));
    EXPECT_FALSE(tab->isLoading());
    // How many files turn up in time varies from run to run, so the check is only that each one
    // listed belongs; an empty list passes too.
    const QList<QUrl> all = expected();
    for (const FileItem& item : tab->items())
        EXPECT_TRUE(all.contains(item.url)) << item.url.toString().toStdString();
}

TEST_F(TaggedHomeTest, ASearchCutOffAtTheDeadlineShowsWhatItFoundAndSaysTheListMayBeIncomplete)
{
    if (!inPrivateMounts())
        GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
    // The walk waits in this mount until the deadline has passed.
    HangingFolder hanging(home.folder().folder(QStringLiteral("a-network")));
    if (!hanging.isMounted())
        GTEST_SKIP() << hanging.problem().toStdString();
    TabModel* tab = state.left().activeTab();
    state.tags().showTag(QStringLiteral("Red"), 200ms);
    // Real time passes here, twice the limit of 200 ms. A title by now would mean that the walk
    // never got stuck in the mount.
    QTest::qWait(400);
    EXPECT_FALSE(tab->virtualTitle()) << "the walk did not wait in the mount";
    hanging.answer();

    ASSERT_TRUE(spinUntil([&] { return tab->virtualTitle().has_value(); }));
    EXPECT_EQ(tab->virtualTitle(), QStringLiteral("Tag: Red"));
    for (const FileItem& item : tab->items())
        EXPECT_TRUE(expected().contains(item.url)) << item.url.toString().toStdString();
    ASSERT_TRUE(state.notice());
    EXPECT_TRUE(state.notice()->failed);
    EXPECT_EQ(state.notice()->title, QStringLiteral("Tag: Red"));
    EXPECT_TRUE(state.notice()->text.contains(QStringLiteral("may be incomplete"))) << state.notice()->text.toStdString();
}

TEST_F(TaggedHomeTest, ASearchThatEndsInTimeShowsNoNotice)
{
    TabModel* tab = state.left().activeTab();
    state.tags().showTag(QStringLiteral("Red"));
    ASSERT_TRUE(spinUntil([&] { return tab->virtualTitle().has_value(); }));
    EXPECT_EQ(tab->items().size(), expected().size());
    EXPECT_FALSE(state.notice());
}

TEST_F(LauncherAndTagsTest, ATagNoFileCarriesShowsAnEmptyListing)
{
    // An untagged file gives the walk something to look at. The title is set even when nothing is
    // found, so it still marks the end of the search.
    home.folder().file("plain.txt");
    TabModel* tab = state.left().activeTab();
    state.tags().showTag(QStringLiteral("Gray"));
    ASSERT_TRUE(spinUntil([&] { return tab->virtualTitle().has_value(); }));
    EXPECT_EQ(tab->virtualTitle(), QStringLiteral("Tag: Gray"));
    EXPECT_TRUE(tab->items().isEmpty());
    EXPECT_FALSE(tab->isLoading());
}

TEST_F(LauncherAndTagsTest, AFolderTheUserCannotReadIsPassedOver)
{
    const QString scope = temp.folder(QStringLiteral("scope"));
    tag(temp.file(QStringLiteral("scope/open/a.txt")), QStringLiteral("Red"));
    tag(temp.file(QStringLiteral("scope/closed/b.txt")), QStringLiteral("Red"));
    // The search below runs as another user, who must be able to pass through the folders down to
    // a.txt; otherwise it would find nothing for the wrong reason.
    for (const QString& folder : {temp.path(), scope, temp / QStringLiteral("scope/open")})
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Only the owner may enter, so b.txt stays out of reach although it carries the tag.
    QFile::setPermissions(temp / QStringLiteral("scope/closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const std::optional<QByteArray> found = runAsNobody([&] {
        return QUrl::toStringList(findTaggedFiles(QStringLiteral("Red"), {at(scope)}, CancelFlag())).join(u'\n').toUtf8();
    });
    if (!found)
        GTEST_SKIP() << "privileges cannot be dropped here";
    // A single line: the closed folder adds nothing and does not spoil what the open one gives.
    EXPECT_EQ(*found, at(temp / QStringLiteral("scope/open/a.txt")).toString().toUtf8());
}
