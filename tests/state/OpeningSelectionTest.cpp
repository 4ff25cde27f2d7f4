/*
 * Drives one call, openSelection, with rows of different kinds and checks where each goes: into
 * the active tab or a new one, to the desktop's applications, to the player or to the quick look.
 * The tests lay out real files, show them in a tab with a selection, call openSelection, and let
 * the listings arrive before they read the tabs. Extraction from an archive runs as a job of the
 * shared progress, so those tests wait for it as well. Whether an opening also saved the state is
 * read from a key planted in the defaults.
 */
#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveMembers.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "platform/process/ProcessRunner.h"
#include "state/FolderStateFixture.h"
#include "state/opening/OpeningCommands.h"
#include "state/opening/ViewHandlers.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/ScopedEnvironment.h"
#include "support/WorkspaceRecorder.h"

#include <QDeadlineTimer>
#include <QThread>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// The paths of the URLs, sorted, so a failure names them.
std::vector<std::string> paths(const QSet<QUrl>& urls)
{
    std::vector<std::string> list;
    for (const QUrl& url : urls)
        list.push_back(localPath(url).toStdString());
    // A QSet has no fixed order, so without the sort two equal sets could give unequal lists.
    std::ranges::sort(list);
    return list;
}
// Unlike the overload for sets this one keeps the order it is given, so a caller who compares two
// lists must bring both into the same order first.
std::vector<std::string> paths(const QStringList& texts)
{
    std::vector<std::string> list;
    for (const QString& text : texts)
        list.push_back(text.toStdString());
    return list;
}

// Open, Return and a double-click on a real tab over real folders and
// archives; the desktop's applications are the real xdg-open with a
// recording launcher, the player and the editor are watched through their
// hooks.
class OpeningSelectionTest : public FolderStateTest {
protected:
    OpeningSelectionTest()
    {
        // The editor is watched as the sheet the state shows.
        defaults.set(QStringLiteral("toolsAsTabs"), false);
        // The installed source is shared by the whole process, not owned by the fixture's state.
        // With it a path such as Work/Photos.zip can be listed like a folder; the destructor takes
        // it out again so that later tests don't inherit it.
        FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
    }
    ~OpeningSelectionTest() override { FolderSource::install(nullptr); }

    // Looked up anew on each call, so it follows the active side and its active tab. A test that
    // must recognise a tab after others have opened keeps a pointer to it instead.
    TabModel& tab() { return *state().pane(state().activeSide()).activeTab(); }

    // The assertion leaves only this helper when a tool fails: the test is marked as failed, but
    // the caller carries on with its next step.
    void run(const QString& program, const QStringList& arguments, const QString& folder)
    {
        ProcessRunner::Options options;
        // The tools run inside the source folder, so the archives hold relative names such as
        // beach.jpg and 2024/notes.txt. The archive itself is named by its full path and lands in
        // Work.
        options.directory = temp / folder;
        ASSERT_EQ(ProcessRunner::run(program, arguments, options).status, 0) << program.toStdString();
    }

    // Work/ with a folder, a package, a folder named like an archive, real
    // archives, installers and a compressed single file.
    void makeWork()
    {
        temp.file("Work/Sub/inside.txt", "i");
        temp.file("Work/Viewer.app/Contents/run", "r");
        // Writing a file beneath it makes Backup.zip a real folder, which must be entered even
        // when archives aren't browsed.
        temp.file("Work/Backup.zip/old.txt", "o");
        temp.file("src/beach.jpg", "sand");
        temp.file("src/2024/notes.txt", "n");
        // The content is no archive. The tests that use this member need only its name and a file
        // to extract.
        temp.file("src/inner.zip", "not really");
        // Both archives are packed before gzip runs, because gzip leaves its output in src/2024.
        // In the other order notes.txt.gz would be packed too, and 2024 would no longer hold a
        // single file, which the archive test relies on when it looks at the first row.
        run("/usr/bin/zip", {"-qr", temp / "Work/Photos.zip", "beach.jpg", "2024", "inner.zip"}, "src");
        run("/usr/bin/tar", {"-czf", temp / "Work/Site.tar.gz", "2024"}, "src");
        run("/usr/bin/gzip", {"-k", temp / "src/2024/notes.txt"}, "src");
        // The compressed file appears beside its source, so it is moved to where the tests show
        // it.
        QFile::rename(temp / "src/2024/notes.txt.gz", temp / "Work/notes.txt.gz");
        // One letter of content each, so nothing but the name can tell their kind.
        for (const char* name : {"Tool.dmg", "Setup.pkg", "App.ipa", "Old.arj"})
            temp.file(QStringLiteral("Work/") + name, "x");
    }

    // Lets events run until the shared progress has finished its job.
    void waitForExtraction()
    {
        // The limit turns a job that never ends into a failed assertion below instead of a test
        // that hangs.
        const QDeadlineTimer deadline(20'000);
        while (state().progress().isRunning() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        ASSERT_FALSE(state().progress().isRunning());
        // One more round after the job has ended, so that events posted at its end are handled
        // before the caller looks at the result.
        QCoreApplication::processEvents();
    }

    QSet<QUrl> tabURLs()
    {
        QSet<QUrl> urls;
        for (const TabModel* each : state().pane(state().activeSide()).tabs())
            urls.insert(each->url());
        return urls;
    }

    // Plants a key directly in the store, behind the state's back. A save by the state drops it
    // again, so its absence means that a save has happened since. The mark stays until then, which
    // lets one mark cover several openings in a row.
    void markUnsaved() { defaults.set(QStringLiteral("showAIUsage"), true); }
    bool savedSinceMark() const { return !defaults.contains(QStringLiteral("showAIUsage")); }

    // The member's copy as the member cache hands it out.
    QString cachedCopy(const QString& archive, const QString& inner) const
    {
        // A member is addressed by a path beneath the archive file, the same form a tab uses while
        // it browses the archive.
        return localPath(ArchiveBrowser::materialize(url(archive + u'/' + inner)));
    }
};

TEST_F(OpeningSelectionTest, EachChosenItemIsEnteredOrOpenedByItsKindAndTheSettings)
{
    makeWork();
    // All ten are selected together, so a single call has to sort them by kind.
    const QStringList all{"Sub",      "Viewer.app", "Backup.zip", "Photos.zip", "Site.tar.gz",
                          "Tool.dmg", "Setup.pkg",  "App.ipa",    "notes.txt.gz", "Old.arj"};
    struct Case {
        bool showPackageContents;
        bool browseArchives;
        QStringList entered;  // the first in the active tab, the rest in new tabs
        QStringList opened;
    };
    // The first case is the base: five entered, five opened. Showing package contents moves only
    // Viewer.app to the entered ones. Turning archive browsing off moves Photos.zip, Site.tar.gz
    // and Old.arj to the desktop, while Backup.zip stays entered because it is a folder on disk.
    // Old.arj holds just a letter and still counts as an archive, so its name decides. The
    // installers and notes.txt.gz go to the desktop in all three cases.
    const Case cases[] = {
        {false, true, {"Sub", "Backup.zip", "Photos.zip", "Site.tar.gz", "Old.arj"},
         {"App.ipa", "Setup.pkg", "Tool.dmg", "Viewer.app", "notes.txt.gz"}},
        {true, true, {"Sub", "Viewer.app", "Backup.zip", "Photos.zip", "Site.tar.gz", "Old.arj"},
         {"App.ipa", "Setup.pkg", "Tool.dmg", "notes.txt.gz"}},
        {false, false, {"Sub", "Backup.zip"},
         {"App.ipa", "Old.arj", "Photos.zip", "Setup.pkg", "Site.tar.gz", "Tool.dmg", "Viewer.app", "notes.txt.gz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "packages shown " << c.showPackageContents << ", archives browsed "
                                        << c.browseArchives);
        // A recorder for each case, so what one case opened isn't counted in the next.
        WorkspaceRecorder workspace;
        // A store of its own, so no case starts from the tabs another saved.
        Defaults store{temp / ("defaults-" + QString::number(&c - cases) + ".json")};
        store.set(QStringLiteral("toolsAsTabs"), false);
        AppState opening(clock, store);
        opening.setShowPackageContents(c.showPackageContents);
        opening.setBrowseArchives(c.browseArchives);
        // This tab belongs to the case's own state; the fixture's tab() would give one of a state
        // whose settings aren't under test.
        TabModel& shown = *opening.pane(opening.activeSide()).activeTab();
        show(shown, "Work", all);
        opening.opening().openSelection(std::nullopt, false);
        deliverListings();

        QSet<QUrl> entered;
        for (const QString& name : c.entered)
            entered.insert(url("Work/" + name));
        // The first entered folder replaces Work in the active tab and the others get tabs of
        // their own, so the set of all tab URLs must equal the entered folders, with no tab left
        // on Work.
        QSet<QUrl> tabs;
        for (const TabModel* each : opening.pane(opening.activeSide()).tabs())
            tabs.insert(each->url());
        EXPECT_EQ(paths(tabs), paths(entered));
        QStringList expected;
        for (const QString& name : c.opened)
            expected.append(temp / ("Work/" + name));
        // The list overload of paths doesn't sort. QString compares by code unit, which puts
        // capitals first: Viewer.app comes before notes.txt.gz.
        std::ranges::sort(expected);
        EXPECT_EQ(paths(workspace.openedWith(expected)), paths(expected));
    }
}

TEST_F(OpeningSelectionTest, ThreeFoldersAndTwoFilesEnterOneOpenTwoTabsAndOpenBothFiles)
{
    WorkspaceRecorder workspace;
    temp.folder("Top/A");
    temp.folder("Top/B");
    temp.folder("Top/C");
    temp.file("Top/one.txt", "1");
    temp.file("Top/two.txt", "2");
    show(tab(), "Top", {"A", "B", "C", "one.txt", "two.txt"});
    // Kept to show below that the tab that was open is reused for the first folder and stays in
    // front of the new ones.
    TabModel* first = &tab();
    markUnsaved();
    state().opening().openSelection(std::nullopt, false);
    deliverListings();

    const QList<TabModel*> tabs = state().pane(state().activeSide()).tabs();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs[0], first);
    EXPECT_EQ(tabs[0]->url(), url("Top/A"));
    // Compared as a set, which leaves open which of B and C gets the earlier tab.
    EXPECT_EQ(QSet<QUrl>({tabs[1]->url(), tabs[2]->url()}), QSet<QUrl>({url("Top/B"), url("Top/C")}));
    EXPECT_TRUE(first->selection().isEmpty()) << "a double-click selects no row";
    EXPECT_EQ(workspace.openedWith({temp / "Top/one.txt", temp / "Top/two.txt"}),
              (QStringList{temp / "Top/one.txt", temp / "Top/two.txt"}));
    EXPECT_TRUE(savedSinceMark());
}

TEST_F(OpeningSelectionTest, ReturnSelectsTheFirstRowOfTheFolderItEntersAndGoesUpFromTheParentRow)
{
    temp.file("Top/Sub/a.txt", "a");
    temp.file("Top/Sub/b.txt", "b");
    temp.file("Top/other.txt", "o");
    struct Case {
        const char* chosen;
        // True stands for Return or the Open command, false for a double-click. The flag alone
        // decides whether a row is selected after entering.
        bool fromCommand;
        const char* shown;
        QSet<QUrl> selected;
    };
    const Case cases[] = {
        // Return and Open enter a folder with its first row selected: the
        // parent row leads the list.
        {"Top/Sub", true, "Top/Sub", {url("Top")}},
        {"Top/Sub", false, "Top/Sub", {}},
        // On the parent row they go up and select the folder that was left;
        // a double-click enters the parent like any folder.
        {"Top", true, "Top", {url("Top/Sub")}},
        {"Top", false, "Top", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << (c.fromCommand ? " by Return" : " by double-click"));
        // The start follows from the chosen URL. Top/Sub begins with "Top/", so the tab shows Top
        // and the URL is an ordinary row. Top doesn't, so the tab shows Top/Sub and the same kind
        // of URL is now its parent row.
        show(tab(), QString(c.chosen).startsWith("Top/") ? "Top" : "Top/Sub");
        // The URL is passed in rather than selected in the tab, so a selection found afterwards
        // comes from the opening.
        state().opening().openSelection(QList<QUrl>{url(c.chosen)}, c.fromCommand);
        deliverListings();
        EXPECT_EQ(tab().url(), url(c.shown));
        EXPECT_EQ(paths(tab().selection()), paths(c.selected));
    }
}

TEST_F(OpeningSelectionTest, AParentRowOfATabThatCannotGoUpIsEnteredLikeAFolder)
{
    show(tab(), "Top");
    // A made-up row: a parent link at the root that leads to the root itself, where going up is
    // impossible. The command must then fall back to entering the row's URL.
    FileItem row;
    row.url = fileURL(QStringLiteral("/"));
    row.isDirectory = true;
    row.isParentLink = true;
    tab().navigate(fileURL(QStringLiteral("/")));
    deliverListings();
    ASSERT_FALSE(tab().canGoUp());
    // Set only after the listing has been delivered, which would otherwise replace the row.
    tab().setItems({row});
    state().opening().openSelection(QList<QUrl>{row.url}, true);
    deliverListings();
    EXPECT_EQ(tab().url(), fileURL(QStringLiteral("/")));
    EXPECT_FALSE(tab().isLoading());
}

TEST_F(OpeningSelectionTest, OnePictureGoesToItsApplicationOrElseTheQuickLookNeverToTheEditor)
{
    QList<QUrl> looked;
    state().handlers().setQuickLookHandler([&](const QList<QUrl>& urls) { looked.append(urls); });
    // A properly encoded PNG, where other tests make do with a letter under a picture's name.
    temp.file("Shots/still.png", solidPicture(40, 30, Qt::red, "png"));
    show(tab(), "Shots", {"still.png"});
    {
        // The desktop names no application for pictures (whatever this
        // machine has installed): the quick look shows it.
        ScopedEnvironment bare;
        // This folder is never created, so a search for desktop entries or default applications
        // there finds nothing.
        bare.set("XDG_DATA_DIRS", nativePath(temp / "no-applications"));
        bare.set("XDG_CONFIG_DIRS", nativePath(temp / "no-applications"));
        markUnsaved();
        state().opening().openSelection(std::nullopt, false);
        // The quick look may be called after openSelection has returned, so the test lets events
        // run until it is.
        ASSERT_TRUE(spinUntil([&] { return !looked.isEmpty(); }));
        EXPECT_EQ(looked, QList<QUrl>{url("Shots/still.png")});
        EXPECT_FALSE(state().sheet());
        EXPECT_FALSE(state().editorTarget());
    }

    // With a default application the picture goes to it, as other files do.
    looked.clear();
    // Made after the block above has closed, so the recorder and the emptied search paths are
    // never in force together.
    WorkspaceRecorder workspace;
    state().opening().openSelection(std::nullopt, false);
    EXPECT_EQ(workspace.opened(1), QStringList{temp / "Shots/still.png"});
    EXPECT_TRUE(spinUntil([&] { return savedSinceMark(); }));
    EXPECT_TRUE(looked.isEmpty());
    EXPECT_FALSE(state().sheet());
    EXPECT_FALSE(state().editorTarget());
}

TEST_F(OpeningSelectionTest, OneExrGoesToThePlayerWithoutSaving)
{
    QList<QUrl> played;
    state().handlers().setSequencePlayerHandler([&](const QUrl& url, AppState&) { played.append(url); });
    temp.file("Shots/still.png", "p");
    // These files hold one letter each; the row is taken for an EXR by its name, without a
    // readable picture behind it.
    temp.file("Shots/plate.exr", "e");
    temp.file("Shots/frame.dpx", "d");
    temp.folder("Shots/Sub");

    show(tab(), "Shots", {"plate.exr"});
    markUnsaved();
    tab().setSelection({url("Shots/plate.exr")});
    state().opening().openSelection(std::nullopt, true);
    EXPECT_EQ(played, QList<QUrl>{url("Shots/plate.exr")});
    EXPECT_FALSE(state().sheet());
    // The planted key is still there, so handing the file to the player did not save the state.
    EXPECT_FALSE(savedSinceMark());

    // Without a player nothing opens and nothing is saved.
    state().handlers().setSequencePlayerHandler({});
    tab().setSelection({url("Shots/frame.dpx")});
    state().opening().openSelection(std::nullopt, true);
    // No new mark was planted since the first opening, so this covers both of them: neither the
    // player nor the missing player led to a save.
    EXPECT_FALSE(savedSinceMark());

    // Beside a folder the picture is one file among others: the folder is
    // entered and the picture goes to the desktop, not to the editor.
    WorkspaceRecorder workspace;
    show(tab(), "Shots", {"still.png", "Sub"});
    state().opening().openSelection(std::nullopt, false);
    deliverListings();
    EXPECT_EQ(tab().url(), url("Shots/Sub"));
    EXPECT_FALSE(state().sheet());
    EXPECT_EQ(workspace.openedWith({temp / "Shots/still.png"}), QStringList{temp / "Shots/still.png"});
    // The same mark is gone now, since entering a folder does save. This also shows that the two
    // checks above could have failed.
    EXPECT_TRUE(savedSinceMark());
}

TEST_F(OpeningSelectionTest, ACollapsedSequenceRowGoesToThePlayerAloneAndToTheFileListBesideAFolder)
{
    QList<QUrl> played;
    state().handlers().setSequencePlayerHandler([&](const QUrl& url, AppState&) { played.append(url); });
    // The number is padded to four digits, which gives shot_0001.exr to shot_0004.exr: one name
    // with a running number, as a sequence needs.
    for (int frame = 1; frame <= 4; ++frame)
        temp.file(QStringLiteral("Seq/shot_%1.exr").arg(frame, 4, 10, QChar(u'0')), "f");
    temp.folder("Seq/Sub");
    // Turned on before the folder is shown, so the four frames arrive as one row.
    tab().setCollapseSequences(true);
    show(tab(), "Seq");
    // The URL that stands for a collapsed row isn't assumed here; the row is found by its sequence
    // and its URL is taken from it.
    const auto row = std::ranges::find_if(tab().displayItems(), [](const FileItem& item) { return item.sequence.has_value(); });
    ASSERT_NE(row, tab().displayItems().end());
    const QUrl sequence = row->url;

    state().opening().openSelection(QList<QUrl>{sequence}, false);
    EXPECT_EQ(played, QList<QUrl>{sequence});

    // With a folder the row is one file of the list, and as the only EXR
    // it still reaches the player.
    state().opening().openSelection(QList<QUrl>{sequence, url("Seq/Sub")}, false);
    deliverListings();
    EXPECT_EQ(tab().url(), url("Seq/Sub"));
    // The list has grown by one entry for each opening, so the second call reached the player
    // once, not once per frame.
    EXPECT_EQ(played, (QList<QUrl>{sequence, sequence}));
}

TEST_F(OpeningSelectionTest, NothingChosenDoesNothingAndUnshownURLsOnlySave)
{
    WorkspaceRecorder workspace;
    temp.file("Top/a.txt", "a");
    temp.file("Elsewhere/b.txt", "b");
    show(tab(), "Top");
    markUnsaved();
    // Without a list the tab's selection is used, and show was given no rows to select. The next
    // call passes a list that is empty; both must return before the save.
    state().opening().openSelection(std::nullopt, true);
    state().opening().openSelection(QList<QUrl>{}, true);
    EXPECT_FALSE(savedSinceMark());

    // Both exist on disk but neither is a row of the tab, which shows Top. They are dropped, so
    // nothing is entered or opened, yet a list that wasn't empty still ends in a save.
    state().opening().openSelection(QList<QUrl>{url("Elsewhere/b.txt"), url("Elsewhere")}, true);
    EXPECT_EQ(tab().url(), url("Top"));
    EXPECT_TRUE(savedSinceMark());
    EXPECT_EQ(workspace.openedWith({}), QStringList{});
}

TEST_F(OpeningSelectionTest, InsideABrowsedArchiveFilesAreExtractedBeforeTheyOpen)
{
    makeWork();
    WorkspaceRecorder workspace;
    tab().navigate(url("Work/Photos.zip"));
    deliverListings();
    // The archive must be listed without an error first, or the URLs selected below would name no
    // row and be ignored.
    ASSERT_FALSE(tab().isLoading());
    ASSERT_EQ(tab().errorText(), std::nullopt);

    // An archive inside an archive is a file: it is extracted and opened.
    tab().setSelection({url("Work/Photos.zip/inner.zip")});
    state().opening().openSelection(std::nullopt, true);
    // Read before any events run: the call itself starts the job and sets its title, and the file
    // is opened only once the job has finished.
    EXPECT_EQ(state().progress().title(), "Extracting inner.zip");
    EXPECT_EQ(tab().url(), url("Work/Photos.zip"));
    waitForExtraction();
    const QString inner = cachedCopy("Work/Photos.zip", "inner.zip");
    EXPECT_EQ(workspace.openedWith({inner}), QStringList{inner});

    // The one picture reaches its application as its extracted copy.
    tab().setSelection({url("Work/Photos.zip/beach.jpg")});
    state().opening().openSelection(std::nullopt, false);
    EXPECT_EQ(state().progress().title(), "Extracting beach.jpg");
    waitForExtraction();
    const QString beach = cachedCopy("Work/Photos.zip", "beach.jpg");
    // The desktop is asked for the picture's application first.
    EXPECT_TRUE(spinUntil([&] { return workspace.opened(0).contains(beach); }));
    EXPECT_FALSE(state().sheet());

    // A folder of the archive is entered, with its first row by Return.
    tab().setShowParentLink(false);
    // With the parent row switched off, the first row is a member. The archive's 2024 holds only
    // notes.txt, so that is what Return selects; with the parent row on, it would be the parent.
    state().opening().openSelection(QList<QUrl>{url("Work/Photos.zip/2024")}, true);
    deliverListings();
    EXPECT_EQ(tab().url(), url("Work/Photos.zip/2024"));
    EXPECT_EQ(paths(tab().selection()), paths(QSet<QUrl>{url("Work/Photos.zip/2024/notes.txt")}));
}

TEST_F(OpeningSelectionTest, AFileInATabBehindASavedServerGetsTheServersAnswer)
{
    // An ordinary file on disk. The path beneath it exists nowhere, so the row for it has to be
    // made by hand.
    temp.file("Servers/Office.vlserver", "{}");
    FileItem row;
    row.url = url("Servers/Office.vlserver/report.txt");
    row.name = "report.txt";
    tab().navigate(url("Servers/Office.vlserver"));
    deliverListings();
    // Comes after the listing has been delivered, so that the listing can't replace the row.
    tab().setItems({row});
    state().opening().openSelection(QList<QUrl>{row.url}, false);
    // Fatal on purpose, since the lines below read through the notice.
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Saved servers aren't available yet.");
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_FALSE(state().sheet());
}

TEST_F(OpeningSelectionTest, ATabsPlainFolderIsNoneInsideArchivesServersAndVirtualListings)
{
    makeWork();
    temp.file("Servers/Office.vlserver", "{}");
    // Where plain is true the tab must answer with its own URL, otherwise with nothing.
    // Work/Backup.zip is plain although it is named like an archive, because it is a folder on
    // disk.
    const struct {
        QString folder;
        bool plain;
    } cases[] = {
        {"Work", true},
        {"Work/Backup.zip", true},
        {"Work/Photos.zip", false},
        {"Work/Photos.zip/2024", false},
        {"Servers/Office.vlserver", false},
        {"Servers/Office.vlserver/projects", false},
    };
    for (const auto& c : cases) {
        // No listing is delivered to this tab, so the answer can't rest on rows it has loaded.
        TabModel probe(url(c.folder));
        EXPECT_EQ(probe.plainFolderURL(), c.plain ? std::optional(url(c.folder)) : std::nullopt)
            << c.folder.toStdString();
    }
    TabModel search(url("Work"));
    // The tab was made on Work, a plain folder, but a list of collected URLs belongs to no single
    // folder, so the answer changes to none.
    search.showList("Tag: Red", {url("Work/Sub")});
    EXPECT_EQ(search.plainFolderURL(), std::nullopt);
}

} // namespace
} // namespace tarnwick::test
