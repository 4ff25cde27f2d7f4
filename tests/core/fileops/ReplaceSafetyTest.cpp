/*
 * Runs replacing copies and moves while a hook makes single file-system calls fail, cancels the
 * job or lets another file appear at the target, then checks that the replaced contents are still
 * to be found where they should be. A test queues its answers to the conflict questions, runs the
 * job, and reads the folders, the prompts and the journal; several then undo the journal entry and
 * look again. The replaced item goes to the Trash or, with the Trash broken, to an aside name in
 * its own folder. Fixture state outlives a table row, so the loops clear up before the next one.
 */
#include "core/fileops/CopyMoveFixture.h"

#include "core/jobs/CancelFlag.h"
#include "core/jobs/ProgressThrottle.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <memory>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Choice = ConflictChoice;

// Replacing never loses the item in the way, whatever fails around it.
class ReplaceSafetyTest : public CopyMoveTest {
protected:
    // Looks at the last path component only, so an item inside a folder that was set aside does
    // not count.
    static bool isAside(const QString& path) { return QFileInfo(path).fileName().startsWith(".vl-replaced-"); }
};

TEST_F(ReplaceSafetyTest, ItemInTheWayGoesAsideWhenTheTrashRefusesAndLeavesOnlyOnceTheCopyArrived)
{
    breakTrash();
    const struct {
        const char* name;
        bool copyFails;
        bool asideStays; // it cannot be removed
    } cases[] = {
        {"copy arrives", false, false},
        {"copy fails", true, false},
        {"copy arrives, aside item cannot be removed", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.file("src/a.txt", "new");
        temp.file("dst/a.txt", "old");
        QStringList asideWhileCopying;
        FaultHook faults;
        // An errno returned here makes the call fail, and 0 lets it go ahead. The write to
        // dst/a.txt is the moment of interest: by then the old item must have left its name, and
        // the new one has not fully arrived.
        faults.onCall = [&](Call call, const QString& path) {
            if (call == Call::remove && isAside(path) && c.asideStays)
                return EACCES;
            if (call != Call::write || path != temp / "dst/a.txt")
                return 0;
            // Noted during the copy because a successful run deletes the aside item again. If the
            // hook never saw the write, the list stays empty and the size check below fails.
            asideWhileCopying = asideNames("dst");
            return c.copyFails ? EIO : 0;
        };
        answers = {answer(Choice::replace)};
        run({"src/a.txt"}, "dst", false);
        // The undo further down has to work without the refusals.
        faults.onCall = nullptr;

        ASSERT_EQ(asideWhileCopying.size(), 1);
        EXPECT_TRUE(QRegularExpression("^\\.vl-replaced-[0-9A-F]{8}$").match(asideWhileCopying[0]).hasMatch());
        EXPECT_EQ(read("dst/a.txt"), c.copyFails ? "old" : "new");
        EXPECT_EQ(asideNames("dst"), c.asideStays ? asideWhileCopying : QStringList());
        EXPECT_EQ(prompts.size(), c.copyFails ? 1u : 0u);
        ASSERT_EQ(journal.entries().size(), c.copyFails ? 0 : 1);
        if (!c.copyFails) {
            // Removed for good once the copy was checked, or else recorded.
            const JournalEntry entry = journal.entries()[0];
            // A replaced item is recorded as a pair, its old place and then the aside name, which
            // is what undo needs to rename it back.
            const std::optional<QList<Item>> recorded = items({{"dst/a.txt", "dst/" + asideWhileCopying[0]}});
            EXPECT_EQ(entry.replaced, c.asideStays ? recorded : std::nullopt);
            repairTrash();
            EXPECT_EQ(undo(entry), std::nullopt);
            // Undo takes the copy away in both rows that reach this line. Only where the aside
            // item survived is there something to bring back; in the first row it was deleted for
            // good, so the expected text is empty.
            EXPECT_EQ(read("dst/a.txt"), c.asideStays ? "old" : "");
            EXPECT_TRUE(asideNames("dst").isEmpty());
            breakTrash();
        }
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        prompts.clear();
        journal.clear();
    }
}

TEST_F(ReplaceSafetyTest, ItemThatCanBeNeitherTrashedNorSetAsideIsAskedAboutAndKept)
{
    breakTrash();
    const struct {
        const char* name;
        QStringList items;
        // One answer for each question, in order. The merge is asked twice: first about the folder
        // P, where askEach passes the decision down, then about a.txt inside it.
        std::deque<ConflictAnswer> answers;
        QString inTheWay;
        QString next; // copied when the batch goes on
    } cases[] = {
        {"batch", {"src/a.txt", "src/b.txt"}, {answer(Choice::replace)}, "dst/a.txt", "dst/b.txt"},
        {"merge", {"src/P"}, {answer(Choice::askEach), answer(Choice::replace)}, "dst/P/a.txt", "dst/P/b.txt"},
    };
    for (const auto& c : cases) {
        for (const bool continues : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (continues ? ", Continue" : ", Stop"));
            temp.file("src/a.txt", "new");
            temp.file("src/b.txt", "b");
            temp.file("src/P/a.txt", "new");
            temp.file("src/P/b.txt", "b");
            temp.file(c.inTheWay, "old");
            // With the Trash already broken, refusing this one rename closes the second way out
            // too, so the item cannot leave its place.
            FaultHook faults(FaultHook::failing(Call::rename, temp / c.inTheWay, EACCES));
            answers = c.answers;
            goOn = {continues};
            run(c.items, "dst", false);

            ASSERT_EQ(prompts.size(), 1u);
            EXPECT_EQ(prompts[0], "“a.txt” wasn’t replaced: it could be moved neither to the Trash nor aside "
                                  "(Permission denied). It is untouched.");
            EXPECT_EQ(read(c.inTheWay), "old");
            // Continue skips only the item that could not be replaced, so the next one still
            // arrives; after Stop it must not.
            EXPECT_EQ(has(c.next), continues);
            EXPECT_TRUE(asideNames(QFileInfo(c.inTheWay).path()).isEmpty());
            QDir(temp.path()).removeRecursively();
            QDir().mkpath(temp.path());
            prompts.clear();
        }
    }
}

TEST_F(ReplaceSafetyTest, CancelJustAfterAnItemArrivedPutsWhatItReplacedBackAndJournalsWhatWasDone)
{
    // After the cancel, a replacement is taken back whole: the old item returns and a moved source
    // goes home. The first row has nothing to restore, so a.txt stays where it arrived. The last
    // row cannot be taken back, so the new item stays and the old one remains aside.
    const struct {
        const char* name;
        bool move;
        bool inTheWay;      // dst/a.txt exists and is replaced
        bool trashWorks;
        bool cannotTakeBack;
    } cases[] = {
        {"move, nothing in the way", true, false, true, false},
        {"move, original set aside", true, true, false, false},
        {"copy, original in the Trash", false, true, true, false},
        {"move that cannot be taken back, original set aside", true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        repairTrash();
        if (!c.trashWorks)
            breakTrash();
        temp.file("src/1.txt", "1");
        temp.file("src/a.txt", "new");
        temp.file("src/b.txt", "b");
        temp.folder("dst");
        if (c.inTheWay)
            temp.file("dst/a.txt", "old");

        // The cancel comes right after the engine has done its work on a.txt:
        // after the rename of a move, at the check of a copy.
        std::atomic<bool> copying = false;
        FaultHook faults;
        faults.onCall = [&](Call call, const QString& path) {
            // The path of a rename is the one it starts from. The hook still returns 0 after
            // cancelling, so the move itself succeeds and the job finds the flag set afterwards.
            if (call == Call::rename && path == temp / "src/a.txt" && c.move)
                progress.cancelFlag()->cancel();
            // The target may be looked at before the copy begins as well; the flag keeps onLook
            // from cancelling until the copy has been created.
            if (call == Call::create && path == temp / "dst/a.txt")
                copying = true;
            // dst/a.txt is renamed twice in the last row: first to set the old item aside, then to
            // carry the new one back to src. Only the second comes after the cancel, so testing
            // the flag refuses that one alone.
            if (call == Call::rename && path == temp / "dst/a.txt" && c.cannotTakeBack
                && progress.cancelFlag()->isCancelled())
                return EACCES;
            return 0;
        };
        faults.onLook = [&](const QString& path, EntryStatus&) {
            if (copying && path == temp / "dst/a.txt")
                progress.cancelFlag()->cancel();
        };
        if (c.inTheWay)
            answers = {answer(Choice::replace)};
        run({"src/1.txt", "src/a.txt", "src/b.txt"}, "dst", c.move);

        // True for the second and third rows. It decides the rest: "old" at the target, src/a.txt
        // present, and only 1.txt in the journal, since a replacement taken back leaves nothing to
        // undo.
        const bool takenBack = c.inTheWay && !c.cannotTakeBack;
        EXPECT_EQ(read("dst/a.txt"), takenBack ? "old" : "new");
        EXPECT_EQ(has("src/a.txt"), !c.move || takenBack);
        EXPECT_EQ(asideNames("dst").size(), c.cannotTakeBack ? 1 : 0); // kept, never deleted
        EXPECT_TRUE(has("src/b.txt"));
        EXPECT_FALSE(has("dst/b.txt"));
        EXPECT_DOUBLE_EQ(progress.fraction(), 1.0);
        ASSERT_EQ(journal.entries().size(), 1);
        const JournalEntry entry = journal.entries()[0];
        EXPECT_EQ(entry.items, takenBack ? items({{"src/1.txt", "dst/1.txt"}})
                                         : items({{"src/1.txt", "dst/1.txt"}, {"src/a.txt", "dst/a.txt"}}));
        EXPECT_EQ(entry.replaced.has_value(), c.cannotTakeBack);

        // In the last row undo must move dst/a.txt back to src, the very rename the hook is there
        // to refuse.
        faults.onCall = nullptr;
        faults.onLook = nullptr;
        EXPECT_EQ(undo(entry), std::nullopt);
        EXPECT_EQ(read("src/a.txt"), "new");
        EXPECT_EQ(read("src/1.txt"), "1");
        // Where nothing was in the way, undo leaves the target empty; otherwise the old item is
        // there again, put back by the cancel or by this undo.
        EXPECT_EQ(has("dst/a.txt"), c.inTheWay);
        if (c.inTheWay) {
            EXPECT_EQ(read("dst/a.txt"), "old");
        }
        EXPECT_TRUE(asideNames("dst").isEmpty());
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        journal.clear();
    }
}

// An item someone else puts at the target while a replacing copy or move
// runs is theirs: neither a failure nor a stop takes it away, the replaced
// item waits where it went, and only what arrived is journaled. The items
// come from another volume, so that a move copies.
TEST_F(ReplaceSafetyTest, AnItemSomeoneElsePutsAtTheTargetIsNeverTakenAway)
{
    const std::unique_ptr<QTemporaryDir> volume = otherVolume();
    if (!volume)
        GTEST_SKIP() << "no writable second volume at /dev/shm";
    const struct {
        const char* name;
        bool move;
        bool stop;  // the user stops the job as the other item appears
        bool merge; // the item replaces one inside a merged folder
        bool trashWorks;
    } cases[] = {
        {"copy fails", false, false, false, true},
        {"move fails", true, false, false, true},
        {"copy stopped", false, true, false, true},
        {"move stopped", true, true, false, true},
        {"merge replaces one item, copy fails", false, false, true, true},
        {"merge replaces one item, move stopped", true, true, true, true},
        {"move fails without a Trash", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        repairTrash();
        if (!c.trashWorks)
            breakTrash();
        // For a merge the job is given the folder P, while the file that is replaced lies inside
        // it.
        const QString item = volume->filePath(c.merge ? "P" : "a.txt");
        const QString source = volume->filePath(c.merge ? "P/a.txt" : "a.txt");
        const QString target = temp.file(c.merge ? "dst/P/a.txt" : "dst/a.txt", "old");
        QDir().mkpath(QFileInfo(source).path());
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("new") == 3);
        file.close();
        // The other file appears just before the engine creates its own. The hook returns 0, so
        // what goes wrong comes from that file or from the stop, not from an injected error.
        FaultHook faults([&](Call call, const QString& path) {
            if (call == Call::create && path == target) {
                QFile theirs(target);
                if (theirs.open(QIODevice::WriteOnly))
                    theirs.write("theirs");
                if (c.stop)
                    progress.cancelFlag()->cancel();
            }
            return 0;
        });
        answers = c.merge ? std::deque{answer(Choice::askEach), answer(Choice::replace)}
                          : std::deque{answer(Choice::replace)};
        QCoro::waitFor(FileOps::copyOrMove({QUrl::fromLocalFile(item)}, url("dst"), c.move,
                                           NameConflicts::ask,
                                           {.progress = progress, .journal = journal, .prompter = prompter}));
        faults.onCall = nullptr;

        EXPECT_EQ(read(c.merge ? "dst/P/a.txt" : "dst/a.txt"), "theirs");
        EXPECT_EQ(contents(source), "new") << "the original never left";
        EXPECT_EQ(prompts.size(), c.stop ? 0u : 1u);
        // An empty journal passes. An entry that is there may only be a rename, the record of the
        // old item going aside, because nothing arrived.
        for (const JournalEntry& entry : journal.entries())
            EXPECT_EQ(entry.kind, Kind::rename) << "journaled as arrived";
        const QString folder = c.merge ? "dst/P" : "dst";
        if (c.trashWorks) {
            // The row before has emptied the Trash, so exactly one file, the old item, may be in
            // it.
            const QStringList trashed = QDir(homeTrash() + "/files").entryList(QDir::Files);
            ASSERT_EQ(trashed.size(), 1);
            EXPECT_EQ(contents(homeTrash() + "/files/" + trashed[0]), "old");
            EXPECT_TRUE(asideNames(folder).isEmpty());
        } else {
            const QStringList aside = asideNames(folder);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(read(folder + "/" + aside[0]), "old");
            ASSERT_EQ(journal.entries().size(), 1);
            // The job failed, yet the journal holds the way from the old name to the aside name,
            // so that undo can find the item.
            EXPECT_EQ(journal.entries()[0].items, items({{folder + "/a.txt", folder + "/" + aside[0]}}));
        }
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        QDir(homeTrash()).removeRecursively();
        QDir(volume->path()).removeRecursively();
        QDir().mkpath(volume->path());
        // A flag left set by a stopped row would stop the next one before it reached the target.
        progress.cancelFlag()->reset();
        prompts.clear();
        journal.clear();
    }
}

// As an ordinary user, whose copy of an unreadable item fails for real and
// whose Trash refuses for real: the item someone else puts at the target
// meanwhile is not deleted, and the replaced item stays aside, named.
TEST_F(ReplaceSafetyTest, OrdinaryUsersFailedReplaceLeavesSomeoneElsesItemAlone)
{
    const std::unique_ptr<QTemporaryDir> volume = otherVolume();
    if (!volume)
        GTEST_SKIP() << "no writable second volume at /dev/shm";
    // Adds up to 0755. A temporary folder is open to its owner alone, and the other user has to
    // pass through both to reach the files.
    const auto reachable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(temp.path(), reachable));
    ASSERT_TRUE(QFile::setPermissions(volume->path(), reachable));
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        const QString source = volume->filePath("a.txt");
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("new") == 3);
        file.close();
        // Only the owner may read the source, so the copy gets EACCES from the system once it runs
        // as another user.
        ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner));
        const QString target = temp.file("dst/a.txt", "old");
        // Renaming the old item aside and creating the new one need write access to the folder
        // itself, not just to the file.
        giveToNobody(temp / "dst");
        giveToNobody(target);
        // moveOutOfTheWay has run before the source is opened, so the name is free and this makes
        // a new file, not a change to the old one.
        FaultHook faults([&](Call call, const QString& path) {
            if (call == Call::read && path == source) {
                QFile theirs(target);
                if (theirs.open(QIODevice::WriteOnly))
                    theirs.write("theirs");
            }
            return 0;
        });

        // Takes the three steps of a replacement by hand: clear the name, copy, then settle with
        // the outcome and what was displaced. A thrown error comes back as its message, so the
        // comparison below fails with the reason in view.
        const std::optional<QByteArray> said = runAsNobody([&]() -> QByteArray {
            try {
                const FileOps::Displaced displaced = FileOps::moveOutOfTheWay(QUrl::fromLocalFile(target));
                ProgressThrottle throttle([](qint64) {});
                CancelFlag cancel;
                const FileOps::CopyOutcome outcome =
                    FileOps::copyOne(QUrl::fromLocalFile(source), QUrl::fromLocalFile(target), move, throttle, cancel);
                const FileOps::Settlement settlement = FileOps::settle(
                    QUrl::fromLocalFile(source), QUrl::fromLocalFile(target), move, outcome, false, displaced);
                return (settlement.done ? "done " : "not done ") + settlement.note.value_or("-").toUtf8();
            } catch (const Error& error) {
                return error.message().toUtf8();
            }
        });
        faults.onCall = nullptr;
        if (!said)
            GTEST_SKIP() << "cannot become an ordinary user here";

        EXPECT_EQ(read("dst/a.txt"), "theirs");
        EXPECT_EQ(contents(source), "new");
        const QStringList aside = asideNames("dst");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(read("dst/" + aside[0]), "old");
        // The old item cannot return because its name is now taken by the other file; the note has
        // to say under which name and in which folder it waits.
        EXPECT_EQ(QString::fromUtf8(*said), "not done “a.txt” couldn’t be put back: it is kept as “" + aside[0]
                                                + "” in “" + temp / "dst" + "”.");
        // Clears only what one pass made: removing the whole temporary folder would lose the
        // rights set before the loop.
        QDir(temp / "dst").removeRecursively();
        QFile::remove(source);
    }
}

// The copy engine checks a copy against its source for some seconds before
// it gives up, so each of these takes that long.
class SizeCheckTest : public ReplaceSafetyTest {
protected:
    void SetUp() override
    {
        breakTrash();
        temp.file("src/a.txt", "new");
        temp.file("dst/a.txt", "old");
        answers = {answer(Choice::replace)};
        // The volume misreports the copy's size.
        faults.onLook = [this](const QString& path, EntryStatus& status) {
            // The copy holds the 3 bytes of "new", so 1000 can never match the source, although
            // the data itself arrived intact.
            if (path == temp / "dst/a.txt")
                status.size = 1000;
        };
    }

    FaultHook faults;
};

TEST_F(SizeCheckTest, CopyThatFailsItsSizeCheckPutsTheItemInTheWayBack)
{
    run({"src/a.txt"}, "dst", false);
    faults.onLook = nullptr;
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].startsWith("a.txt: The copy of “a.txt” doesn't match"));
    EXPECT_EQ(read("dst/a.txt"), "old");
    EXPECT_TRUE(asideNames("dst").isEmpty());
    // The old item is back and nothing new stayed, so there is nothing to undo.
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(SizeCheckTest, ItemThatCannotBePutBackIsNamedInThePromptAndTheJournal)
{
    faults.onCall = [this](Call call, const QString& path) {
        return call == Call::rename && isAside(path) ? EACCES : 0;
    };
    run({"src/a.txt"}, "dst", false);
    faults.onCall = nullptr;
    faults.onLook = nullptr;

    const QStringList aside = asideNames("dst");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(read("dst/" + aside[0]), "old");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].endsWith(" “a.txt” couldn’t be put back: it is kept as “" + aside[0]
                                    + "” in “" + temp / "dst" + "”."));
    ASSERT_EQ(journal.entries().size(), 1);
    const JournalEntry entry = journal.entries()[0];
    // No copy arrived, so the entry describes only where the old item went, and undoing it is a
    // plain rename back.
    EXPECT_EQ(entry.kind, Kind::rename);
    EXPECT_EQ(entry.items, items({{"dst/a.txt", "dst/" + aside[0]}}));

    EXPECT_EQ(undo(entry), std::nullopt);
    EXPECT_EQ(read("dst/a.txt"), "old");
    EXPECT_TRUE(asideNames("dst").isEmpty());
}

} // namespace
