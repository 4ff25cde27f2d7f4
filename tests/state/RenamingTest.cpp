/*
 * Drives renaming through the state's commands on real folders and checks the names on disk, the
 * tab's inline editor, the notice, the renames kept for undo, the journal and the beeps. An inline
 * rename goes through beginRename, setRenameDraft and commitRename; a batch goes to
 * applyBatchRename with a rule and is taken back by undoLastRename or the notice's action.
 * Listings and journal entries arrive with later events, so the tests call deliverListings() or
 * recorded() before they rely on them. A second fixture mounts a FAT volume for names that differ
 * only in letter case.
 */
#include "actions/archives/ArchiveBrowser.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "files/rename/RenameFaults.h"
#include "files/rename/RenameRule.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/sound/SystemBeep.h"
#include "state/FolderStateFixture.h"
#include "state/opening/OpeningCommands.h"
#include "state/rename/RenameCommands.h"
#include "support/ByteFiles.h"
#include "support/PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/mount.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

// Return, the inline editor, the batch rename and its undo on a real tab
// over real folders; the journal is one of the test's own.
class RenamingTest : public FolderStateTest {
protected:
    // The set-up sits in the constructor because CaseFoldingRenameTest overrides SetUp without
    // calling a base version, yet needs the same setting and beep counter.
    RenamingTest()
    {
        // The batch sheet is watched as the sheet the state shows.
        defaults.set(QStringLiteral("toolsAsTabs"), false);
        beepSound = [this] { ++beeps; };
    }
    // The beep hook lives outside the fixture and its lambda holds this, so it must be cleared
    // before the fixture is gone.
    ~RenamingTest() override { beepSound = nullptr; }

    // The state, recording into the test's own journal.
    AppState& journaled()
    {
        // Set on each call, so a test that reaches the state through this helper or tab() cannot
        // write to another journal.
        state().setJournal(journal);
        return state();
    }

    // Looked up anew on each call, so the result follows a change of active side or tab. The
    // active pane must have a tab, as the pointer is dereferenced unchecked.
    TabModel& tab() { return *journaled().pane(journaled().activeSide()).activeTab(); }

    // Entries reach the journal as posted events. Only events addressed to the journal are
    // delivered here, so a pending listing stays pending; reading journal.entries() directly shows
    // the state before delivery.
    const QList<JournalEntry>& recorded()
    {
        QCoreApplication::sendPostedEvents(&journal);
        return journal.entries();
    }

    // Hidden and system entries are included so that a leftover staging name such as ".mc-rn-…" or
    // a dangling link breaks an exact comparison. The result is sorted by name, which the expected
    // lists rely on.
    QStringList names(const QString& folder) const
    {
        return QDir(temp / folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                                            QDir::Name);
    }

    // Title and text are joined as "title | text"; "none" stands for no notice, so one comparison
    // covers both cases.
    QString noticeText()
    {
        const std::optional<AppNotice>& notice = state().notice();
        return notice ? notice->title + " | " + notice->text : QStringLiteral("none");
    }

    QList<FileItem> items(const QStringList& paths) const
    {
        QList<FileItem> list;
        for (const QString& path : paths)
            list.append(FileItem(url(path)));
        return list;
    }

    // Must be declared before the journal, whose path is built from it; members are destroyed in
    // reverse, so the folder also outlives the journal.
    TempFolder journalFolder;
    OperationJournal journal{journalFolder / "journal.json"};
    int beeps = 0;
};

// Only the prefix differs from a default rule: prefixed("x ") turns "a.txt" into "x a.txt".
RenameRule prefixed(const QString& prefix)
{
    RenameRule rule;
    rule.prefix = prefix;
    return rule;
}

} // namespace

TEST_F(RenamingTest, ReturnEntersFoldersAndGoesUpOnTheParentRowWhileRenameEditsOneAndSendsSeveralToTheSheet)
{
    temp.file("Work/Sub/inside.txt");
    temp.file("Work/a.txt");
    temp.file("Work/b.txt");
    show(tab(), "Work");

    journaled().opening().openSelection(QList<QUrl>{url("Work/Sub")}, true);
    deliverListings();
    EXPECT_EQ(tab().url(), url("Work/Sub"));
    // The parent row is found by its flag, since its place in the list and its displayed name are
    // not what is tested here.
    const auto parent = std::ranges::find_if(tab().displayItems(), &FileItem::isParentLink);
    ASSERT_NE(parent, tab().displayItems().end());
    journaled().opening().openSelection(QList<QUrl>{parent->url}, true);
    deliverListings();
    EXPECT_EQ(tab().url(), url("Work"));
    EXPECT_FALSE(tab().renaming());

    journaled().renaming().beginRename(QList<QUrl>{url("Work/a.txt")});
    EXPECT_EQ(tab().renaming(), url("Work/a.txt"));
    EXPECT_EQ(tab().renameDraft(), "a.txt");
    EXPECT_EQ(tab().selection(), QSet<QUrl>{url("Work/a.txt")});
    EXPECT_FALSE(journaled().sheet());
    // Closes the inline editor, so that the later check for no renaming speaks of the two-item
    // call alone.
    tab().setRenaming(std::nullopt);

    // The number of URLs decides: one opened the editor above, two open the sheet. The sheet
    // appears as such because the fixture turned toolsAsTabs off.
    journaled().renaming().beginRename(QList<QUrl>{url("Work/a.txt"), url("Work/b.txt")});
    EXPECT_EQ(journaled().sheet(), SheetKind(SheetKind::batchRename));
    EXPECT_EQ(tab().selection(), (QSet<QUrl>{url("Work/a.txt"), url("Work/b.txt")}));
    EXPECT_FALSE(tab().renaming());
    EXPECT_EQ(beeps, 0);
}

TEST_F(RenamingTest, InsideAnArchiveReturnOpensAndRenameBeeps)
{
    temp.file("src/beach.jpg", "sand");
    ProcessRunner::Options options;
    options.directory = temp / "src";
    ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-q", temp / "Photos.zip", "beach.jpg"}, options).status, 0);
    // The source is installed for the whole process and lets a tab list an archive like a folder;
    // the end of the test has to take it back.
    FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
    tab().navigate(url("Photos.zip"));
    deliverListings();
    ASSERT_EQ(tab().errorText(), std::nullopt);

    tab().setSelection({url("Photos.zip/beach.jpg")});
    // Without an argument the tab's selection is what would be renamed, hence the setSelection
    // before it.
    journaled().renaming().beginRename();
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(tab().renaming());

    journaled().opening().openSelection(QList<QUrl>{url("Photos.zip/beach.jpg")}, true);
    // Read straight after the call, with no events processed between, so the extraction must
    // already be announced when openSelection returns.
    EXPECT_EQ(journaled().progress().title(), "Extracting beach.jpg");
    EXPECT_FALSE(tab().renaming());
    EXPECT_EQ(beeps, 1);
    // Waits for the extraction to end, as it still works on files in the temporary folder and must
    // not run on into the teardown.
    while (journaled().progress().isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    FolderSource::install(nullptr);
}

TEST_F(RenamingTest, NothingToRenameBeeps)
{
    show(tab(), "Empty");
    // Two ways to have nothing: no selection in an empty folder, then an explicit empty list. Each
    // costs one beep.
    journaled().renaming().beginRename();
    EXPECT_EQ(beeps, 1);
    journaled().renaming().beginRename(QList<QUrl>{});
    EXPECT_EQ(beeps, 2);
    EXPECT_FALSE(journaled().sheet());
}

TEST_F(RenamingTest, ACommitWithAProblemBeepsAndSaysSoAndChangesNothingElse)
{
    struct Case {
        QString draft;
        QString text;
    };
    // Outer white space is dropped before the checks: " \n" becomes empty and " b.txt " meets the
    // existing "b.txt". A slash, a colon and a NUL are refused inside the name, and ".." gets the
    // same answer as an empty name.
    const QList<Case> cases{
        {"a/b.txt", "Rename | A name can't contain “/” or “:”."},
        {"a:b.txt", "Rename | A name can't contain “/” or “:”."},
        {" \n", "Rename | The name can't be empty."},
        {"..", "Rename | The name can't be empty."},
        {" b.txt ", "Rename | “b.txt” is already taken in this folder."},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.txt"),
         "Rename | The name can't be used: it holds a NUL character."},
    };
    temp.file("Work/a.txt", "a");
    temp.file("Work/b.txt", "b");
    show(tab(), "Work");
    // A made-up earlier rename. It must still be there after each refused commit, so that a typing
    // mistake does not cost the user the undo.
    const QList<RenameRecord> earlier{{url("x"), url("y")}};
    journaled().setLastRename(earlier);
    int expectedBeeps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draft.toStdString());
        // Each case opens the editor again, because a refused commit closes it and clears the
        // draft.
        journaled().renaming().beginRename(QList<QUrl>{url("Work/a.txt")});
        tab().setRenameDraft(c.draft);
        journaled().renaming().commitRename(tab());
        // The count grows by exactly one per case, so a missing beep and a double beep both fail.
        EXPECT_EQ(beeps, ++expectedBeeps);
        EXPECT_EQ(noticeText(), c.text);
        EXPECT_TRUE(journaled().notice()->failed);
        EXPECT_FALSE(tab().renaming());
        EXPECT_EQ(tab().renameDraft(), "");
        EXPECT_EQ(names("Work"), (QStringList{"a.txt", "b.txt"}));
        EXPECT_EQ(journaled().lastRename(), earlier);
        EXPECT_TRUE(recorded().isEmpty());
    }
}

TEST_F(RenamingTest, AnUnchangedNameChangesNothingEvenWhenItIsNotUtf8)
{
    temp.file("Work/a.txt", "a");
    // Writes names as raw bytes, which a QString path could not do for a name that is not UTF-8.
    ByteFiles bytes(temp / "Work/Old");
    bytes.makeFolder("");
    bytes.write(kLatin1Name, "latin");
    show(tab(), "Work");

    journaled().renaming().beginRename(QList<QUrl>{url("Work/a.txt")});
    // Trimmed, this draft is "a.txt" again, so it counts as unchanged and not as a name already
    // taken.
    tab().setRenameDraft("  a.txt\t");
    journaled().renaming().commitRename(tab());

    tab().navigate(url("Work/Old"));
    deliverListings();
    journaled().renaming().beginRename(QList<QUrl>{bytes.at(kLatin1Name)});
    ASSERT_EQ(tab().renaming(), bytes.at(kLatin1Name));
    // The draft is left as beginRename filled it. Writing that text back as a name could change
    // the bytes on disk, so the commit has to leave the file alone.
    journaled().renaming().commitRename(tab());

    EXPECT_TRUE(bytes.there(kLatin1Name));
    // One name in the folder, together with the check for the old bytes, rules out a second copy
    // under a re-encoded name.
    EXPECT_EQ(directoryContents(temp / "Work/Old").names.size(), 1);
    EXPECT_EQ(noticeText(), "none");
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(journaled().lastRename().isEmpty());
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_EQ(names("Work"), (QStringList{"Old", "a.txt"}));
}

// Trimming the untouched draft " draft.txt" would give "draft.txt", a different name. The commit
// must therefore see that nothing was typed before it trims, or a plain Return would rename the
// file.
TEST_F(RenamingTest, ReturnOnAnUntouchedNameWithOuterSpacesLeavesItAndJournalsNothing)
{
    temp.file("Work/ draft.txt", "a");
    show(tab(), "Work");
    journaled().renaming().beginRename(QList<QUrl>{url("Work/ draft.txt")});
    ASSERT_EQ(tab().renameDraft(), " draft.txt");
    journaled().renaming().commitRename(tab());
    QCoreApplication::processEvents();

    EXPECT_EQ(names("Work"), QStringList{" draft.txt"});
    EXPECT_TRUE(journaled().lastRename().isEmpty());
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(RenamingTest, ACommittedNameIsJournaledAfterTheEventKeptForUndoAndSelected)
{
    temp.file("Work/a.txt", "a");
    temp.file("Work/b.txt", "b");
    // Starts with b.txt selected, so that the selection of c.txt at the end can only come from the
    // rename.
    show(tab(), "Work", {"b.txt"});

    journaled().renaming().beginRename(QList<QUrl>{url("Work/a.txt")});
    tab().setRenameDraft("c.txt");
    journaled().renaming().commitRename(tab());

    EXPECT_EQ(names("Work"), (QStringList{"b.txt", "c.txt"}));
    EXPECT_EQ(journaled().lastRename(), (QList<RenameRecord>{{url("Work/a.txt"), url("Work/c.txt")}}));
    // Reads the entries without recorded(), which would deliver the posted event and hide the
    // delay being tested.
    EXPECT_TRUE(journal.entries().isEmpty()) << "journaled only after the current event";
    ASSERT_EQ(recorded().size(), 1);
    EXPECT_EQ(recorded().first().kind, JournalEntry::Kind::rename);
    EXPECT_EQ(recorded().first().items,
              (QList<JournalEntry::Item>{{.from = temp / "Work/a.txt", .to = temp / "Work/c.txt"}}));
    // The new name can be selected only once the folder has been listed again.
    deliverListings();
    EXPECT_FALSE(tab().isLoading());
    EXPECT_EQ(tab().selection(), QSet<QUrl>{url("Work/c.txt")});
    EXPECT_EQ(beeps, 0);
}

TEST_F(RenamingTest, BatchNoticesCountTheItemsAndTheirFoldersAndOfferUndo)
{
    temp.file("One/a.txt");
    temp.file("One/b.txt");
    temp.file("One/c.txt");
    temp.file("Two/d.txt");

    journaled().renaming().applyBatchRename(items({"One/a.txt", "One/b.txt", "One/c.txt"}), prefixed("x "));
    // With one folder involved the notice names it; the next batch, spread over two, gives their
    // number instead.
    EXPECT_EQ(noticeText(), "Renamed 3 items | One");
    EXPECT_FALSE(journaled().notice()->failed);
    ASSERT_TRUE(journaled().notice()->action);
    EXPECT_EQ(journaled().notice()->action->title, "Undo");
    EXPECT_EQ(journaled().lastRename().size(), 3);
    // Three renamed items make a single journal entry: one per batch, not one per item.
    EXPECT_EQ(recorded().size(), 1);

    // Works on the results of the first batch, so the prefixes stack up to "y x a.txt" and the
    // undo below can be seen to go back one batch only.
    journaled().renaming().applyBatchRename(items({"One/x a.txt", "One/x b.txt", "One/x c.txt", "Two/d.txt"}),
                                            prefixed("y "));
    EXPECT_EQ(noticeText(), "Renamed 4 items | in 2 folders");
    EXPECT_EQ(names("One"), (QStringList{"y x a.txt", "y x b.txt", "y x c.txt"}));
    EXPECT_EQ(names("Two"), QStringList{"y d.txt"});

    // The notice's button gives the last batch its names back.
    journaled().notice()->action->run();
    EXPECT_EQ(noticeText(), "Rename undone | 4 items got the old name back");
    EXPECT_EQ(names("One"), (QStringList{"x a.txt", "x b.txt", "x c.txt"}));
    EXPECT_EQ(names("Two"), QStringList{"d.txt"});
    EXPECT_TRUE(journaled().lastRename().isEmpty());
    // The two entries are those of the two batches.
    EXPECT_EQ(recorded().size(), 2) << "the undo is not journaled";
    EXPECT_EQ(beeps, 0);
}

TEST_F(RenamingTest, ABatchThatChangesNoNameDropsTheUndoAndSaysNothing)
{
    temp.file("One/a.txt");
    // A made-up earlier rename that the batch must clear. A refused inline commit keeps it,
    // whereas a batch drops it even when an empty rule changes no name.
    journaled().setLastRename({{url("x"), url("y")}});
    journaled().renaming().applyBatchRename(items({"One/a.txt"}), RenameRule{});
    EXPECT_TRUE(journaled().lastRename().isEmpty());
    EXPECT_EQ(noticeText(), "none");
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(RenamingTest, UndoCountsWhatMovedSinceAndASecondUndoBeeps)
{
    temp.file("One/a.txt");
    temp.file("One/b.txt");
    temp.file("One/c.txt");
    journaled().renaming().applyBatchRename(items({"One/a.txt", "One/b.txt", "One/c.txt"}), prefixed("x "));
    temp.folder("Elsewhere");
    // Moves one of the three behind the state's back, so the undo finds two items under their new
    // names and counts the third as moved.
    ASSERT_TRUE(QFile::rename(temp / "One/x b.txt", temp / "Elsewhere/x b.txt"));

    journaled().renaming().undoLastRename();
    EXPECT_EQ(noticeText(), "Rename undone | 2 items got the old name back · 1 were moved or renamed since");
    EXPECT_FALSE(journaled().notice()->failed);
    EXPECT_FALSE(journaled().notice()->action);
    EXPECT_EQ(names("One"), (QStringList{"a.txt", "c.txt"}));
    EXPECT_EQ(beeps, 0);

    // The first undo used up the kept renames, so this one has nothing to take back; it beeps and
    // leaves the disk alone.
    journaled().renaming().undoLastRename();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(names("One"), (QStringList{"a.txt", "c.txt"}));
}

TEST_F(RenamingTest, AnItemLeftUnderItsHiddenNameIsNamedInAFailedNotice)
{
    temp.file("One/a.txt", "a");
    temp.file("One/b.txt", "b");
    // "b.txt", once staged, can move neither on nor back.
    RenameFaults faults([](const QString& path) {
        // The callback returns an errno to make a step fail, or 0 to let it through. Paths whose
        // last component is not a staging name pass, so both files can still be staged.
        if (!path.section(u'/', -1).startsWith(".mc-rn-"))
            return 0;
        // A staging name does not tell which file it hides, so the contents decide: only the file
        // holding "b" gets EIO.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "b" ? EIO : 0;
    });

    journaled().renaming().applyBatchRename(items({"One/a.txt", "One/b.txt"}), prefixed("x "));

    QStringList left = names("One");
    ASSERT_EQ(left.size(), 2);
    // The seven characters of ".mc-rn-" and eight more. The dot sorts before "x", so the hidden
    // name comes first in the list.
    EXPECT_EQ(left.first().size(), 15);
    EXPECT_TRUE(left.first().startsWith(".mc-rn-"));
    ASSERT_TRUE(journaled().notice());
    EXPECT_TRUE(journaled().notice()->failed);
    EXPECT_EQ(journaled().notice()->title, "Rename");
    EXPECT_TRUE(journaled().notice()->text.contains("“" + left.first() + "”")) << noticeText().toStdString();
    EXPECT_TRUE(journaled().notice()->text.contains("“" + temp / "One" + "”")) << noticeText().toStdString();
    EXPECT_EQ(left.last(), "x a.txt");
    ASSERT_TRUE(journaled().notice()->action) << "what was renamed can still be undone";
    // Only the finished pair is kept; b.txt never got its new name, so an undo has nothing to give
    // back for it.
    EXPECT_EQ(journaled().lastRename(), (QList<RenameRecord>{{url("One/a.txt"), url("One/x a.txt")}}));
}

TEST_F(RenamingTest, ABatchOfAFolderAndAFileInItRenamesBothAndItsUndoGivesBothBack)
{
    temp.file("Trip/a.jpg", "a");

    // Renaming Trip first would make the path Trip/a.jpg stale, so both changes succeed only if
    // the batch allows for one item lying inside another. The two folders in the notice are the
    // parents: Trip for the file, the temporary folder for Trip.
    journaled().renaming().applyBatchRename(items({"Trip/a.jpg", "Trip"}), prefixed("x-"));

    EXPECT_EQ(noticeText(), "Renamed 2 items | in 2 folders");
    EXPECT_FALSE(journaled().notice()->failed);
    EXPECT_EQ(names("x-Trip"), QStringList{"x-a.jpg"});
    EXPECT_FALSE(QFile::exists(temp / "Trip"));

    // The same nesting in reverse: the file now lies at x-Trip/x-a.jpg, and both names have to
    // come back.
    journaled().renaming().undoLastRename();

    EXPECT_EQ(noticeText(), "Rename undone | 2 items got the old name back");
    EXPECT_EQ(names("Trip"), QStringList{"a.jpg"});
    EXPECT_FALSE(QFile::exists(temp / "x-Trip"));
    EXPECT_EQ(beeps, 0);
}

TEST_F(RenamingTest, ABatchNameThatCannotBeUsedLeavesTheItemAndIsNamedInAFailedNotice)
{
    const QString nul(QChar(u'\0'));
    RenameRule nulFirst;
    // "^" matches the empty start of the name, so the replacement is put in front and nothing is
    // taken away. The C++ literal holds a backslash and "u0000", not a NUL; the rule turns it into
    // one.
    nulFirst.findText = "^";
    nulFirst.replaceText = "\\u0000";
    nulFirst.useRegex = true;
    RenameRule tooLong;
    // "a.txt" has 5 bytes and the suffix adds 252, which makes 257, two more than the 255 allowed.
    tooLong.suffix = QString(252, u'x');
    struct Case {
        const char* what;
        RenameRule rule;
        QString reason;
    };
    const QList<Case> cases{
        // The disk would read the new name only up to the NUL: the folder
        // itself, then "x".
        {"a NUL the regular expression puts first", nulFirst, "it holds a NUL character"},
        {"a NUL in the prefix", prefixed("x" + nul), "it holds a NUL character"},
        {"a name longer than the disk keeps", tooLong, "it is longer than the 255 bytes a disk keeps of a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh folder, so a wrong rename in one cannot spoil the next.
        QDir(temp / "One").removeRecursively();
        temp.file("One/a.txt", "a");
        temp.file("One/b.txt", "b");
        journaled().setLastRename({{url("x"), url("y")}});

        journaled().renaming().applyBatchRename(items({"One/a.txt", "One/b.txt"}), c.rule);

        EXPECT_EQ(names("One"), (QStringList{"a.txt", "b.txt"}));
        // Each refused item gets its own line with the reason, in the order given.
        EXPECT_EQ(noticeText(), "Rename | “a.txt” keeps its name: the new name can't be used (" + c.reason
                                    + ").\n“b.txt” keeps its name: the new name can't be used (" + c.reason + ").");
        EXPECT_TRUE(journaled().notice()->failed);
        EXPECT_FALSE(journaled().notice()->action);
        EXPECT_TRUE(journaled().lastRename().isEmpty());
    }
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(RenamingTest, OnASavedServerOneItemRenamesInlineThroughTheServerAndSeveralBeep)
{
    // An ordinary file with the server suffix is enough for the tab to treat the paths below it as
    // lying on a server.
    temp.file("Servers/Office.vlserver", "{}");
    FileItem first;
    first.url = url("Servers/Office.vlserver/a.txt");
    first.name = "a.txt";
    FileItem second = first;
    second.url = url("Servers/Office.vlserver/b.txt");
    second.name = "b.txt";
    tab().navigate(url("Servers/Office.vlserver"));
    deliverListings();
    // Filled by hand, as no server answers here, and only after the listings were delivered, so
    // that a late result cannot replace the rows.
    tab().setItems({first, second});

    journaled().renaming().beginRename(QList<QUrl>{first.url, second.url});
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(journaled().sheet());

    journaled().renaming().beginRename(QList<QUrl>{first.url});
    EXPECT_EQ(tab().renaming(), first.url);
    tab().setRenameDraft("c.txt");
    journaled().renaming().commitRename(tab());
    // The built-in server actions answer that servers are not available.
    ASSERT_TRUE(journaled().notice());
    EXPECT_EQ(journaled().notice()->title, "Saved servers aren't available yet.");
    // Still the one beep from the attempt with two items: the refused server rename shows a notice
    // but does not beep.
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(journaled().lastRename().isEmpty());
    EXPECT_TRUE(recorded().isEmpty());
}

namespace {

// A FAT image on a loop device: a volume that folds letter case. The core
// test program runs in a mount namespace of its own, so nothing reaches
// the machine.
class CaseFoldingRenameTest : public RenamingTest {
protected:
    void SetUp() override
    {
        // What the machine cannot offer skips the test; only failures of plain file operations
        // count as errors.
        if (!inPrivateMounts())
            GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
        ASSERT_TRUE(place.isValid());
        const QString image = temp / "fat.img";
        QFile disk(image);
        // 8 << 20 is 8388608 bytes, or 8 MiB. The image needs its full size before mkfs.vfat runs,
        // as the volume is laid out to fit the file.
        ASSERT_TRUE(disk.open(QIODevice::WriteOnly) && disk.resize(8 << 20));
        disk.close();
        if (QProcess::execute("mkfs.vfat", {image}) != 0)
            GTEST_SKIP() << "mkfs.vfat (dosfstools) is not installed";
        mounted = QProcess::execute("mount", {"-o", "loop", image, place.path()}) == 0;
        if (!mounted)
            GTEST_SKIP() << "a FAT image cannot be loop-mounted here (no vfat support or mounting refused)";
    }
    // Runs after a skipped SetUp too, hence the check of mounted. The body is executed before the
    // members are destroyed, so the volume is gone before place removes its folder; MNT_DETACH
    // lets that work even while something still has the volume open.
    ~CaseFoldingRenameTest() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(place.path()).constData(), MNT_DETACH);
    }

    QString fat(const QString& name) const { return place.path() + u'/' + name; }

    QTemporaryDir place{"/mnt/tarnwick-fat-XXXXXX"};
    bool mounted = false;
};

} // namespace

TEST_F(CaseFoldingRenameTest, ALetterCaseChangeRenamesInPlaceAndInABatch)
{
    QFile(fat("photo.jpg")).open(QIODevice::WriteOnly);
    QFile(fat("other.jpg")).open(QIODevice::WriteOnly);
    tab().navigate(fileURL(place.path()));
    deliverListings();

    // On this volume "Photo.jpg" already seems to exist, because it finds photo.jpg itself. The
    // commit must see that both are the same file and not call the name taken.
    journaled().renaming().beginRename(QList<QUrl>{fileURL(fat("photo.jpg"))});
    tab().setRenameDraft("Photo.jpg");
    journaled().renaming().commitRename(tab());
    EXPECT_EQ(noticeText(), "none");
    EXPECT_TRUE(QDir(place.path()).entryList(QDir::Files).contains("Photo.jpg"));

    // Another file's name in another case is still taken.
    journaled().renaming().beginRename(QList<QUrl>{fileURL(fat("other.jpg"))});
    tab().setRenameDraft("PHOTO.JPG");
    journaled().renaming().commitRename(tab());
    EXPECT_EQ(noticeText(), "Rename | “PHOTO.JPG” is already taken in this folder.");

    // Only the part before the extension changes case, so "other.jpg" becomes "OTHER.jpg". Here
    // too the new name finds the item itself and must not count as a clash.
    RenameRule upper;
    upper.caseMode = RenameRule::CaseMode::upper;
    journaled().renaming().applyBatchRename({FileItem(fileURL(fat("other.jpg")))}, upper);
    EXPECT_EQ(journaled().lastRename().size(), 1);
    EXPECT_EQ(QDir(place.path()).entryList(QDir::Files, QDir::Name), (QStringList{"OTHER.jpg", "Photo.jpg"}));
}

} // namespace tarnwick::test
