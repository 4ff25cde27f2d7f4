/*
 * Runs lists of actions through sync on real folders and checks what each run leaves behind: the
 * report, the progress calls, the files in both trees and the Trash, and the journal entry an undo
 * would follow. SyncRunTest owns the roots, the journal and the progress list; run passes them to
 * sync, and recorded is called afterwards because the entry arrives through the event loop. Fault
 * classes refuse writes or reads so that the ways out of a failure can be followed. The later
 * tests change folders during or before a run, and one carries a mirror run through to its undo.
 */
#include "files/compare/SyncRun.h"

#include "core/fileops/FileCopierFixture.h"
#include "core/undo/SyncUndo.h"
#include "core/undo/UndoFixture.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "files/compare/FolderCompare.h"
#include "files/compare/SyncPlan.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/EventLoop.h"
#include "support/FolderTree.h"
#include "support/LockingFaults.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <tuple>

using namespace Qt::StringLiterals;

namespace tarnwick::FolderCompare {
namespace {

using Kind = Action::Kind;
using Op = SyncOp::Kind;
using Call = FileSystemFaults::Call;

// Copies into the folder stop after their first transfer, as a full disk
// stops them.
class FailingCopies : public FileSystemFaults {
public:
    // The slash at the end keeps the match to what lies inside the folder: with “R/” a neighbour
    // named “Rest” is not affected.
    explicit FailingCopies(QString folder) : folder_(std::move(folder) + u'/') {}

    int error(Call call, const QString& path) override
    {
        // Other calls, and writes outside the folder, go through as usual.
        if (call != Call::write || !path.startsWith(folder_))
            return 0;
        // The copies may be made by several workers, and the counter and the set are shared
        // between them.
        const std::lock_guard guard(lock_);
        written_.insert(path);
        // The counter rises with each write but its old value decides: the first write passes, the
        // second and all later ones find the disk full. It counts over the whole folder and not
        // per file.
        return writes_++ == 0 ? 0 : ENOSPC;
    }
    // Small transfers force a copy to fail halfway. The 15 bytes of “the new version” need more
    // than one, so the second is refused when a part is already written; a text of four bytes
    // would be complete after the first.
    qint64 transferLimit(const QString&) override { return 4; }

    // The files the copies wrote into.
    QSet<QString> written() const
    {
        // The set is copied while the lock is held, so the caller's copy cannot change under its
        // hands.
        const std::lock_guard guard(lock_);
        return written_;
    }

private:
    QString folder_;
    // Mutable so that the const written() can take it too.
    mutable std::mutex lock_;
    int writes_ = 0;
    QSet<QString> written_;
};

// Two folders "L" and "R", a Trash in the test's own home and a journal of
// the test's own.
class SyncRunTest : public test::UndoTest {
protected:
    void SetUp() override
    {
        temp.folder(u"L"_s);
        temp.folder(u"R"_s);
    }

    QString left(const QString& relative) const { return temp / (u"L/"_s + relative); }
    QString right(const QString& relative) const { return temp / (u"R/"_s + relative); }

    // Both URLs follow from the one relative path. A test that needs a different source or target
    // changes the action afterwards.
    Action copyRight(const QString& relative, bool overwritesNewer = false) const
    {
        return {.kind = Kind::copyRight,
                .relPath = relative,
                .from = fileURL(left(relative)),
                .to = fileURL(right(relative)),
                .overwritesNewer = overwritesNewer};
    }
    // The path is absolute and the relative name is only what the report shows.
    Action trashing(const QString& path, const QString& relative) const
    {
        return {.kind = Kind::trash, .relPath = relative, .from = fileURL(path), .to = fileURL(path)};
    }

    // The usual way to the Trash for run. Tests pass their own function instead when something has
    // to happen around the move.
    static std::optional<QUrl> toTrash(const QUrl& url) { return trashItemReturningURL(url); }

    // By default nothing cancels the run. The progress list only grows, so a test that runs twice
    // clears it in between to see the second run alone.
    SyncReport run(const QList<Action>& actions, const TrashItem& trash = toTrash,
                   const std::function<bool()>& isCancelled = [] { return false; })
    {
        return sync(
            actions, trash,
            [&](qint64 index, qint64 total, const QString& relPath) { progress.append({index, total, relPath}); },
            isCancelled, u"Left to right L R"_s, journal);
    }

    // The entry the run recorded, once its queued call was delivered.
    std::optional<JournalEntry> recorded()
    {
        // The entry is delivered by a queued call and therefore needs a running event loop; read
        // straight after the run, the journal would still look empty.
        test::runEventLoop(std::chrono::milliseconds(20));
        if (journal.entries().isEmpty())
            return std::nullopt;
        // One run makes at most one entry. A test that runs again has to clear the journal first,
        // or this expectation fails in the second round.
        EXPECT_EQ(journal.entries().size(), 1);
        return journal.entries().first();
    }

    // Hidden entries are included so that leftovers cannot go unseen, and System is needed because
    // QDir lists dangling links only with it.
    QStringList trashed() const { return QDir(homeTrash() + u"/files"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System); }

    static void dated(const QString& path, qint64 seconds)
    {
        // Access and modification time are both set, in whole seconds, and on a link itself rather
        // than on what it points to.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    static SyncOp stamped(Op kind, const QString& path, std::optional<QString> trashPath = std::nullopt)
    {
        // Reads size and date from the disk as they are now, so it has to be called after the run,
        // when the path holds what the run put there.
        const SyncUndo::Fingerprint print = SyncUndo::fingerprint(fileURL(path)).value();
        return {.kind = kind, .path = path, .trashPath = std::move(trashPath), .size = print.size,
                .mtimeNs = print.mtimeNs};
    }

    // Lies beside L and R, so it never shows up in the trees the tests compare.
    OperationJournal journal{temp / u"journal.json"_s};
    QList<std::tuple<qint64, qint64, QString>> progress;
};

TEST_F(SyncRunTest, AnEmptyListReportsNothingAndEndsItsProgress)
{
    EXPECT_EQ(run({}), SyncReport{});
    // The end is announced by a call with index and total alike and no path, even if there was
    // nothing to do.
    EXPECT_EQ(progress, (QList<std::tuple<qint64, qint64, QString>>{{0, 0, QString()}}));
    EXPECT_FALSE(recorded());
}

TEST_F(SyncRunTest, ACancelStopsBeforeTheNextActionAndTheStartedOnesStay)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.file(u"L/b.txt"_s, "b");
    const QString extra = temp.file(u"R/extra.txt"_s, "x");
    const QList<Action> actions{copyRight(u"a.txt"_s), copyRight(u"b.txt"_s), trashing(extra, u"extra.txt"_s)};

    // Cancelled from the start: no action is announced, but the closing call still comes, with all
    // three actions as its total.
    const SyncReport before = run(actions, toTrash, [] { return true; });
    EXPECT_TRUE(before.cancelled);
    EXPECT_EQ(before.copied, 0);
    EXPECT_EQ(progress, (QList<std::tuple<qint64, qint64, QString>>{{3, 3, QString()}}));
    EXPECT_EQ(test::tree(temp / u"R"_s), QStringList{u"extra.txt=x"_s});
    EXPECT_FALSE(before.journalID);
    EXPECT_FALSE(recorded());

    // Otherwise the closing call of the first run would stand at the front of the list.
    progress.clear();
    int asked = 0;
    // The first question is answered with no and the second with yes. That one copy is made shows
    // that the question is asked once before each action.
    const SyncReport midway = run(actions, toTrash, [&] { return ++asked > 1; });
    EXPECT_TRUE(midway.cancelled);
    EXPECT_EQ(midway.copied, 1);
    // The progress jumps from action 0 to the end; b.txt and extra.txt are never announced.
    EXPECT_EQ(progress, (QList<std::tuple<qint64, qint64, QString>>{{0, 3, u"a.txt"_s}, {3, 3, QString()}}));
    EXPECT_EQ(test::tree(temp / u"R"_s), (QStringList{u"a.txt=a"_s, u"extra.txt=x"_s}));
    const std::optional<JournalEntry> entry = recorded();
    ASSERT_TRUE(entry);
    // The report names the entry, so that a caller can find this very run in the journal.
    EXPECT_EQ(entry->id, midway.journalID);
}

TEST_F(SyncRunTest, SkipsAreListedWithTheirNotesAndTouchNothing)
{
    temp.file(u"L/a.txt"_s, "a");
    Action noted = copyRight(u"a.txt"_s);
    noted.kind = Kind::skip;
    noted.note = QString::fromUtf8(kSameDateNote);
    // The second skip has no note at all and must fall back to a general phrase.
    Action plain = noted;
    plain.relPath = u"b/c.txt"_s;
    plain.note.reset();

    const SyncReport report = run({noted, plain});
    EXPECT_EQ(report.skipped, (QStringList{u"a.txt: same date but different content — neither is newer, decide by hand"_s,
                                           u"b/c.txt: left as it is"_s}));
    EXPECT_TRUE(report.errors.isEmpty());
    EXPECT_EQ(report.copied, 0);
    EXPECT_TRUE(test::tree(temp / u"R"_s).isEmpty());
    // A run that changed nothing leaves no entry, and so has no id to report.
    EXPECT_FALSE(report.journalID);
    EXPECT_FALSE(recorded());
}

TEST_F(SyncRunTest, ACopyIntoMissingFoldersMakesThemAndRecordsThemTopmostFirst)
{
    temp.file(u"L/deep/er/x.txt"_s, "x");
    // The date lies far in the past, so a copy that was given the current time would be noticed.
    dated(left(u"deep/er/x.txt"_s), 1'600'000'000);

    const SyncReport report = run({copyRight(u"deep/er/x.txt"_s)});
    EXPECT_EQ(report.copied, 1);
    EXPECT_EQ(report.replaced, 0);
    EXPECT_TRUE(report.errors.isEmpty());
    EXPECT_EQ(test::tree(temp / u"R"_s), (QStringList{u"deep/"_s, u"deep/er/"_s, u"deep/er/x.txt=x"_s}));
    // The fingerprint counts nanoseconds. The factor is a qint64 because the product, 1.6e18, is
    // far beyond an int.
    EXPECT_EQ(SyncUndo::fingerprint(fileURL(right(u"deep/er/x.txt"_s)))->mtimeNs, 1'600'000'000 * qint64(1'000'000'000));

    const std::optional<JournalEntry> entry = recorded();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, report.journalID);
    EXPECT_EQ(entry->kind, JournalEntry::Kind::sync);
    EXPECT_EQ(entry->note, u"Left to right L R"_s);
    EXPECT_EQ(entry->items, (QList<JournalEntry::Item>{{.from = left(u"deep/er/x.txt"_s), .to = right(u"deep/er/x.txt"_s)}}));
    // The folders made on the way appear among the operations only; the items above list just the
    // file the user asked for. The file carries its size and date, the folders do not.
    EXPECT_EQ(entry->syncOps, (QList<SyncOp>{{.kind = Op::createdDir, .path = right(u"deep"_s)},
                                            {.kind = Op::createdDir, .path = right(u"deep/er"_s)},
                                            stamped(Op::created, right(u"deep/er/x.txt"_s))}));
}

TEST_F(SyncRunTest, WhatACopyReplacesGoesToTheTrashFirst)
{
    // A dangling link holds the name as much as a file does.
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a dangling link" : "a file");
        // Each round has a name of its own, as the file of the first round is still there in the
        // second.
        const QString name = link ? u"l.txt"_s : u"a.txt"_s;
        temp.file(u"L/"_s + name, "new");
        // A check that follows links would take this name for free, because nothing named
        // “nowhere” exists. The link must still be moved away and counted as replaced.
        if (link)
            ASSERT_EQ(::symlink("nowhere", nativePath(right(name)).constData()), 0);
        else
            temp.file(u"R/"_s + name, "old");

        const SyncReport report = run({copyRight(name, true)});
        EXPECT_EQ(report.copied, 1);
        EXPECT_EQ(report.replaced, 1);
        // Counted because the action was flagged as overwriting a newer file.
        EXPECT_EQ(report.replacedNewer, 1);
        EXPECT_TRUE(report.errors.isEmpty());
        EXPECT_EQ(contents(right(name)), "new");

        const std::optional<JournalEntry> entry = recorded();
        ASSERT_TRUE(entry);
        ASSERT_EQ(entry->items.size(), 2);
        // The Trash picks the name, so it is read from the entry instead of being assumed.
        const QString place = entry->items[0].to.value_or(QString());
        EXPECT_EQ(entry->items[0].from, right(name));
        EXPECT_TRUE(place.startsWith(homeTrash() + u"/files/"_s)) << place.toStdString();
        // The old version comes first and the new one second, in the order in which they were
        // moved.
        EXPECT_EQ(entry->items[1], (JournalEntry::Item{.from = left(name), .to = right(name)}));
        // Two items but one operation: it holds the fingerprint of the new file together with the
        // place of the old one, which is what it takes to swap them back.
        EXPECT_EQ(entry->syncOps, QList<SyncOp>{stamped(Op::replaced, right(name), place)});
        struct stat status;
        // Looks at the entry itself without following it, since a dangling link has no target to
        // ask about.
        ASSERT_EQ(::lstat(nativePath(place).constData(), &status), 0);
        EXPECT_EQ(S_ISLNK(status.st_mode), link);
        if (!link) {
            EXPECT_EQ(contents(place), "old");
        }
        // The next round expects to find just its own entry.
        journal.clear();
    }
}

TEST_F(SyncRunTest, ALockedReceivingFileIsLeftAsItIs)
{
    temp.file(u"L/a.txt"_s, "new");
    temp.file(u"R/a.txt"_s, "old");
    // Holds the lock for as long as it exists, so it must live through the run.
    const test::LockingFaults locked(right(u"a.txt"_s));

    const SyncReport report = run({copyRight(u"a.txt"_s)});
    EXPECT_EQ(report.errors, QStringList{u"a.txt: the file on the receiving side is locked, so it was left as it is. "
                                         "Unlock it (sudo chattr -i) and synchronize again."_s});
    EXPECT_EQ(report.copied + report.replaced + report.trashed, 0);
    EXPECT_EQ(contents(right(u"a.txt"_s)), "old");
    // The lock is noticed before anything is moved: an empty Trash shows that the old file did not
    // go there first.
    EXPECT_TRUE(trashed().isEmpty());
    EXPECT_FALSE(recorded());
}

TEST_F(SyncRunTest, ACopyThatFailsPutsTheOldVersionBack)
{
    temp.file(u"L/a.txt"_s, "the new version");
    temp.file(u"R/a.txt"_s, "old");
    const FailingCopies full(temp / u"R"_s);

    const SyncReport report = run({copyRight(u"a.txt"_s, true)});
    ASSERT_EQ(report.errors.size(), 1);
    // Only the beginning and the end of the message are fixed by the test; what stands between
    // them is left open.
    EXPECT_TRUE(report.errors[0].startsWith(u"a.txt: “a.txt” doesn't fit"_s)) << report.errors[0].toStdString();
    EXPECT_TRUE(report.errors[0].endsWith(u". The old version was kept in place."_s)) << report.errors[0].toStdString();
    EXPECT_EQ(report.copied, 0);
    // The old version was moved away and brought back, so nothing counts as replaced in the end,
    // and the newer file is not counted either.
    EXPECT_EQ(report.replaced, 0);
    EXPECT_EQ(report.replacedNewer, 0);
    // Nothing half-copied, under its name or aside; the Trash as it was.
    EXPECT_EQ(test::tree(temp / u"R"_s), QStringList{u"a.txt=old"_s});
    EXPECT_TRUE(trashed().isEmpty());
    // The Trash keeps a description in info for each item in files. Putting a file back has to
    // remove both, or the Trash would show an item that is gone.
    EXPECT_TRUE(QDir(homeTrash() + u"/info"_s).isEmpty());
    EXPECT_FALSE(recorded());
}

TEST_F(SyncRunTest, ACopyThatFailsWithNothingToPutBackLeavesNothingAtItsPlace)
{
    temp.file(u"L/new/a.txt"_s, "the new version");
    temp.file(u"L/b.txt"_s, "b");
    const FailingCopies full(temp / u"R"_s);

    const SyncReport report = run({copyRight(u"new/a.txt"_s)});
    ASSERT_EQ(report.errors.size(), 1);
    EXPECT_TRUE(report.errors[0].startsWith(u"new/a.txt: “a.txt” doesn't fit"_s)) << report.errors[0].toStdString();
    // Nothing was replaced, so the message must not claim that something was kept.
    EXPECT_FALSE(report.errors[0].contains(u"old version"_s));
    // It was written under a hidden name beside its place, never at it.
    const QSet<QString> written = full.written();
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.begin()->startsWith(right(u"new/.tw-sync-"_s))) << written.begin()->toStdString();
    // The folder made for it stays, empty; made folders alone are no entry.
    EXPECT_EQ(test::tree(temp / u"R"_s), QStringList{u"new/"_s});
    EXPECT_FALSE(report.journalID);
    EXPECT_FALSE(recorded());
}

TEST_F(SyncRunTest, WhatTakesTheNameMeanwhileIsNeverReplaced)
{
    temp.file(u"L/a.txt"_s, "new");
    temp.file(u"R/a.txt"_s, "old");
    // Someone writes a new a.txt the moment the old one has gone.
    const auto trashThenWrite = [&](const QUrl& url) {
        // The move comes first and the new file second, so the name is taken again by the time the
        // copy wants to go there.
        const std::optional<QUrl> place = trashItemReturningURL(url);
        temp.file(u"R/a.txt"_s, "someone else's");
        return place;
    };

    const SyncReport report = run({copyRight(u"a.txt"_s)}, trashThenWrite);
    ASSERT_EQ(report.errors.size(), 1);
    EXPECT_TRUE(report.errors[0].startsWith(u"a.txt: “a.txt” can't be copied: something with the same name"_s))
        << report.errors[0].toStdString();
    // The old file has left for good and counts as replaced, although no copy arrived. It cannot
    // come back either, because that would overwrite the newcomer.
    EXPECT_EQ(report.replaced, 1);
    EXPECT_EQ(report.copied, 0);
    EXPECT_EQ(test::tree(temp / u"R"_s), QStringList{u"a.txt=someone else's"_s});

    // The old version stays in the Trash, recorded for the undo.
    const std::optional<JournalEntry> entry = recorded();
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->items.size(), 1);
    const QString place = entry->items[0].to.value_or(QString());
    EXPECT_EQ(contents(place), "old");
    // The operation is a plain trashed one, without size and date: there is no file of the run at
    // this path that could be recognised later.
    EXPECT_EQ(entry->syncOps, (QList<SyncOp>{{.kind = Op::trashed, .path = right(u"a.txt"_s), .trashPath = place}}));
}

TEST_F(SyncRunTest, AFolderCopiedEmptyIsRecordedAsSuchAndOneWithHiddenEntriesIsNot)
{
    temp.folder(u"L/Empty"_s);
    // To a listing without hidden entries this folder would look as empty as the other one.
    temp.file(u"L/Hidden/.keep"_s);

    const SyncReport report = run({copyRight(u"Empty"_s), copyRight(u"Hidden"_s)});
    EXPECT_EQ(report.copied, 2);
    EXPECT_EQ(test::tree(temp / u"R"_s), (QStringList{u"Empty/"_s, u"Hidden/"_s, u"Hidden/.keep="_s}));
    const std::optional<JournalEntry> entry = recorded();
    ASSERT_TRUE(entry);
    // The two kinds keep them apart: only a folder that was truly empty when copied may be
    // recorded as such, so hidden entries have to be counted.
    EXPECT_EQ(entry->syncOps, (QList<SyncOp>{stamped(Op::createdEmptyDir, right(u"Empty"_s)),
                                            stamped(Op::created, right(u"Hidden"_s))}));
}

TEST_F(SyncRunTest, AFolderWithoutOwnerWriteGoesToTheTrashOnASecondTryAndKeepsItsMode)
{
    const QString folder = temp.folder(u"R/X"_s);
    temp.file(u"R/X/inner.txt"_s, "i");
    // The file is put inside first, since a folder without write permission could not take it for
    // an ordinary user.
    ASSERT_EQ(::chmod(nativePath(folder).constData(), 0555), 0);
    // The Trash refuses a folder it may not change, as it does for a user.
    int attempts = 0;
    // Takes the place of the Trash, counts how often it is asked, and checks the folder's mode on
    // every call. The second try can only succeed if the run has given the owner write permission
    // in between.
    const auto refusing = [&](const QUrl& url) {
        ++attempts;
        const std::optional<EntryStatus> status = entryStatus(nativePath(url));
        if (status && status->isFolder() && !(status->permissions & S_IWUSR))
            throw TrashError(u"“X” couldn't be moved to the Trash (Permission denied)."_s, EACCES);
        return std::optional(trashItemReturningURL(url));
    };

    const SyncReport report = run({trashing(folder, u"X"_s)}, refusing);
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(u'\n').toStdString();
    EXPECT_EQ(report.trashed, 1);
    // One refusal and one success; a third attempt or a first that passes would mean the run took
    // another way.
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(exists(folder));
    const std::optional<JournalEntry> entry = recorded();
    ASSERT_TRUE(entry);
    const QString place = entry->items.value(0).to.value_or(QString());
    EXPECT_EQ(entry->items, (QList<JournalEntry::Item>{{.from = folder, .to = place}}));
    EXPECT_EQ(entry->syncOps, (QList<SyncOp>{{.kind = Op::trashed, .path = folder, .trashPath = place}}));
    struct stat status;
    ASSERT_EQ(::lstat(nativePath(place).constData(), &status), 0);
    // The write permission was lent for the move alone: in the Trash the folder has its old mode
    // again. The mask leaves out the bits for the kind of entry.
    EXPECT_EQ(status.st_mode & 07777, 0555u);
    EXPECT_EQ(contents(place + u"/inner.txt"_s), "i");
}

TEST_F(SyncRunTest, AFailedActionIsOneLineAndTheRunGoesOn)
{
    // Never created, so the very first action fails and the two after it show that the run goes
    // on.
    const QString gone = right(u"gone.txt"_s);
    const QString extra = temp.file(u"R/extra.txt"_s, "x");
    temp.file(u"L/a.txt"_s, "a");

    const SyncReport report = run({trashing(gone, u"gone.txt"_s), copyRight(u"a.txt"_s), trashing(extra, u"extra.txt"_s)});
    ASSERT_EQ(report.errors.size(), 1);
    // This prefix is ten characters long, and the next check cuts just these off, so that it finds
    // the name in the message itself and not in the prefix.
    EXPECT_TRUE(report.errors[0].startsWith(u"gone.txt: "_s)) << report.errors[0].toStdString();
    // The Trash's own sentence, which names the item.
    EXPECT_TRUE(report.errors[0].sliced(10).contains(u"gone.txt"_s)) << report.errors[0].toStdString();
    EXPECT_EQ(report.copied, 1);
    EXPECT_EQ(report.trashed, 1);
    EXPECT_EQ(test::tree(temp / u"R"_s), QStringList{u"a.txt=a"_s});
}

// Reading the sources whose names end in `ending` is refused.
class UnreadableSources : public FileSystemFaults {
public:
    // Takes the end of a name, so one object can refuse many files spread over many folders.
    explicit UnreadableSources(QString ending) : ending_(std::move(ending)) {}

    int error(Call call, const QString& path) override
    {
        // Only reading is refused; the same path can still be written or asked about. The ending
        // is not changed after construction, so several workers can ask at once without a lock.
        return call == Call::read && path.endsWith(ending_) ? EACCES : 0;
    }

private:
    QString ending_;
};

// Many copies over many folders, some replacing what is there and some
// failing, between a trash and a skip: the workers make the copies side by
// side, yet the report and the journal list every action in the plan's
// order, as one action after the other would.
TEST_F(SyncRunTest, CopiesMadeSideBySideAreReportedAndRecordedInThePlansOrder)
{
    // Lies outside the twelve folders, so its trash does not depend on any of the copies.
    const QString extra = temp.file(u"R/extra.txt"_s, "x");
    QList<Action> actions;
    // Files in the way of every eleventh copy; those whose name ends in 3
    // cannot be read.
    QStringList replacing;
    QSet<QString> there;
    for (int i = 0; i < 240; ++i) {
        // Neighbouring copies go to different folders: number 13 becomes “f1/n13.txt” and number
        // 14 “f2/n14.txt”.
        const QString relative = u"f%1/n%2.txt"_s.arg(i % 12).arg(i);
        // Each file holds its own number, so a copy that ended up under the wrong name would be
        // found out.
        temp.file(u"L/"_s + relative, QByteArray::number(i));
        // Hits 5, 16, 27 and so on up to 236, which makes 22 files that are already there.
        if (i % 11 == 5) {
            replacing.append(temp.file(u"R/"_s + relative, "old"));
            // These folders exist before the run and must not be expected among the ones it made.
            there.insert(parentOfPath(replacing.last()));
        }
        actions.append(copyRight(relative));
        if (i == 100)
            actions.append(trashing(extra, u"extra.txt"_s));
        // This note is present but empty. The report then shows “kept.txt: ” with nothing after
        // it, unlike a skip without a note, which gets the general phrase.
        if (i == 150)
            actions.append({.kind = Kind::skip, .relPath = u"kept.txt"_s, .note = u""_s});
    }
    // Set up after the files are written and in force until the test ends.
    UnreadableSources refused(u"3.txt"_s);
    QStringList unreadable;
    for (const Action& action : std::as_const(actions)) {
        if (action.kind == Kind::copyRight && action.relPath.endsWith(u"3.txt"_s))
            unreadable.append(action.relPath);
    }

    const SyncReport report = run(actions);
    EXPECT_EQ(report.trashed, 1);
    EXPECT_EQ(report.skipped, QStringList{u"kept.txt: "_s});
    QStringList failed;
    // The text before the first colon is the path of the action; the reasons are left out of the
    // comparison.
    for (const QString& line : report.errors)
        failed.append(line.section(u':', 0, 0));
    // Compared as lists, so the failures must also come in the order of the plan, whichever worker
    // was done first.
    EXPECT_EQ(failed, unreadable);
    qint64 replaced = 0;
    // Of the 22 files in the way, numbers 93 and 203 end in 3 and cannot be read. Their old
    // versions come back, so 20 count as replaced.
    for (const Action& action : std::as_const(actions))
        replaced += replacing.contains(localPath(action.to)) && !unreadable.contains(action.relPath) ? 1 : 0;
    // Guards the setup: with no or few replaced files the next expectation would prove little.
    EXPECT_GT(replaced, 10);
    EXPECT_EQ(report.replaced, replaced);
    // Every tenth number ends in 3, which makes 24 refused copies and leaves 216.
    EXPECT_EQ(report.copied, 240 - unreadable.size());

    // What the journal lists, built one action after the other.
    QList<std::pair<QString, QString>> items;
    QList<std::pair<Op, QString>> ops;
    // Starts with the folders that already held a file; any folder not in this set would be
    // expected as made by the run, once, ahead of the first file in it.
    QSet<QString> folders = there;
    for (const Action& action : std::as_const(actions)) {
        const QString to = localPath(action.to);
        if (action.kind == Kind::trash) {
            // The place in the Trash cannot be foreseen, so an empty string holds it here and
            // below.
            items.emplaceBack(to, QString());
            ops.emplaceBack(Op::trashed, to);
            continue;
        }
        if (action.kind != Kind::copyRight)
            continue;
        const QString folder = parentOfPath(to);
        if (!folders.contains(folder)) {
            folders.insert(folder);
            ops.emplaceBack(Op::createdDir, folder);
        }
        const bool old = replacing.contains(to);
        if (unreadable.contains(action.relPath)) {
            // The old version came back; nothing of it is listed.
            continue;
        }
        // A replaced file gives two items, the old one on its way to the Trash and then the new
        // one, but a single operation.
        if (old)
            items.emplaceBack(to, QString());
        items.emplaceBack(standardizedPath(action.from), to);
        ops.emplaceBack(old ? Op::replaced : Op::created, to);
    }
    const std::optional<JournalEntry> entry = recorded();
    ASSERT_TRUE(entry);
    QList<std::pair<QString, QString>> listed;
    // Any place in the Trash is turned into an empty string to match the list above. A question
    // mark stands for a missing value, which no expected item contains, so it would show up as a
    // difference.
    for (const JournalEntry::Item& item : entry->items)
        listed.emplaceBack(item.from.value_or(u"?"_s), item.to && item.to->startsWith(homeTrash()) ? QString() : item.to.value_or(u"?"_s));
    EXPECT_EQ(listed, items);
    QList<std::pair<Op, QString>> recordedOps;
    // Only kind and path are compared; an entry without operations gives an empty list and fails
    // below rather than stopping here.
    for (const SyncOp& op : entry->syncOps.value_or(QList<SyncOp>()))
        recordedOps.emplaceBack(op.kind, op.path);
    EXPECT_EQ(recordedOps, ops);
    for (const Action& action : std::as_const(actions)) {
        if (action.kind == Kind::copyRight && !unreadable.contains(action.relPath)) {
            // The lists could be right while the files are not, so every copy that was made is
            // compared with its source.
            EXPECT_EQ(contents(localPath(action.to)), contents(localPath(action.from))) << action.relPath.toStdString();
        }
    }
}

// Actions on one tree are made in the plan's order even when the first is
// a copy the workers make: a copy into a folder a copy just made replaces
// what that copy brought, and a trash of the folder a copy went into takes
// the copy with it.
TEST_F(SyncRunTest, AnActionInsideOrAboveACopyComesAfterIt)
{
    temp.file(u"L/d/x.txt"_s, "x from d");
    temp.file(u"L/x.txt"_s, "x alone");
    temp.file(u"L/e/y.txt"_s, "y");
    // Starts as a copy of L/x.txt and is then pointed into d, the folder that the action before it
    // brings.
    Action inside = copyRight(u"x.txt"_s);
    inside.relPath = u"d/x.txt"_s;
    inside.to = fileURL(right(u"d/x.txt"_s));

    // In this order d/x.txt first arrives with d and is then replaced by the single file, and
    // e/y.txt arrives before e is trashed. Made the other way round, the copy of d would meet a
    // name that is taken, and the trash of e would find nothing.
    const SyncReport report = run({copyRight(u"d"_s), inside, copyRight(u"e/y.txt"_s),
                                   trashing(right(u"e"_s), u"e"_s)});
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(u'\n').toStdString();
    EXPECT_EQ(report.copied, 3);
    EXPECT_EQ(report.replaced, 1);
    EXPECT_EQ(report.trashed, 1);
    // The content tells which copy came last.
    EXPECT_EQ(test::tree(temp / u"R"_s), (QStringList{u"d/"_s, u"d/x.txt=x alone"_s}));
    const QStringList inTrash = trashed();
    // The replaced x.txt and the folder e.
    EXPECT_EQ(inTrash.size(), 2) << inTrash.join(u' ').toStdString();
    for (const QString& name : inTrash) {
        const QString place = homeTrash() + u"/files/"_s + name;
        // The names are chosen by the Trash, so the first letter is all that is used to tell the
        // two apart.
        if (name.startsWith(u'e')) {
            EXPECT_EQ(test::tree(place), QStringList{u"y.txt=y"_s});
        } else {
            EXPECT_EQ(contents(place), "x from d");
        }
    }
}

TEST_F(SyncRunTest, AFolderThatBecameALinkSinceThePlanIsNotWrittenThrough)
{
    temp.file(u"L/docs/a.txt"_s, "a");
    temp.file(u"L/docs/b.txt"_s, "b");
    const QString elsewhere = temp.file(u"elsewhere/b.txt"_s, "keep");
    temp.folder(u"R/docs"_s);
    // The plan is made while R/docs is still a real folder, so it holds two ordinary copies and no
    // skip for a link.
    const QList<Action> actions = plan({fileURL(temp / u"L"_s), fileURL(temp / u"R"_s),
                                        compare(inventory(fileURL(temp / u"L"_s), false),
                                                inventory(fileURL(temp / u"R"_s), false), {}),
                                        {}},
                                       SyncDirection::leftToRight, false);
    ASSERT_EQ(actions.size(), 2);
    ASSERT_TRUE(QDir(temp / u"R/docs"_s).removeRecursively());
    // From here on every path below R/docs leads into elsewhere, where a b.txt is waiting to be
    // overwritten or trashed by mistake.
    ASSERT_EQ(::symlink(nativePath(temp / u"elsewhere"_s).constData(), nativePath(right(u"docs"_s)).constData()), 0);
    Action trash = trashing(right(u"docs/b.txt"_s), u"docs/b.txt"_s);

    const SyncReport report = run({actions[0], actions[1], trash});
    const QString why = u"a folder on the way is now a link to somewhere else — nothing is changed through links"_s;
    // All three are refused, the trash as well as the copies: the way to the target is checked
    // again during the run and not only when planning.
    EXPECT_EQ(report.errors, (QStringList{u"docs/a.txt: "_s + why, u"docs/b.txt: "_s + why, u"docs/b.txt: "_s + why}));
    EXPECT_EQ(test::tree(temp / u"elsewhere"_s), QStringList{u"b.txt=keep"_s});
    EXPECT_EQ(contents(elsewhere), "keep");
    // Neither the file behind the link nor the link itself was moved away.
    EXPECT_TRUE(trashed().isEmpty());
}

// A receiving folder moved away while the run goes on, once its first copy
// is in: the copies after it never follow it there. Through a link in its
// place nothing is written; into another folder in its place they go as
// into any other.
TEST_F(SyncRunTest, AFolderSwappedWhileTheRunGoesOnIsNeitherWrittenThroughNorFollowed)
{
    // The two rounds differ only in what takes the folder's place; up to the swap they run alike.
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link in its place" : "another folder in its place");
        // Clears what the round before has left. A folder that does not exist yet counts as
        // removed, and a link inside one is deleted without touching its target.
        for (const QString& folder : {u"R"_s, u"moved"_s, u"elsewhere"_s})
            ASSERT_TRUE(QDir(temp / folder).removeRecursively());
        temp.file(u"L/docs/a.txt"_s, "a");
        temp.file(u"L/docs/b.txt"_s, "b");
        temp.file(u"L/c.txt"_s, "c");
        temp.folder(u"R/docs"_s);
        temp.folder(u"elsewhere"_s);
        // The progress call for index 2 comes before the third action is started, which makes it
        // the moment to swap the folder.
        const auto swapBeforeTheLast = [&](qint64 index, qint64, const QString&) {
            if (index != 2)
                return;
            // A worker may still be busy with the first copy when this call comes. Waiting until
            // a.txt is in place, for about ten seconds at most, makes sure the folder is moved
            // after that copy and not in the middle of it.
            for (int wait = 0; wait < 10'000 && !QFile::exists(right(u"docs/a.txt"_s)); ++wait)
                QThread::msleep(1);
            ASSERT_EQ(::rename(nativePath(right(u"docs"_s)).constData(), nativePath(temp / u"moved"_s).constData()), 0);
            if (link) {
                ASSERT_EQ(::symlink(nativePath(temp / u"elsewhere"_s).constData(), nativePath(right(u"docs"_s)).constData()), 0);
            } else {
                temp.folder(u"R/docs"_s);
            }
        };

        // Calls sync itself because run has a progress function of its own. The copies into docs
        // are the first and the last, with c.txt between them.
        const SyncReport report = sync({copyRight(u"docs/a.txt"_s), copyRight(u"c.txt"_s), copyRight(u"docs/b.txt"_s)},
                                       toTrash, swapBeforeTheLast, [] { return false; }, std::nullopt, journal);
        // Only a.txt went along with the moved folder. If b.txt were here too, the run would have
        // kept hold of the old folder instead of going by its path.
        EXPECT_EQ(test::tree(temp / u"moved"_s), QStringList{u"a.txt=a"_s});
        EXPECT_EQ(contents(right(u"c.txt"_s)), "c");
        EXPECT_TRUE(QDir(temp / u"elsewhere"_s).isEmpty());
        if (link) {
            EXPECT_EQ(report.errors, QStringList{u"docs/b.txt: a folder on the way is now a link to somewhere else — "
                                                 "nothing is changed through links"_s});
            // The copies of a.txt and c.txt are made; only the one that would pass through the
            // link is refused.
            EXPECT_EQ(report.copied, 2);
        } else {
            EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(u'\n').toStdString();
            EXPECT_EQ(report.copied, 3);
            // The new folder is used like any other and holds just what came after the swap.
            EXPECT_EQ(test::tree(right(u"docs"_s)), QStringList{u"b.txt=b"_s});
        }
        EXPECT_TRUE(trashed().isEmpty());
        // Called for its event loop: it lets the queued entry arrive now, so that the clearing
        // below catches it and it cannot turn up in the next round.
        recorded();
        journal.clear();
    }
}

TEST_F(SyncRunTest, TheUndoOfARecordedMirrorRunRestoresTheReceivingTree)
{
    temp.file(u"L/a.txt"_s, "new a");
    // A hundred seconds newer than the file on the right, so this copy replaces an older version.
    dated(left(u"a.txt"_s), 1'700'000'100);
    temp.file(u"L/sub/b.txt"_s, "b");
    temp.folder(u"L/empty"_s);
    // The folder holds nothing but a hidden file, which must be copied and undone along with it.
    temp.file(u"L/hidden/.keep"_s, "k");
    // A name that is no UTF-8; these clean-ups reach it in both trees and the Trash.
    const test::ByteFiles tree(temp.path());
    const test::ByteFiles trash(home.path());
    tree.write(QByteArray("L/") + test::kLatin1Name, "odd");
    temp.file(u"R/a.txt"_s, "old a");
    dated(right(u"a.txt"_s), 1'700'000'000);
    temp.file(u"R/gone.txt"_s, "g");
    temp.file(u"R/X/c.txt"_s, "c");
    // Both trees are noted before the run: the left shows what the right has to become, and the
    // right shows what the undo has to bring back.
    const QStringList leftBefore = test::tree(temp / u"L"_s);
    const QStringList rightBefore = test::tree(temp / u"R"_s);

    // Reads both trees anew on every call, so it serves for the plan and again for the check after
    // the run.
    const auto compared = [&] {
        CompareOptions options;
        options.leftRoot = fileURL(temp / u"L"_s);
        options.rightRoot = fileURL(temp / u"R"_s);
        QStringList unreadable;
        const Inventory leftItems = inventory(options.leftRoot, false, &unreadable);
        const Inventory rightItems = inventory(options.rightRoot, false, &unreadable);
        return ComparedPair{options.leftRoot, options.rightRoot, compare(leftItems, rightItems, options), unreadable};
    };
    const QList<Action> actions = plan(compared(), SyncDirection::leftToRight, true);
    const SyncReport report = run(actions);
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(u'\n').toStdString();
    // The five are a.txt, sub/b.txt, the folders empty and hidden, and the file with the odd name.
    EXPECT_EQ(report.copied, 5);
    EXPECT_EQ(report.replaced, 1);
    // The file gone.txt and the folder X, which takes c.txt along.
    EXPECT_EQ(report.trashed, 2);
    EXPECT_EQ(test::tree(temp / u"R"_s), leftBefore);
    // Asked for by its bytes, because a name that is not valid UTF-8 does not survive being
    // decoded into a QString.
    EXPECT_EQ(tree.bytes(QByteArray("R/") + test::kLatin1Name), "odd");
    // The copies keep their dates: a new comparison finds nothing to do.
    EXPECT_TRUE(compared().entries.isEmpty());

    const std::optional<JournalEntry> entry = recorded();
    // The operations are optional in an entry, so both have to be there before they are used.
    ASSERT_TRUE(entry && entry->syncOps);
    // Works from the recorded operations alone; neither the plan nor the comparison is passed on.
    const SyncUndo::Outcome undone = SyncUndo::undo(*entry->syncOps, toTrash, {}, {});
    EXPECT_TRUE(undone.leftLines.isEmpty()) << undone.leftLines.join(u'\n').toStdString();
    EXPECT_TRUE(undone.errorLines.isEmpty()) << undone.errorLines.join(u'\n').toStdString();
    EXPECT_EQ(test::tree(temp / u"R"_s), rightBefore);
    // The left side was only read from, by the run and by the undo.
    EXPECT_EQ(test::tree(temp / u"L"_s), leftBefore);
    EXPECT_FALSE(tree.there(QByteArray("R/") + test::kLatin1Name));
}

// A Mac writes names decomposed (NFD); most Linux programs composed (NFC).
// Both ways, what goes into a folder the other side spells in the other
// form lands in that folder, and no second folder of the same name appears.
TEST_F(SyncRunTest, ASyncIntoAFolderSpeltInTheOtherUnicodeFormFillsThatFolder)
{
    // The same word in two spellings: “é” is one character here, and below it is an “e” followed
    // by a combining accent. As file names they are different bytes, so both could exist side by
    // side.
    const QString composed = u"Caf\u00e9"_s;
    const QString decomposed = u"Cafe\u0301"_s;
    temp.file(u"L/"_s + composed + u"/shared.txt"_s, "s");
    temp.file(u"R/"_s + decomposed + u"/shared.txt"_s, "s");
    for (const QString& side : {u"L"_s, u"R"_s}) {
        // With the same content and the same date on both sides, shared.txt calls for no action
        // and is not among the copies.
        dated(temp / side + u'/' + (side == u"L"_s ? composed : decomposed) + u"/shared.txt"_s, 1'700'000'000);
    }
    temp.file(u"L/"_s + composed + u"/from left.txt"_s, "l");
    // Needs a new folder inside the one with the other spelling, so the path to be made mixes the
    // receiving side's name with a new one.
    temp.file(u"L/"_s + composed + u"/deeper/inside.txt"_s, "d");
    temp.file(u"R/"_s + decomposed + u"/from right.txt"_s, "r");

    CompareOptions options;
    options.leftRoot = fileURL(temp / u"L"_s);
    options.rightRoot = fileURL(temp / u"R"_s);
    const ComparedPair pair{options.leftRoot, options.rightRoot,
                            compare(inventory(options.leftRoot, false), inventory(options.rightRoot, false), options),
                            {}};
    const SyncReport report = run(plan(pair, SyncDirection::bidirectional, false));
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(u'\n').toStdString();
    // Two files go to the right and one to the left.
    EXPECT_EQ(report.copied, 3);

    // Each side keeps its own spelling and lists one folder. A path built from the giving side's
    // spelling would show up here as a second folder of the same look.
    EXPECT_EQ(test::tree(temp / u"R"_s),
              (QStringList{decomposed + u'/', decomposed + u"/deeper/"_s, decomposed + u"/deeper/inside.txt=d"_s,
                           decomposed + u"/from left.txt=l"_s, decomposed + u"/from right.txt=r"_s,
                           decomposed + u"/shared.txt=s"_s}));
    EXPECT_EQ(test::tree(temp / u"L"_s),
              (QStringList{composed + u'/', composed + u"/deeper/"_s, composed + u"/deeper/inside.txt=d"_s,
                           composed + u"/from left.txt=l"_s, composed + u"/from right.txt=r"_s,
                           composed + u"/shared.txt=s"_s}));
}

} // namespace
} // namespace tarnwick::FolderCompare
