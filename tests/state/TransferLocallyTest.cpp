/*
 * Runs local transfers between real folders and archives and checks the files, the tabs'
 * selections, the notice and the archives' members afterwards. Tests of naming and selection run
 * the transferLocally coroutine to its end. Tests with archives call transfer, which returns
 * nothing to wait on, so they let events run until a visible result holds and the progress has
 * stopped. Either way the listings must be delivered before a selection is checked, because a tab
 * can select an arrived item only once it lists it. Answers to name conflicts are scripted in the
 * prompter before the transfer starts.
 */
#include "actions/archives/ArchiveMembers.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "platform/process/ProcessRunner.h"
#include "state/FolderStateFixture.h"
#include "state/transfers/TransferCommands.h"
#include "support/ByteFiles.h"
#include "support/FileContents.h"
#include "support/FolderTree.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <mutex>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

QStringList entries(const QString& folder)
{
    // Hidden entries are included so that a leftover temporary file would show up, and the order
    // is fixed so that lists can be compared.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QSet<QString> selectedNames(const TabModel& tab)
{
    // A set, because a selection has no order.
    QSet<QString> names;
    for (const QUrl& url : tab.selectedURLs())
        names.insert(url.fileName());
    return names;
}

// The local transfer on real folders and archives: what arrives, what is
// selected and told, and what leaves the archives.
class TransferLocallyTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        temp.folder("dst");
        temp.file("zipped/a.txt", "entry a");
        temp.file("zipped/b.txt", "entry b");
        temp.file("zipped/keep.txt", "stays");
        ProcessRunner::Options options;
        // The tools run inside the folder, so the members are called "a.txt" and not
        // "zipped/a.txt". The tests rely on A.zip starting with three members and Photos.7z with
        // one.
        options.directory = temp / "zipped";
        ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-q", temp / "A.zip", "a.txt", "b.txt", "keep.txt"}, options)
                      .status,
                  0);
        ASSERT_EQ(ProcessRunner::run("/usr/bin/bsdtar", {"--format", "7zip", "-cf", temp / "Photos.7z", "a.txt"},
                                     options)
                      .status,
                  0);
        state().setPrompter(&prompter);
    }

    // Runs a whole transfer as the commands start it, and lets events run
    // until `done` holds and nothing is in progress any more.
    void transferAndWait(const QList<QUrl>& sources, bool move, const std::function<bool()>& done)
    {
        state().transfers().transfer(sources, url("dst"), move);
        // Both conditions are needed: progress is also not running before any work has begun, and
        // `done` may hold while the transfer is still busy. A timeout is only an EXPECT, so the
        // checks that follow still show what state was reached.
        EXPECT_TRUE(spinUntil([&] { return done() && !state().progress().isRunning(); }, 30s))
            << "the transfer did not end";
        deliverListings();
    }

    ScriptedPrompter prompter;
};

TEST_F(TransferLocallyTest, KeptBothTellsOneThreeOrFiveRenamesAndTheirNewNamesAreSelected)
{
    struct Case {
        int count;
        QString text;
    };
    // One rename is told with both names, three are all listed, and five are cut after the third
    // new name with an ellipsis.
    const std::vector<Case> cases{
        {1, "“f1.txt” was already there — saved as “f1 2.txt”"},
        {3, "3 names were taken — saved as f1 2.txt, f2 2.txt, f3 2.txt"},
        {5, "5 names were taken — saved as f1 2.txt, f2 2.txt, f3 2.txt…"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder. In a shared one "f1 2.txt" would remain from the case
        // before, and the next free name would be a different one.
        const QString run = QStringLiteral("run%1").arg(c.count);
        QList<QUrl> sources;
        QSet<QString> renamed;
        for (int index = 1; index <= c.count; ++index) {
            const QString name = QStringLiteral("f%1.txt").arg(index);
            temp.file(run + "/dst/" + name, "there first");
            temp.file(run + "/src/" + name, "incoming");
            sources.append(url(run + "/src/" + name));
            renamed.insert(QStringLiteral("f%1 2.txt").arg(index));
        }
        // Two panes show the destination, and both must select the new names.
        show(*state().left().activeTab(), run + "/dst");
        show(*state().right().activeTab(), run + "/dst");
        // A search whose results lie in the destination is not a view of it.
        TabModel* search = state().third().activeTab();
        show(*search, run + "/dst");
        search->showList("Found", {url(run + "/dst/f1.txt")});
        // This selection differs from the renamed files, so any change made to the search tab
        // would be seen.
        search->setSelection({url(run + "/dst/f1.txt")});

        // No conflict setting and no answer is given here: keeping both must come about without a
        // question.
        runTask(state().transfers().transferLocally(sources, url(run + "/dst"), false, false, sources));
        deliverListings();

        ASSERT_TRUE(state().notice()) << c.count;
        EXPECT_EQ(state().notice()->title, "Kept both");
        EXPECT_EQ(state().notice()->text, c.text);
        EXPECT_FALSE(state().notice()->failed);
        EXPECT_EQ(fileBytes(temp / (run + "/dst/f1.txt")), "there first");
        EXPECT_EQ(fileBytes(temp / (run + "/dst/f1 2.txt")), "incoming");
        EXPECT_EQ(selectedNames(*state().left().activeTab()), renamed) << c.count;
        EXPECT_EQ(selectedNames(*state().right().activeTab()), renamed) << c.count;
        EXPECT_EQ(selectedNames(*search), QSet<QString>{"f1.txt"}) << "the search tab was touched";
        // Moving past the six seconds also clears the notice, so the next case cannot pass on the
        // notice of this one.
        advance(7s);
        EXPECT_FALSE(state().notice()) << "the notice stays six seconds";
    }
}

TEST_F(TransferLocallyTest, ATabStillListingSelectsEveryArrivedItemOnceItsListingComes)
{
    // One name is new, the other replaces an item the tab lists already: the
    // listed one must not end the wait for the other.
    temp.file("dst/old.txt", "old");
    temp.file("src/old.txt", "newer");
    temp.file("src/new.txt", "new");
    TabModel& tab = *state().left().activeTab();
    show(tab, "dst");
    state().setNameConflicts(NameConflicts::ask);
    // One answer is enough, because only old.txt meets a file of its name.
    prompter.conflictAnswers.push_back({ConflictChoice::replace, false});
    const QList<QUrl> sources{url("src/old.txt"), url("src/new.txt")};

    runTask(state().transfers().transferLocally(sources, url("dst"), false, false, sources));
    // The tab learns of new.txt only here. Until then it lists old.txt alone, though both files
    // are already in the folder.
    deliverListings();

    EXPECT_EQ(fileBytes(temp / "dst/old.txt"), "newer");
    EXPECT_EQ(selectedNames(tab), (QSet<QString>{"old.txt", "new.txt"}));
    // A name still pending would mean that the tab goes on waiting for an item that has already
    // come.
    EXPECT_FALSE(tab.pendingSelectionNames());
    EXPECT_FALSE(state().notice()) << "nothing was kept under a new name";
}

TEST_F(TransferLocallyTest, AnItemWhoseNameIsNotUtf8IsKeptBothAndSelectedUnderItsNewName)
{
    // The names are given as raw bytes, so that a byte that is not valid UTF-8 reaches the disk
    // unchanged.
    const ByteFiles files(temp.folder("bytes"));
    files.makeFolder("src");
    files.makeFolder("dst");
    files.write(QByteArray("src/") + kLatin1Name, "incoming");
    files.write(QByteArray("dst/") + kLatin1Name, "there first");
    TabModel& tab = *state().left().activeTab();
    tab.navigate(files.at("dst"));
    deliverListings();
    const QList<QUrl> sources{files.at(QByteArray("src/") + kLatin1Name)};

    runTask(state().transfers().transferLocally(sources, files.at("dst"), true, false, sources));
    deliverListings();

    // The byte 0xE9 would begin a three-byte sequence in UTF-8, so with a space after it the name
    // is invalid. In the literal the space also ends the hex escape, which would otherwise take in
    // a following hex digit.
    EXPECT_EQ(files.bytes("dst/caf\xe9 2.txt"), "incoming");
    EXPECT_EQ(files.bytes(QByteArray("dst/") + kLatin1Name), "there first");
    // This run is a move, so the source must be gone even though the item arrived under another
    // name.
    EXPECT_FALSE(files.there(QByteArray("src/") + kLatin1Name));
    EXPECT_EQ(tab.selectedURLs(), QSet<QUrl>{files.at("dst/caf\xe9 2.txt")});
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Kept both");
}

TEST_F(TransferLocallyTest, MovedZipEntriesLeaveTheArchiveOnlyWhenTheirCopiesArrived)
{
    // b.txt meets another file of its name and is skipped, so it never
    // arrives and must stay in the archive.
    temp.file("dst/b.txt", "someone else's b");
    state().setNameConflicts(NameConflicts::ask);
    prompter.conflictAnswers.push_back({ConflictChoice::skip, false});

    // Three members less a.txt leaves two. An archive that cannot be read at that moment counts as
    // empty, which is not two, so the wait goes on. Waiting for the copy in "dst" would not do, as
    // the archive could still be unchanged then.
    transferAndWait({url("A.zip/a.txt"), url("A.zip/b.txt")}, true,
                    [&] { return readableArchiveMembers(temp / "A.zip").value_or(QStringList()).size() == 2; });

    EXPECT_EQ(archiveMembers(temp / "A.zip"), (QStringList{"b.txt", "keep.txt"}));
    EXPECT_EQ(fileBytes(temp / "dst/a.txt"), "entry a");
    EXPECT_EQ(fileBytes(temp / "dst/b.txt"), "someone else's b");
    EXPECT_FALSE(state().notice()) << state().notice()->title.toStdString() << ": "
                                   << state().notice()->text.toStdString();
    // Only b.txt had a rival, so a question about a.txt would be one too many.
    EXPECT_EQ(prompter.conflicts.size(), 1u);
}

// Opening one file of a folder extracts that file alone; a copy or move of
// the folder afterwards must still take all of it, and a move may take the
// folder out of the archive only when all of it arrived.
TEST_F(TransferLocallyTest, AFolderOneOfWhoseFilesWasOpenedArrivesWholeBeforeItLeavesTheArchive)
{
    temp.file("packed/docs/a.txt", "a");
    temp.file("packed/docs/b.txt", "bb");
    temp.file("packed/docs/sub/c.txt", "ccc");
    temp.file("packed/keep.txt", "stays");
    ProcessRunner::Options options;
    options.directory = temp / "packed";
    ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "Docs.zip", "docs", "keep.txt"}, options).status, 0);
    // The form that tree() gives: files as name=content and folders with a closing slash. Contents
    // of different lengths make a mixed-up file visible.
    const QStringList whole{"a.txt=a", "b.txt=bb", "sub/", "sub/c.txt=ccc"};
    // Read before anything is transferred; it serves as the reference for the copy and as the sign
    // of change for the move.
    const QStringList packed = archiveMembers(temp / "Docs.zip");
    // Extracts this one file ahead of the transfers, which sets up the half-extracted folder this
    // test is about.
    ASSERT_EQ(fileBytes(localPath(ArchiveBrowser::materialize(url("Docs.zip/docs/a.txt")))), "a");

    // The folder may exist before it is full, so it is the progress check in transferAndWait that
    // makes it right to compare the tree afterwards.
    transferAndWait({url("Docs.zip/docs")}, false, [&] { return QFile::exists(temp / "dst/docs"); });
    EXPECT_EQ(tree(temp / "dst/docs"), whole) << "the copy";
    EXPECT_EQ(archiveMembers(temp / "Docs.zip"), packed);

    temp.folder("dst/moved");
    // Started directly, because transferAndWait always goes to "dst", where the copy already holds
    // the name "docs".
    state().transfers().transfer({url("Docs.zip/docs")}, url("dst/moved"), true);
    EXPECT_TRUE(spinUntil(
        [&] {
            // An archive that cannot be read counts as unchanged, so a moment in the middle of
            // rewriting does not end the wait.
            return readableArchiveMembers(temp / "Docs.zip").value_or(packed) != packed
                && !state().progress().isRunning();
        },
        30s))
        << "the folder did not leave the archive";
    deliverListings();
    EXPECT_EQ(tree(temp / "dst/moved/docs"), whole) << "the move";
    // The folder's own entry must go as well, not just the files in it.
    EXPECT_EQ(archiveMembers(temp / "Docs.zip"), QStringList{"keep.txt"});
}

TEST_F(TransferLocallyTest, EntriesMovedOutOfASevenZipArchiveAreCopiedAndStay)
{
    // Compared byte for byte later, so even a rewrite that kept the same members would fail the
    // test.
    const QByteArray archive = fileBytes(temp / "Photos.7z");

    transferAndWait({url("Photos.7z/a.txt")}, true, [&] { return QFile::exists(temp / "dst/a.txt"); });

    EXPECT_EQ(fileBytes(temp / "dst/a.txt"), "entry a");
    EXPECT_EQ(fileBytes(temp / "Photos.7z"), archive);
}

TEST_F(TransferLocallyTest, AMoveOfPlainFilesAndEntriesMovesTheFilesAndTakesTheEntriesOut)
{
    temp.file("src/plain.txt", "plain");
    temp.folder("src/folder/inner");

    // The entry leaving the archive is the awaited sign; the plain file and the folder are covered
    // by waiting for the progress to stop.
    transferAndWait({url("src/plain.txt"), url("A.zip/a.txt"), url("src/folder")}, true,
                    [&] { return readableArchiveMembers(temp / "A.zip").value_or(QStringList()).size() == 2; });

    // An exact list, so nothing besides the three sources may have been left in the destination.
    EXPECT_EQ(entries(temp / "dst"), (QStringList{"a.txt", "folder", "plain.txt"}));
    EXPECT_FALSE(QFile::exists(temp / "src/plain.txt")) << "the plain file was copied, not moved";
    EXPECT_FALSE(QFile::exists(temp / "src/folder"));
    EXPECT_EQ(archiveMembers(temp / "A.zip"), (QStringList{"b.txt", "keep.txt"}));
}

TEST_F(TransferLocallyTest, ACopyFromAnArchiveLeavesTheArchiveAndTheFilesWhereTheyAre)
{
    temp.file("src/plain.txt", "plain");

    transferAndWait({url("src/plain.txt"), url("A.zip/a.txt")}, false,
                    [&] { return QFile::exists(temp / "dst/a.txt") && QFile::exists(temp / "dst/plain.txt"); });

    EXPECT_TRUE(QFile::exists(temp / "src/plain.txt"));
    EXPECT_EQ(archiveMembers(temp / "A.zip").size(), 3);
}

TEST_F(TransferLocallyTest, ATransferIntoAnArchiveOrOfNothingDoesNothing)
{
    temp.file("src/plain.txt", "plain");
    const QByteArray archive = fileBytes(temp / "A.zip");
    // Compared afterwards instead of asking whether progress is running, which would miss work
    // that had already ended.
    const qint64 generation = state().progress().generation();
    state().transfers().transfer({url("src/plain.txt")}, url("A.zip"), true);
    // The archive itself and a path inside it are both refused as destinations, tried once as a
    // move and once as a copy. The third call has a proper destination but no sources.
    state().transfers().transfer({url("src/plain.txt")}, url("A.zip/sub"), false);
    state().transfers().transfer({}, url("dst"), true);
    deliverListings();
    EXPECT_EQ(state().progress().generation(), generation) << "some work was started";
    EXPECT_TRUE(QFile::exists(temp / "src/plain.txt"));
    EXPECT_EQ(fileBytes(temp / "A.zip"), archive);
    EXPECT_TRUE(entries(temp / "dst").isEmpty());
}

} // namespace
} // namespace tarnwick::test
