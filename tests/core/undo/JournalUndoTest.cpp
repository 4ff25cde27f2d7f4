/*
 * Checks that undoing a journal entry restores the disk, records an undo entry of its own and
 * refuses or stops without overwriting anything. Each test usually sets up the disk as the
 * finished operation left it, builds the matching JournalEntry and passes it to the fixture's
 * undo(), which records it and waits for JournalUndo::undo. A result without a value means no
 * message for the user; otherwise the text is a refusal, a failure or a synchronization report.
 * New journal entries come first, so after an undo entries()[0] is the undo and the original
 * follows it. Further tests look at the planned steps, at moves between volumes and at the
 * bookkeeping of synchronization undos.
 */
#include "core/fileops/FileCopierFixture.h"
#include "core/undo/UndoFixture.h"

#include "core/fileops/FileOpsTrash.h"
#include "core/jobs/OperationProgress.h"
#include "core/journal/JournalSummary.h"
#include "core/journal/OperationJournal.h"
#include "core/undo/JournalUndo.h"
#include "support/EventLoop.h"

#include <QCoroTask>
#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <mutex>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;

namespace {

using Kind = JournalEntry::Kind;
using Item = JournalEntry::Item;

// Adds a journal and a record of reported moves to the undo fixture. Tests that loop over several
// cases clear both as needed, because the expectations count journal entries exactly.
class JournalUndoTest : public UndoTest {
protected:
    OperationJournal journal{home.path() + "/journal.json"};
    // The moves the undo reported to its after-move hook.
    QList<std::pair<QString, QString>> moved;

    // Records the entry, then undoes it as the journal view does.
    std::optional<QString> undo(const JournalEntry& entry,
                                const JournalUndo::TrashOperation& trashOperation = FileOps::trashWithOwnerWrite,
                                OperationProgress* progress = nullptr)
    {
        // An entry already in the journal is not added again, so a test can undo the same entry
        // twice and still count on the number of entries.
        if (std::none_of(journal.entries().cbegin(), journal.entries().cend(),
                         [&](const JournalEntry& each) { return each.id == entry.id; }))
            journal.add(entry);
        const auto recordMove = [this](const QUrl& from, const QUrl& to) {
            const std::lock_guard lock(movedLock);
            moved.append({from.toLocalFile(), to.toLocalFile()});
        };
        // The undo is a coroutine; waitFor blocks until it has finished, so the captured
        // references stay valid and the disk can be inspected as soon as this returns.
        return QCoro::waitFor(JournalUndo::undo(journal, entry, trashOperation, progress, recordMove));
    }

    // Finds the journal's own version of the entry by its id. That version carries changes such as
    // the undone flag, while the test's const entry stays as it was built. The entry must already
    // be recorded, since the search result is dereferenced directly.
    const JournalEntry& recorded(const JournalEntry& entry) const
    {
        return *std::find_if(journal.entries().cbegin(), journal.entries().cend(),
                             [&](const JournalEntry& each) { return each.id == entry.id; });
    }

    // Nothing was recorded and the entry stands as it was.
    void expectUntouched(const JournalEntry& entry) const
    {
        // A single entry means that the original is there and no undo, full or partial, was added.
        // This holds only for a journal that was empty before the entry was recorded.
        EXPECT_EQ(journal.entries().size(), 1);
        EXPECT_FALSE(recorded(entry).undone);
    }

private:
    // Held while the hook appends to moved, so it does not matter which thread reports a move.
    // Tests read the list without it, once the undo has returned.
    std::mutex movedLock;
};

TEST_F(JournalUndoTest, UndoesEachKindOnDiskAndRecordsIt)
{
    // Each case has two parts: make prepares the disk and returns the entry for it, and check
    // looks at the result and at the items of the undo entry. What applies to every kind is
    // checked in the loop below.
    const struct {
        const char* name;
        std::function<JournalEntry()> make;
        std::function<void(const QList<Item>& items)> check;
    } cases[] = {
        {"copy that replaced a file",
         [&] {
             temp.file("src/f.txt", "new");
             // The old file goes to the Trash first, which frees the name for the new one, just as
             // a replacing copy leaves things. The entry then needs both the copied item and the
             // place of the replaced one.
             const QString old = trash(temp.file("dst/f.txt", "old"));
             temp.file("dst/f.txt", "new");
             return JournalEntry{.kind = Kind::copy,
                                 .items = {{.from = temp / "src/f.txt", .to = temp / "dst/f.txt"}},
                                 .replaced = QList<Item>{{.from = temp / "dst/f.txt", .to = old}}};
         },
         [&](const QList<Item>& items) {
             EXPECT_EQ(contents(temp / "dst/f.txt"), "old");
             EXPECT_EQ(contents(temp / "src/f.txt"), "new");
             // The order is part of the result: the copy is trashed first and the old file is put
             // back second, because both use the path dst/f.txt. The trashed copy gains an info
             // file, while the one of the restored item must go.
             ASSERT_EQ(items.size(), 2);
             EXPECT_EQ(items[0].from, temp / "dst/f.txt");
             EXPECT_EQ(contents(items[0].to.value()), "new");
             EXPECT_TRUE(exists(infoFile(*items[0].to)));
             EXPECT_EQ(items[1].to, temp / "dst/f.txt");
             EXPECT_FALSE(exists(infoFile(*items[1].from))) << "the put-back item is still listed";
         }},
        {"move into a folder since removed",
         [&] {
             // The folder “a” is never created here, so the undo has to make it before it can move
             // the file back.
             temp.file("b/x.txt", "x");
             return JournalEntry{.kind = Kind::move, .items = {{.from = temp / "a/x.txt", .to = temp / "b/x.txt"}}};
         },
         [&](const QList<Item>& items) {
             EXPECT_EQ(contents(temp / "a/x.txt"), "x");
             EXPECT_FALSE(exists(temp / "b/x.txt"));
             // The undo entry describes what the undo did, so from and to are swapped compared
             // with the original entry.
             EXPECT_EQ(items, (QList<Item>{{.from = temp / "b/x.txt", .to = temp / "a/x.txt"}}));
             EXPECT_EQ(moved, (QList<std::pair<QString, QString>>{{temp / "b/x.txt", temp / "a/x.txt"}}));
         }},
        {"rename of a folder",
         [&] {
             temp.file("New name/inner.txt", "i");
             return JournalEntry{.kind = Kind::rename, .items = {{.from = temp / "Old", .to = temp / "New name"}}};
         },
         [&](const QList<Item>& items) {
             EXPECT_EQ(contents(temp / "Old/inner.txt"), "i");
             EXPECT_FALSE(exists(temp / "New name"));
             EXPECT_EQ(items.size(), 1);
         }},
        {"move to the Trash",
         [&] {
             // The entry points at the item's place inside the Trash. Putting it back must also
             // remove its info file, or the Trash would go on listing something that is no longer
             // there.
             const QString place = trash(temp.file("doc.txt", "d"));
             return JournalEntry{.kind = Kind::trash, .items = {{.from = temp / "doc.txt", .to = place}}};
         },
         [&](const QList<Item>& items) {
             EXPECT_EQ(contents(temp / "doc.txt"), "d");
             ASSERT_EQ(items.size(), 1);
             EXPECT_FALSE(exists(*items[0].from));
             EXPECT_FALSE(exists(infoFile(*items[0].from))) << "the put-back item is still listed";
         }},
        {"new folder",
         [&] {
             temp.folder("untitled folder");
             return JournalEntry{.kind = Kind::newFolder, .items = {{.to = temp / "untitled folder"}}};
         },
         [&](const QList<Item>& items) {
             // A created folder is undone by moving it to the Trash, not by deleting it, so
             // anything put in it since could still be recovered. That step is not reported to the
             // after-move hook.
             EXPECT_FALSE(exists(temp / "untitled folder"));
             ASSERT_EQ(items.size(), 1);
             EXPECT_TRUE(items[0].to.value().startsWith(homeTrash()));
             EXPECT_TRUE(moved.isEmpty());
         }},
        {"duplicate",
         [&] {
             temp.file("a.txt", "a");
             temp.file("a copy.txt", "a");
             return JournalEntry{.kind = Kind::duplicate,
                                 .items = {{.from = temp / "a.txt", .to = temp / "a copy.txt"}}};
         },
         [&](const QList<Item>& items) {
             // Undoing a duplicate takes away the copy and leaves the source alone.
             EXPECT_TRUE(exists(temp / "a.txt"));
             EXPECT_FALSE(exists(temp / "a copy.txt"));
             EXPECT_EQ(items.size(), 1);
         }},
    };
    for (const auto& [name, make, check] : cases) {
        SCOPED_TRACE(name);
        // Cleared before make() runs, so that each case ends with exactly two entries and with
        // just its own reported moves.
        journal.clear();
        moved.clear();
        const JournalEntry entry = make();

        EXPECT_EQ(undo(entry), std::nullopt);

        ASSERT_EQ(journal.entries().size(), 2);
        const JournalEntry& undoEntry = journal.entries()[0];
        EXPECT_EQ(undoEntry.kind, Kind::undo);
        EXPECT_EQ(undoEntry.note, "Undo: " + summary(entry));
        EXPECT_FALSE(undoEntry.undone);
        EXPECT_TRUE(recorded(entry).undone);
        // An entry that has been undone can't be undone a second time.
        EXPECT_FALSE(JournalUndo::canUndo(recorded(entry)));
        check(undoEntry.items);
    }
}

TEST_F(JournalUndoTest, AGoneItemFailsTheCheckAndNothingMoves)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        temp.file(u"new/%1"_s.arg(name), name);
    // The missing file is the middle one of three. If items were checked one at a time while
    // moving, a.txt would already be back in “old” when b.txt fails; the whole entry has to be
    // checked first.
    QFile::remove(temp / "new/b.txt");
    JournalEntry entry{.kind = Kind::move};
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        entry.items.append({.from = temp / u"old/%1"_s.arg(name), .to = temp / u"new/%1"_s.arg(name)});

    EXPECT_EQ(undo(entry), u"“b.txt” is no longer there."_s);

    EXPECT_TRUE(exists(temp / "new/a.txt"));
    EXPECT_TRUE(exists(temp / "new/c.txt"));
    // Not even the destination folder may be created before the check has passed.
    EXPECT_FALSE(exists(temp / "old"));
    expectUntouched(entry);
}

TEST_F(JournalUndoTest, SomethingNewAtTheOldPlaceFailsTheCheck)
{
    temp.file("Docs/plan.txt", "someone else's");
    temp.file("Archive/plan.txt", "moved");
    const JournalEntry entry{.kind = Kind::move,
                             .items = {{.from = temp / "Docs/plan.txt", .to = temp / "Archive/plan.txt"}}};

    // The message names the blocking item and the folder it is in, and neither file is touched.
    EXPECT_EQ(undo(entry), u"“plan.txt” already exists in Docs."_s);

    EXPECT_EQ(contents(temp / "Docs/plan.txt"), "someone else's");
    EXPECT_EQ(contents(temp / "Archive/plan.txt"), "moved");
    expectUntouched(entry);
}

// On a disk that tells letter case apart, A.txt and a.txt are two files: the
// undo of the rename A.txt → a.txt must not put a.txt over a newer A.txt.
TEST_F(JournalUndoTest, ACaseOnlyRenameNeverReplacesAnotherItem)
{
    const struct {
        const char* name;
        std::function<void()> makeOther;
    } cases[] = {
        {"another file", [&] { temp.file("A.txt", "another file"); }},
        {"a second hard link", [&] { ASSERT_EQ(::link(QFile::encodeName(temp / "a.txt"), QFile::encodeName(temp / "A.txt")), 0); }},
    };
    for (const auto& [name, makeOther] : cases) {
        SCOPED_TRACE(name);
        journal.clear();
        // The A.txt of the previous round has to go first, since link() fails when the new name
        // already exists.
        QFile::remove(temp / "A.txt");
        temp.file("a.txt", "renamed");
        makeOther();
        const JournalEntry entry{.kind = Kind::rename, .items = {{.from = temp / "A.txt", .to = temp / "a.txt"}}};

        EXPECT_EQ(undo(entry), u"“A.txt” already exists in %1."_s.arg(QFileInfo(temp.path()).fileName()));

        EXPECT_EQ(contents(temp / "a.txt"), "renamed");
        EXPECT_TRUE(exists(temp / "A.txt"));
        expectUntouched(entry);
    }
    // The last round made A.txt as a link to a.txt, so it shows the same content. Sharing a file
    // is not enough to treat the place as free.
    EXPECT_EQ(contents(temp / "A.txt"), "renamed") << "the hard link is the same file";
}

// A place held by a second name (a hard link) of an item the undo takes
// away stays taken: the link is another entry. The check refuses before
// anything changes, with the sentence for an occupied place.
TEST_F(JournalUndoTest, APlaceHeldByASecondNameOfAMovedItemFailsTheCheck)
{
    // Creates the parent folder first, because link() does not make folders. An ASSERT inside the
    // lambda leaves only the lambda, not the whole test.
    const auto hardLink = [](const QString& existing, const QString& second) {
        QDir().mkpath(QFileInfo(second).path());
        ASSERT_EQ(::link(QFile::encodeName(existing).constData(), QFile::encodeName(second).constData()), 0);
    };
    const struct {
        const char* name;
        std::function<JournalEntry()> make;
        QString problem;
        QStringList unchanged; // each still holds its own name as its content
    } cases[] = {
        {"two moves back",
         [&] {
             temp.file("new/p", "new/p");
             temp.file("new/q", "new/q");
             // old/q is a second name of new/p. Moving new/p back would take away that name but
             // leave old/q in place, so q still has nowhere to go. A check that compared files
             // instead of paths would wrongly count old/q as about to be freed.
             hardLink(temp / "new/p", temp / "old/q");
             return JournalEntry{.kind = Kind::move,
                                 .items = {{.from = temp / "old/p", .to = temp / "new/p"},
                                           {.from = temp / "old/q", .to = temp / "new/q"}}};
         },
         u"“q” already exists in old."_s,
         {"new/p", "new/q"}},
        {"a copy trashed, a replaced item put back",
         [&] {
             temp.file("dst/f", "dst/f");
             // dst/g shares its file with the copy dst/f, which the undo would trash. The name
             // dst/g remains after that, so the replaced item can't come back to it.
             hardLink(temp / "dst/f", temp / "dst/g");
             const QString old = trash(temp.file("dst/h", "dst/h"));
             return JournalEntry{.kind = Kind::copy,
                                 .items = {{.from = temp / "src/f", .to = temp / "dst/f"}},
                                 .replaced = QList<Item>{{.from = temp / "dst/g", .to = old}}};
         },
         u"“g” already exists in dst."_s,
         {"dst/f"}},
    };
    for (const auto& [name, make, problem, unchanged] : cases) {
        SCOPED_TRACE(name);
        journal.clear();
        const JournalEntry entry = make();

        EXPECT_EQ(undo(entry), problem);

        for (const QString& kept : unchanged)
            EXPECT_EQ(contents(temp / kept), kept.toUtf8());
        // old/p was free, so that move alone would have been possible; it must not happen when
        // another item of the same entry is refused.
        EXPECT_FALSE(exists(temp / "old/p"));
        EXPECT_TRUE(moved.isEmpty());
        expectUntouched(entry);
    }
}

TEST_F(JournalUndoTest, AnItemThatTakesTheOldPlaceMeanwhileIsNeverReplaced)
{
    temp.file("new/x.txt", "moved");
    ScriptedFaults faults;
    // The old place is free when the undo starts, so the check passes. The scripted failure of the
    // rename is then used as the moment at which another file appears there, between the check and
    // the end of the move.
    faults.fail(FileSystemFaults::Call::rename, temp / "new/x.txt", 0, 1);
    faults.onFailure = [&](FileSystemFaults::Call, const QString&) { temp.file("old/x.txt", "newcomer"); };
    const JournalEntry entry{.kind = Kind::move, .items = {{.from = temp / "old/x.txt", .to = temp / "new/x.txt"}}};

    const std::optional<QString> problem = undo(entry);

    ASSERT_TRUE(problem.has_value());
    // The problem is reported as a failed move with EEXIST, not with the sentence of the check.
    // Both files must keep their contents, and since no step was completed, no partial undo is
    // recorded.
    EXPECT_EQ(*problem, FileCopier::failureText("x.txt", true, EEXIST));
    EXPECT_EQ(contents(temp / "old/x.txt"), "newcomer");
    EXPECT_EQ(contents(temp / "new/x.txt"), "moved");
    expectUntouched(entry);
}

TEST_F(JournalUndoTest, AFailingStepRecordsAPartialUndoAndKeepsTheEntry)
{
    JournalEntry entry{.kind = Kind::copy};
    for (int index = 1; index <= 5; ++index)
        entry.items.append({.from = temp / u"src/f%1"_s.arg(index),
                            .to = temp.file(u"dst/f%1"_s.arg(index), "copy")});
    int calls = 0;
    // Stands in for the Trash operation: the first two calls really trash f1 and f2, the third
    // throws, and f4 and f5 must then not be tried.
    const auto trashFailingThird = [&](const QUrl& url) -> std::optional<QUrl> {
        if (++calls == 3)
            throw TrashError(u"“f3” couldn't be moved to the Trash (Permission denied)."_s, EACCES);
        return trashItemReturningURL(url);
    };

    EXPECT_EQ(undo(entry, trashFailingThird), u"“f3” couldn't be moved to the Trash (Permission denied)."_s);

    ASSERT_EQ(journal.entries().size(), 2);
    const JournalEntry& partial = journal.entries()[0];
    EXPECT_EQ(partial.kind, Kind::undo);
    // The partial entry lists just the two items that were handled, although its note still
    // describes the whole operation. The original stays open, as three copies are still in place.
    EXPECT_EQ(partial.note, "Undo (partial): Copied 5 items to dst");
    ASSERT_EQ(partial.items.size(), 2);
    EXPECT_EQ(partial.items[1].from, temp / "dst/f2");
    EXPECT_FALSE(recorded(entry).undone);
    EXPECT_FALSE(exists(temp / "dst/f2"));
    for (const char* left : {"dst/f3", "dst/f4", "dst/f5"})
        EXPECT_TRUE(exists(temp / left)) << left;

    // Undoing it again stops at the first item already handled.
    EXPECT_EQ(undo(entry), u"“f1” is no longer there."_s);
    // The refusal adds nothing, so there are still the original and its partial undo.
    EXPECT_EQ(journal.entries().size(), 2);
}

TEST_F(JournalUndoTest, WhatCannotBeUndoneChangesNothing)
{
    temp.file("x.txt");
    // In order: an entry already undone, an undo itself, a trash entry that does not know where
    // its items went, a new folder without items, a synchronization with an empty list of changes
    // and one with no list. Several of them name the existing x.txt, so a step carried out by
    // mistake would show in the last check.
    const JournalEntry cases[] = {
        {.kind = Kind::copy, .items = {{.from = "/a", .to = temp / "x.txt"}}, .undone = true},
        {.kind = Kind::undo, .items = {{.from = temp / "y.txt", .to = temp / "x.txt"}}, .note = "Undo: Moved y.txt to w"},
        {.kind = Kind::trash, .items = {{.from = temp / "x.txt"}, {.from = temp / "z.txt"}}},
        {.kind = Kind::newFolder},
        {.kind = Kind::sync, .items = {{.to = temp / "x.txt"}}, .syncOps = QList<SyncOp>{}},
        {.kind = Kind::sync, .items = {{.to = temp / "x.txt"}}},
    };
    for (const JournalEntry& entry : cases) {
        SCOPED_TRACE(summary(entry).toStdString());
        journal.clear();
        EXPECT_FALSE(JournalUndo::canUndo(entry));
        EXPECT_EQ(undo(entry), "This operation can't be undone.");
        // Comparing whole entries shows that the refusal neither adds an undo nor alters a field
        // of the entry.
        EXPECT_EQ(journal.entries(), QList<JournalEntry>{entry});
    }
    EXPECT_TRUE(exists(temp / "x.txt"));
}

TEST_F(JournalUndoTest, ThePlanRemovesNewItemsBeforeReplacedOnesComeBack)
{
    // Items without a to path, /a/2 and /b/9, have no known place to come back from and give no
    // step. /b/1 is both the result of a move and the place of a replaced item: it has to be moved
    // away to /a/1 before /T/files/1 can return to it.
    const JournalEntry entry{.kind = Kind::move,
                             .items = {{.from = "/a/1", .to = "/b/1"}, {.from = "/a/2"}, {.from = "/a/3", .to = "/b/3"}},
                             .replaced = QList<Item>{{.from = "/b/1", .to = "/T/files/1"}, {.from = "/b/9"}}};
    const auto url = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    EXPECT_EQ(JournalUndo::undoSteps(entry),
              (QList<UndoStep>{UndoStep::moving(url("/b/1"), url("/a/1")),
                               UndoStep::moving(url("/b/3"), url("/a/3")),
                               UndoStep::moving(url("/T/files/1"), url("/b/1"))}));
    // For a duplicate the step is trashing the new item, not moving it over its source.
    const JournalEntry copy{.kind = Kind::duplicate, .items = {{.from = "/a/1", .to = "/a/1 copy"}, {.from = "/a/2"}}};
    EXPECT_EQ(JournalUndo::undoSteps(copy), QList<UndoStep>{UndoStep::trashing(url("/a/1 copy"))});
}

// A move back to another volume is a verified copy, off the main thread,
// whose bytes the progress display shows and whose stop ends the undo.
class JournalUndoAcrossVolumesTest : public JournalUndoTest {
protected:
    // Skipping here keeps the test body from running, so the tests below can use volume without
    // checking it for null.
    void SetUp() override
    {
        volume = otherVolume();
        if (!volume)
            GTEST_SKIP() << "no writable second volume at /dev/shm";
    }

    std::unique_ptr<QTemporaryDir> volume;
    OperationProgress progress{std::chrono::milliseconds(0)};
};

TEST_F(JournalUndoAcrossVolumesTest, MovesBackThroughTheVerifiedCopyWithProgress)
{
    // The size is chosen to read as “3 MB” in decimal units, which the check of the progress texts
    // at the end looks for.
    const QByteArray data(3'000'000, 'v');
    temp.file("Film.bin", data);
    const QString original = volume->filePath("Film.bin");
    const JournalEntry entry{.kind = Kind::move, .items = {{.from = original, .to = temp / "Film.bin"}}};
    QStringList details;
    QObject::connect(&progress, &OperationProgress::detailChanged,
                     [&](const QString& detail) { details.append(detail); });

    // The original place is on the second volume, where a plain rename can't reach, so the file
    // has to be copied and its source removed afterwards.
    EXPECT_EQ(undo(entry, FileOps::trashWithOwnerWrite, &progress), std::nullopt);

    EXPECT_EQ(contents(original), data);
    EXPECT_FALSE(exists(temp / "Film.bin"));
    EXPECT_TRUE(recorded(entry).undone);
    EXPECT_EQ(progress.title(), "Undo: Moved Film.bin to " + QFileInfo(temp.path()).fileName());
    EXPECT_FALSE(progress.isRunning());
    // The copy's reports are posted to this thread, and a copy that ended
    // before the undo looked at it lets the undo end before they are shown.
    EXPECT_TRUE(test::spinUntil([&] {
        return progress.item() == "Film.bin" && std::ranges::any_of(details, [](const QString& detail) {
                   return !detail.isEmpty();
               });
    }));
    EXPECT_EQ(progress.item(), "Film.bin");
    // Blank detail texts are dropped before the check, since they carry no byte count; at least
    // one real report has to remain.
    details.removeAll(QString());
    ASSERT_FALSE(details.isEmpty()) << "no byte count was shown";
    for (const QString& detail : details)
        EXPECT_TRUE(detail.contains(" of 3 MB")) << detail.toStdString();
}

TEST_F(JournalUndoAcrossVolumesTest, StoppingTheCopyEndsTheUndoThereQuietly)
{
    temp.file("here/a.txt", "a");
    temp.file("here/Film.bin", QByteArray(1'000'000, 'v'));
    const QString original = volume->filePath("Film.bin");
    ScriptedFaults faults;
    faults.fail(FileSystemFaults::Call::write, original, 0, 1);
    // The stop is requested from inside the failing write, so it comes reliably while the second
    // item is being copied. The result must then be a quiet end and not the write error.
    faults.onFailure = [&](FileSystemFaults::Call, const QString&) { progress.cancelFlag()->cancel(); };
    // The first item stays on its volume and is moved back before the second one is stopped, so
    // there is a finished step to record.
    const JournalEntry entry{.kind = Kind::move,
                             .items = {{.from = temp / "a.txt", .to = temp / "here/a.txt"},
                                       {.from = original, .to = temp / "here/Film.bin"}}};

    EXPECT_EQ(undo(entry, FileOps::trashWithOwnerWrite, &progress), std::nullopt) << "a stop ends quietly";

    EXPECT_EQ(contents(temp / "a.txt"), "a");
    // The source is still complete and the unfinished copy is gone from the other volume, so the
    // film can be moved back by a later attempt.
    EXPECT_EQ(contents(temp / "here/Film.bin").size(), 1'000'000);
    EXPECT_FALSE(exists(original));
    EXPECT_FALSE(recorded(entry).undone);
    ASSERT_EQ(journal.entries().size(), 2);
    EXPECT_EQ(journal.entries()[0].note, "Undo (partial): Moved 2 items to here");
    // Just the finished move is listed; the interrupted film is not.
    EXPECT_EQ(journal.entries()[0].items, (QList<Item>{{.from = temp / "here/a.txt", .to = temp / "a.txt"}}));
}

TEST_F(JournalUndoTest, ASyncEntryIsUndoneWithItsChangesAndReport)
{
    const QString made = temp.file("mirror/new.txt", "n");
    const QString edited = temp.file("mirror/edited.txt", "e");
    // Stores the size and modification time as they are right now, as a synchronization would. The
    // undo compares them with the file later to notice changes made since.
    const auto recordedChange = [](const QString& path) {
        const auto print = SyncUndo::fingerprint(QUrl::fromLocalFile(path)).value();
        return SyncOp{.kind = SyncOp::Kind::created, .path = path, .size = print.size, .mtimeNs = print.mtimeNs};
    };
    const JournalEntry entry{.kind = Kind::sync,
                             .items = {{.to = made}, {.to = edited}},
                             .note = "Left: mirror",
                             .syncOps = QList<SyncOp>{recordedChange(edited), recordedChange(made)}};
    // Written after the fingerprint was taken. The content grows from 1 to 12 bytes, so the size
    // alone gives the change away even if the two times were equal.
    temp.file("mirror/edited.txt", "edited since");

    // Unlike the other kinds, a finished synchronization undo can return text: this is its report,
    // not a failure. new.txt is undone, while edited.txt is skipped to keep the newer content.
    EXPECT_EQ(undo(entry), "Undone: 1 · skipped: 1\nLeft as they are (1):\n" + edited
                               + ": it changed since the synchronization (size or date), so it was left as it is");

    EXPECT_FALSE(exists(made));
    EXPECT_TRUE(exists(edited));
    // A skipped item does not keep the entry open, and the undo entry lists the one file that was
    // really taken away.
    EXPECT_TRUE(recorded(entry).undone);
    ASSERT_EQ(journal.entries().size(), 2);
    EXPECT_EQ(journal.entries()[0].note, "Undo: Synced 2 files: Left");
    ASSERT_EQ(journal.entries()[0].items.size(), 1);
    EXPECT_EQ(journal.entries()[0].items[0].from, made);
}

TEST_F(JournalUndoTest, AStoppedSyncUndoKeepsWhatIsLeftToUndo)
{
    // These paths need not exist: recordSyncUndo is called directly, and the test looks at what it
    // writes to the journal.
    const QList<SyncOp> changes{{.path = "/r/a"}, {.path = "/r/b"}, {.path = "/r/c"}};
    const JournalEntry entry{.kind = Kind::sync, .items = {{.to = "/r/a"}}, .syncOps = changes};
    journal.add(entry);

    // Records a stopped undo with /r/a still to be undone and /r/c already moved to /T/c. The list
    // of changes in the entry shrinks to the rest, so a later undo does not go over the others
    // again.
    JournalUndo::recordSyncUndo(journal, entry, true, changes.first(1), {{.from = "/r/c", .to = "/T/c"}});

    EXPECT_EQ(recorded(entry).syncOps, changes.first(1));
    EXPECT_FALSE(recorded(entry).undone);
    EXPECT_EQ(journal.entries()[0].note, "Undo (partial): Synced 1 file");

    // Nothing is left and it was not stopped, so the entry is marked as undone. The shortened
    // entry from the journal is passed here, not the test's own, which still has three changes.
    JournalUndo::recordSyncUndo(journal, recorded(entry), false, {}, {});
    EXPECT_TRUE(recorded(entry).undone);
    EXPECT_EQ(journal.entries().size(), 2) << "nothing moved, nothing recorded";
}

} // namespace
