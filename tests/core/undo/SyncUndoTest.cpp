/*
 * Checks that undoing a synchronization brings back what it trashed or replaced, moves what it
 * created to the Trash, and leaves alone whatever has changed since. The tests work on real files
 * in a temporary tree: they build SyncOp records as a synchronization would leave them, alter the
 * disk where a case calls for it, and pass the list to SyncUndo::undo. The returned Outcome is
 * then compared with the disk, the Trash and the summary text. Two further tests cover the
 * fingerprint and the empty-folder check that decide whether an item may be touched.
 */
#include "core/fileops/FileCopierFixture.h"
#include "core/undo/UndoFixture.h"

#include "core/undo/SyncUndo.h"
#include "platform/text/PseudoBundle.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <tuple>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;

namespace {

using Op = SyncOp::Kind;

// A record has to be built while its item is still as the synchronization left it. Any later
// change to the item must follow, or the fingerprint would already include it and the undo would
// notice nothing.
class SyncUndoTest : public UndoTest {
protected:
    // The change as the synchronisation records it, fingerprint included.
    static SyncOp change(Op kind, const QString& path, std::optional<QString> trashPath = std::nullopt)
    {
        SyncOp op{.kind = kind, .path = path, .trashPath = std::move(trashPath)};
        // These three kinds carry a size and date to compare later, so their item must exist here:
        // value() throws on an empty fingerprint. A createdDir or trashed record gets none, which
        // is why a trashed item's path may already be vacant.
        if (kind == Op::created || kind == Op::createdEmptyDir || kind == Op::replaced) {
            const auto print = SyncUndo::fingerprint(QUrl::fromLocalFile(path)).value();
            op.size = print.size;
            op.mtimeNs = print.mtimeNs;
        }
        return op;
    }

    // A file the synchronisation wrote over: the old version is in the Trash.
    SyncOp replacedFile(const QString& relative, const QByteArray& old, const QByteArray& now)
    {
        // The old version must leave for the Trash before the new one is written to the same path.
        // The record then holds the fingerprint of the new version and the Trash place of the old
        // one.
        const QString place = trash(temp.file(relative, old));
        return change(Op::replaced, temp.file(relative, now), place);
    }

    // Passes an empty progress callback and, by default, an empty cancel probe, so undo has to
    // cope with both.
    static SyncUndo::Outcome run(const QList<SyncOp>& changes, const SyncUndo::CancelProbe& isCancelled = {},
                                 const SyncUndo::TrashOperation& trashOperation = trashing)
    {
        return SyncUndo::undo(changes, trashOperation, {}, isCancelled);
    }

    // Gives the real Trash call the optional result that a TrashOperation returns.
    static std::optional<QUrl> trashing(const QUrl& url) { return trashItemReturningURL(url); }

    // Sets the access and modification times alike. AT_SYMLINK_NOFOLLOW stamps a link itself,
    // which matters for a link whose target is missing. A failed ASSERT leaves only this helper;
    // the calling test goes on.
    static void setTime(const QString& path, qint64 seconds, long nanoseconds)
    {
        const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
};

TEST_F(SyncUndoTest, UndoesEveryKindOfChangeNewestFirst)
{
    const SyncOp created = change(Op::created, temp.file("r/new.txt", "new"));
    temp.file("r/Copied/inner.txt", "whole folder");
    const SyncOp copiedFolder = change(Op::created, temp / "r/Copied");
    const SyncOp emptyFolder = change(Op::createdEmptyDir, temp.folder("r/Empty"));
    // A folder holding nothing but .DS_Store still counts as empty, so this one must be undone
    // too.
    temp.file("r/Made/.DS_Store");
    const SyncOp madeFolder = change(Op::createdDir, temp / "r/Made");
    const SyncOp replaced = replacedFile("r/old.txt", "old", "synced");
    const SyncOp trashed = change(Op::trashed, temp / "r/deep/gone.txt", trash(temp.file("r/deep/gone.txt", "g")));
    // With the parent folder gone as well, the undo has to make r/deep again before gone.txt can
    // return.
    QDir(temp / "r/deep").removeRecursively();
    // This is the recorded order, and the undo walks it from the back: `trashed` goes first,
    // `madeFolder` last. Going backwards lets a folder recorded before its contents be empty by
    // the time its turn comes.
    const QList<SyncOp> changes{madeFolder, created, copiedFolder, emptyFolder, replaced, trashed};
    QList<std::tuple<qint64, qint64, QString>> reports;

    const SyncUndo::Outcome outcome = SyncUndo::undo(
        changes, trashing, [&](qint64 done, qint64 total, const QString& name) { reports.append({done, total, name}); },
        [] { return false; });

    EXPECT_EQ(outcome.undoneCount, 6);
    EXPECT_TRUE(outcome.leftLines.isEmpty());
    EXPECT_TRUE(outcome.errorLines.isEmpty());
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.remaining.isEmpty());
    for (const SyncOp& gone : {madeFolder, created, copiedFolder, emptyFolder})
        EXPECT_FALSE(exists(gone.path)) << gone.path.toStdString();
    EXPECT_EQ(contents(temp / "r/old.txt"), "old");
    EXPECT_EQ(contents(temp / "r/deep/gone.txt"), "g");
    // The info file must go along with a restored item, or the Trash would keep a record of
    // something it no longer holds.
    EXPECT_FALSE(exists(infoFile(*trashed.trashPath)));
    EXPECT_FALSE(exists(infoFile(*replaced.trashPath)));

    ASSERT_EQ(outcome.journalItems.size(), 6);
    // Journal items follow the order of undoing, so item 0 is the last change and item 5 the
    // first. A restored item has its Trash place in `from`; a created one has it in `to`.
    EXPECT_EQ(outcome.journalItems[0], (JournalEntry::Item{.from = trashed.trashPath, .to = trashed.path}));
    EXPECT_EQ(outcome.journalItems[1], (JournalEntry::Item{.from = replaced.trashPath, .to = replaced.path}));
    EXPECT_EQ(outcome.journalItems[5].from, madeFolder.path);
    EXPECT_TRUE(outcome.journalItems[5].to.value().startsWith(homeTrash()));
    // One report comes before each item with the number already done, hence 0 of 6 for gone.txt,
    // and a closing one with an empty name says 6 of 6.
    EXPECT_EQ(reports, (QList<std::tuple<qint64, qint64, QString>>{
                           {0, 6, "gone.txt"}, {1, 6, "old.txt"}, {2, 6, "Empty"}, {3, 6, "Copied"},
                           {4, 6, "new.txt"}, {5, 6, "Made"}, {6, 6, ""}}));
}

// Each case builds a record, then spoils its item or the record itself, and expects the exact
// reason. The cases share one temporary tree, so each uses a name of its own.
TEST_F(SyncUndoTest, WhatChangedOrCannotComeBackIsLeftWithItsReason)
{
    const struct {
        const char* name;
        std::function<SyncOp()> make;
        const char* reason;
    } cases[] = {
        {"created file gone", [&] {
             const SyncOp op = change(Op::created, temp.file("a.txt", "a"));
             QFile::remove(op.path);
             return op;
         }, "it is no longer there"},
        {"created file one nanosecond newer", [&] {
             const QString path = temp.file("b.txt", "b");
             // Both times are set by hand so that the recorded and the present date differ by
             // exactly one nanosecond while the size stays the same.
             setTime(path, 1'700'000'000, 5);
             const SyncOp op = change(Op::created, path);
             setTime(path, 1'700'000'000, 6);
             return op;
         }, "it changed since the synchronization (size or date), so it was left as it is"},
        {"created file of another size", [&] {
             const SyncOp op = change(Op::created, temp.file("c.txt", "c"));
             temp.file("c.txt", "longer");
             // Rewriting took the size from 1 byte to 6 and also moved the date. Putting the
             // recorded date back, split into whole seconds and the remaining nanoseconds, leaves
             // the size as the only difference.
             setTime(op.path, op.mtimeNs / 1'000'000'000, long(op.mtimeNs % 1'000'000'000));
             return op;
         }, "it changed since the synchronization (size or date), so it was left as it is"},
        {"folder copied whole, file added inside", [&] {
             temp.file("D/one.txt", "1");
             const SyncOp op = change(Op::created, temp / "D");
             // A folder's fingerprint adds up the files inside, so the recorded size of 1 becomes
             // 2.
             temp.file("D/two.txt", "2");
             return op;
         }, "it changed since the synchronization (size or date), so it was left as it is"},
        {"created folder holding a file", [&] {
             // A createdDir record has no fingerprint, so the check for emptiness is what keeps
             // the added file from going along.
             const SyncOp op = change(Op::createdDir, temp.folder("E"));
             temp.file("E/added.txt");
             return op;
         }, "the folder isn't empty, so it was left as it is"},
        {"empty folder holding a hidden file", [&] {
             const SyncOp op = change(Op::createdEmptyDir, temp.folder("F"));
             // Hidden files other than .DS_Store count as content. This record does have a
             // fingerprint, yet the reason expected is the one about the folder not being empty.
             temp.file("F/.hidden");
             return op;
         }, "the folder isn't empty, so it was left as it is"},
        {"replaced file whose old version was emptied from the Trash", [&] {
             const SyncOp op = replacedFile("g.txt", "old", "new");
             // Without the old version there is nothing to put back, so the new one must stay
             // where it is.
             QFile::remove(*op.trashPath);
             return op;
         }, "the old version is no longer in the Trash"},
        {"replaced file without its trash place", [&] {
             SyncOp op = replacedFile("h.txt", "old", "new");
             op.trashPath.reset();
             return op;
         }, "the old version is no longer in the Trash"},
        {"replaced file edited since", [&] {
             const SyncOp op = replacedFile("i.txt", "old", "new");
             // Going from 3 bytes to 6 makes the size differ, so the case doesn't depend on how
             // finely the file system keeps dates.
             temp.file("i.txt", "edited");
             return op;
         }, "it changed since the synchronization (size or date), so it was left as it is"},
        {"replaced file deleted since", [&] {
             const SyncOp op = replacedFile("j.txt", "old", "new");
             QFile::remove(op.path);
             return op;
         }, "it is no longer there"},
        {"trashed item emptied from the Trash", [&] {
             const SyncOp op = change(Op::trashed, temp / "k.txt", trash(temp.file("k.txt")));
             QFile::remove(*op.trashPath);
             return op;
         }, "it is no longer in the Trash"},
        {"trashed item whose place is taken again", [&] {
             const SyncOp op = change(Op::trashed, temp / "l.txt", trash(temp.file("l.txt", "old")));
             // Restoring now would overwrite the newer file, so the old one has to stay in the
             // Trash.
             temp.file("l.txt", "new");
             return op;
         }, "something else is at its place now"},
    };
    for (const auto& [name, make, reason] : cases) {
        SCOPED_TRACE(name);
        const SyncOp op = make();
        // Empty when nothing is at the path, so the later comparison also proves that the undo put
        // nothing there.
        const auto before = SyncUndo::fingerprint(QUrl::fromLocalFile(op.path));

        const SyncUndo::Outcome outcome = run({op});

        EXPECT_EQ(outcome.undoneCount, 0);
        EXPECT_EQ(outcome.leftLines, QStringList{op.path + ": " + reason});
        EXPECT_TRUE(outcome.errorLines.isEmpty());
        EXPECT_TRUE(outcome.journalItems.isEmpty());
        EXPECT_EQ(SyncUndo::fingerprint(QUrl::fromLocalFile(op.path)), before) << "the item was touched";
        // An old version still in the Trash must keep its info file as well. The cases that
        // emptied the Trash place or dropped it from the record have nothing to check here.
        if (op.trashPath && QFile::exists(*op.trashPath)) {
            EXPECT_TRUE(exists(infoFile(*op.trashPath)));
        }
    }
}

TEST_F(SyncUndoTest, StoppingReturnsTheChangesNotReachedInRecordedOrder)
{
    QList<SyncOp> changes;
    for (int index = 1; index <= 5; ++index)
        changes.append(change(Op::created, temp.file(u"f%1"_s.arg(index), "x")));
    int asked = 0;

    // The probe says yes on its third call only. The first two calls let f5 and f4 be undone, and
    // the third comes before f3, so f1 to f3 remain.
    const SyncUndo::Outcome outcome = run(changes, [&] { return ++asked == 3; });

    EXPECT_EQ(outcome.undoneCount, 2);
    EXPECT_TRUE(outcome.stopped);
    // The rest keeps its recorded order, not the order of undoing, so it can be passed to undo
    // again as it is.
    EXPECT_EQ(outcome.remaining, changes.first(3));
    EXPECT_FALSE(exists(temp / "f5"));
    EXPECT_TRUE(exists(temp / "f3"));
    EXPECT_EQ(SyncUndo::summary(outcome),
              u"Stopped. Undone: 2 · skipped: 0 · 3 not reached yet — Undo Sync continues from there"_s);
}

TEST_F(SyncUndoTest, AnEmptyListReportsOnceAndDoesNothing)
{
    QList<std::tuple<qint64, qint64, QString>> reports;
    const SyncUndo::Outcome outcome = SyncUndo::undo(
        {}, trashing, [&](qint64 done, qint64 total, const QString& name) { reports.append({done, total, name}); }, {});
    EXPECT_EQ(outcome.undoneCount, 0);
    EXPECT_FALSE(outcome.stopped);
    // Even with no changes the closing report comes, so a progress display still learns that the
    // work is over.
    EXPECT_EQ(reports, (QList<std::tuple<qint64, qint64, QString>>{{0, 0, ""}}));
}

TEST_F(SyncUndoTest, FailuresBecomeErrorLinesAndNeverLoseTheFile)
{
    const SyncOp created = change(Op::created, temp.file("locked.txt", "l"));
    const SyncOp replaced = replacedFile("doc.txt", "old", "new");
    ScriptedFaults faults;
    // Only the move of the old version out of the Trash fails. The new version must be back in
    // place afterwards, so that neither of the two is lost.
    faults.fail(FileSystemFaults::Call::rename, *replaced.trashPath, EACCES);
    const auto trashRefusingLocked = [&](const QUrl& url) -> std::optional<QUrl> {
        if (url.toLocalFile() == created.path)
            throw TrashError(u"“locked.txt” couldn't be moved to the Trash (Operation not permitted)."_s, EPERM);
        return trashItemReturningURL(url);
    };

    const SyncUndo::Outcome outcome = run({created, replaced}, {}, trashRefusingLocked);

    EXPECT_EQ(outcome.undoneCount, 0);
    // Errors come in the order of undoing, so doc.txt, recorded last, is listed first. That the
    // second item is tried at all shows that one failure doesn't end the run.
    EXPECT_EQ(outcome.errorLines,
              (QStringList{replaced.path + ": " + FileCopier::failureText("doc.txt", true, EACCES),
                           created.path + u": “locked.txt” couldn't be moved to the Trash (Operation not permitted)."_s}));
    EXPECT_EQ(contents(replaced.path), "new") << "the synchronised version went back to its place";
    EXPECT_EQ(contents(*replaced.trashPath), "old");
    EXPECT_TRUE(exists(created.path));
    EXPECT_EQ(SyncUndo::summary(outcome), "Undone: 0 · skipped: 2\nErrors (2):\n" + outcome.errorLines.join('\n'));
}

TEST_F(SyncUndoTest, TheSummaryListsWhatWasLeftAndWhatFailed)
{
    // The skipped count adds the left and the failed items, 2 + 1 = 3 in the last case, while
    // changes not reached are counted apart. A section without lines is omitted along with its
    // heading.
    const struct {
        SyncUndo::Outcome outcome;
        QString expected;
    } cases[] = {
        {{.undoneCount = 4, .leftLines = {"/r/a: it is no longer there"}},
         "Undone: 4 · skipped: 1\nLeft as they are (1):\n/r/a: it is no longer there"},
        {{.undoneCount = 7}, "Undone: 7 · skipped: 0"},
        {{.undoneCount = 1, .leftLines = {"/r/a: x", "/r/b: y"}, .errorLines = {"/r/c: z"}, .stopped = true,
          .remaining = {SyncOp{}}},
         u"Stopped. Undone: 1 · skipped: 3 · 1 not reached yet — Undo Sync continues from there\n"
         "Left as they are (2):\n/r/a: x\n/r/b: y\nErrors (1):\n/r/c: z"_s},
    };
    for (const auto& [outcome, expected] : cases)
        EXPECT_EQ(SyncUndo::summary(outcome), expected);

    PseudoBundle bundle;
    // Installed after the plain cases, because it changes the translated text they compare. The
    // brackets surround the translated parts; the item's own line passes through without them.
    bundle.install();
    EXPECT_EQ(SyncUndo::summary(cases[0].outcome),
              u"⟦Undone: 4 · skipped: 1⟧\n⟦Left as they are (1):⟧\n/r/a: it is no longer there"_s);
}

TEST_F(SyncUndoTest, FingerprintsTellFilesLinksAndFoldersApart)
{
    const QString file = temp.file("f.bin", "12345");
    setTime(file, 1'700'000'000, 123'456'789);
    EXPECT_EQ(SyncUndo::fingerprint(QUrl::fromLocalFile(file)),
              (SyncUndo::Fingerprint{5, 1'700'000'000'123'456'789}));

    // The link's target doesn't exist, so the fingerprint can only come from the link itself. Its
    // size is the length of the target path: the temporary folder, a slash and the 14 bytes of the
    // name.
    ASSERT_TRUE(QFile::link(temp / "missing target", temp / "link"));
    setTime(temp / "link", 1'600'000'000, 1);
    EXPECT_EQ(SyncUndo::fingerprint(QUrl::fromLocalFile(temp / "link")),
              (SyncUndo::Fingerprint{qint64(QByteArray("missing target").size() + temp.path().size() + 1),
                                     1'600'000'000'000'000'001}));

    // A folder: its regular files' sizes, and the newest file or link time
    // to the millisecond.
    temp.file("D/a.txt", "aaa");
    temp.file("D/sub/.b", "bbbb");
    ASSERT_TRUE(QFile::link(temp / "D/a.txt", temp / "D/sub/to-a"));
    // The sizes give 3 + 4 = 7, with the link adding nothing. The link is newest at 500'000 ns
    // past the second, which rounds up to 1 ms, while the 499'999 ns of .b would round down to 0.
    // The later date of D/sub must not count.
    setTime(temp / "D/a.txt", 1'700'000'000, 0);
    setTime(temp / "D/sub/.b", 1'700'000'001, 499'999);
    setTime(temp / "D/sub/to-a", 1'700'000'001, 500'000);
    setTime(temp / "D/sub", 1'800'000'000, 0);
    EXPECT_EQ(SyncUndo::fingerprint(QUrl::fromLocalFile(temp / "D")),
              (SyncUndo::Fingerprint{7, 1'700'000'001'001'000'000}));

    temp.folder("Empty");
    // With no files inside, the folder's own date is used, and 1'499'999 ns rounds to 1 ms.
    setTime(temp / "Empty", 1'650'000'000, 1'499'999);
    EXPECT_EQ(SyncUndo::fingerprint(QUrl::fromLocalFile(temp / "Empty")),
              (SyncUndo::Fingerprint{0, 1'650'000'000'001'000'000}));

    EXPECT_EQ(SyncUndo::fingerprint(QUrl::fromLocalFile(temp / "nothing")), std::nullopt);
}

TEST_F(SyncUndoTest, OnlyDSStoreEntriesLeaveAFolderEmpty)
{
    temp.folder("empty");
    temp.file("store/.DS_Store");
    temp.file("hidden/.x");
    temp.file("both/.DS_Store");
    temp.file("both/a");
    temp.file("file", "f");
    // A plain file and a missing path must both answer false, so that neither passes for an empty
    // folder.
    const struct {
        const char* path;
        bool empty;
    } cases[] = {{"empty", true}, {"store", true}, {"hidden", false}, {"both", false}, {"file", false}, {"missing", false}};
    for (const auto& [path, empty] : cases)
        EXPECT_EQ(SyncUndo::isEmptyFolder(QUrl::fromLocalFile(temp / path)), empty) << path;
}

} // namespace
