/*
 * Undoes synchronisation entries through the state's syncUndo and checks files, journal, notice
 * and questions afterwards. createdEntry makes real files and a journal entry with their
 * fingerprints; undoSync then works in the background and reports through the state's progress, so
 * waitForEnd has to come before results are read. The cases cover a clean run, throttled progress,
 * a file edited since, a stopped run and entries that must be ignored. The journal lists its
 * newest entry first, on which several helpers rely.
 */
#include "core/jobs/OperationProgress.h"
#include "core/journal/OperationJournal.h"
#include "core/undo/SyncUndo.h"
#include "platform/files/NativePath.h"
#include "state/FolderStateFixture.h"
#include "state/journal/SyncUndoRuns.h"
#include "support/EventLoop.h"
#include "support/HeldWorkPool.h"
#include "support/ScriptedPrompter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// The undo of a synchronisation entry through the application state, over
// files of a real folder, the test's own journal and Trash.
class SyncUndoActionTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        // Journal and prompter are put in place before any undo starts, so runs write to the
        // test's journal and questions get scripted answers.
        state().setJournal(journal);
        state().setPrompter(&prompter);
        // Titles are gathered to count the runs: a started undo sets one, an ignored request sets
        // none.
        QObject::connect(&state().progress(), &OperationProgress::titleChanged,
                         [this](const QString& title) { titles.append(title); });
    }

    // A sync entry that created the files, as the sync records them.
    JournalEntry createdEntry(const QStringList& names)
    {
        QList<SyncOp> ops;
        for (const QString& name : names) {
            const QString path = temp.file(u"R/"_s + name, "made");
            // Taken right after writing, so size and modification time describe the file as the
            // sync left it. A later edit no longer matches this stamp, and the undo then leaves
            // the file alone.
            const std::optional<SyncUndo::Fingerprint> stamp = SyncUndo::fingerprint(fileURL(path));
            ops.append(SyncOp{.kind = SyncOp::Kind::created, .path = path, .size = stamp->size, .mtimeNs = stamp->mtimeNs});
        }
        journal.add(JournalEntry{.kind = JournalEntry::Kind::sync, .note = u"Left → Right: a ↔ b"_s, .syncOps = ops});
        // The entry just added is the first, because the journal puts the newest in front.
        return journal.entries().first();
    }

    // The oldest entry. In a test that records a single sync this is still that sync after the
    // undo has put its own entry in front; with several syncs use byID.
    const JournalEntry& stored() { return journal.entries().last(); }
    JournalEntry byID(const QUuid& id)
    {
        for (const JournalEntry& entry : journal.entries())
            if (entry.id == id)
                return entry;
        return {};
    }

    void waitForEnd()
    {
        EXPECT_TRUE(spinUntil([this] { return !state().progress().isRunning(); }));
        // Gives the event loop a little more time after progress ends, so that what a run still
        // delivers then has arrived before the checks.
        runEventLoop(std::chrono::milliseconds(20));
    }

    AppNotice notice()
    {
        const std::optional<AppNotice>& shown = state().notice();
        // Stands in when no notice is shown, so that tests can compare the title without first
        // testing for a value.
        return shown ? *shown : AppNotice{.title = u"none"_s, .text = {}, .action = std::nullopt};
    }

    TempFolder journalFolder;
    OperationJournal journal{journalFolder / "journal.json"};
    ScriptedPrompter prompter;
    QStringList titles;
};

TEST_F(SyncUndoActionTest, ACleanUndoTrashesWhatTheSyncMadeAndSaysUndone)
{
    const JournalEntry entry = createdEntry({u"a.txt"_s, u"b.txt"_s});
    {
        // Held in the pool's queue: a quick undo could be over already.
        HeldWorkPool held;
        state().syncUndo().undoSync(entry);
        EXPECT_TRUE(state().syncUndo().isUndoingSync(entry.id));
        // Must be ignored. The single title and the two journal entries checked below would show a
        // second run.
        state().syncUndo().undoSync(entry); // a second click while it runs
    }
    // The held pool is released by the end of its scope above; waiting inside that scope would
    // hold up the very work waited for.
    waitForEnd();
    EXPECT_EQ(titles, QStringList{u"Undoing the synchronization…"_s});
    EXPECT_FALSE(QFile::exists(temp / u"R/a.txt"_s));
    EXPECT_FALSE(QFile::exists(temp / u"R/b.txt"_s));
    EXPECT_EQ(notice().title, u"Undone"_s);
    EXPECT_EQ(notice().text, u"Undone: 2 · skipped: 0"_s);
    EXPECT_FALSE(notice().failed);
    EXPECT_TRUE(prompter.choiceQuestions.empty());
    // The sync's entry plus one for the undo itself. The undo's entry is in front, so stored()
    // below is the sync's.
    ASSERT_EQ(journal.entries().size(), 2);
    EXPECT_TRUE(stored().undone);
    EXPECT_TRUE(journal.entries().first().note.value_or(QString()).startsWith(u"Undo: "_s));
    EXPECT_FALSE(state().syncUndo().isUndoingSync(entry.id));
}

TEST_F(SyncUndoActionTest, ProgressPassesTheFirstAndTheLastReportOnAStillClock)
{
    const JournalEntry entry = createdEntry({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    QStringList details;
    QObject::connect(&state().progress(), &OperationProgress::detailChanged,
                     [&](const QString& detail) { details.append(detail); });
    state().syncUndo().undoSync(entry);
    waitForEnd();
    // Newest change first: c.txt is reported, the two after it come too soon.
    EXPECT_EQ(details, (QStringList{u"c.txt"_s, QString()}));
    // The fraction reaches 1.0 although the reports in between were dropped: the last one passes
    // even when no time has gone by.
    EXPECT_EQ(state().progress().fraction(), 1.0);
}

TEST_F(SyncUndoActionTest, AnEditedFileStaysAndIsReportedWithOrWithoutACompletion)
{
    for (const bool completing : {false, true}) {
        SCOPED_TRACE(completing);
        prompter.choiceQuestions.clear();
        // One scripted answer for the report shown as a question; the pass with a completion must
        // not use it.
        prompter.choices = {0};
        const JournalEntry entry = createdEntry({u"kept.txt"_s});
        // Grows the file from 4 bytes ("made") to 12, so the fingerprint differs in size even if
        // the clock gives the same time.
        temp.file(u"R/kept.txt"_s, "edited since");
        std::optional<QString> told;
        // With a completion the report goes to the caller as text; with an empty function it is
        // put to the user through the prompter. The notice appears either way.
        state().syncUndo().undoSync(entry,
                                    completing
                                        ? std::function<void(const QString&)>([&](const QString& text) { told = text; })
                                        : std::function<void(const QString&)>());
        waitForEnd();
        EXPECT_TRUE(QFile::exists(temp / u"R/kept.txt"_s));
        EXPECT_EQ(notice().title, u"Undone, with exceptions"_s);
        EXPECT_TRUE(notice().failed);
        const QString reason = u"it changed since the synchronization"_s;
        if (completing) {
            ASSERT_TRUE(told);
            EXPECT_TRUE(told->contains(u"Left as they are (1):"_s) && told->contains(reason));
            EXPECT_TRUE(prompter.choiceQuestions.empty());
        } else {
            ASSERT_EQ(prompter.choiceQuestions.size(), 1u);
            EXPECT_EQ(prompter.choiceQuestions[0].message, u"Undo Sync"_s);
            EXPECT_TRUE(prompter.choiceQuestions[0].informativeText.contains(reason));
        }
        // Looked up by id, since by the second pass the journal also holds the entries of the
        // first.
        EXPECT_TRUE(byID(entry.id).undone) << "a finished run marks the entry undone, exceptions or not";
        QFile::remove(temp / u"R/kept.txt"_s);
    }
}

TEST_F(SyncUndoActionTest, AStoppedUndoKeepsTheChangesNotReached)
{
    const JournalEntry entry = createdEntry({u"a.txt"_s, u"b.txt"_s});
    // Cancels the moment the run announces itself, before a change has been handled, so the
    // outcome does not depend on timing.
    QObject::connect(&state().progress(), &OperationProgress::isRunningChanged, [this](bool running) {
        if (running)
            state().progress().setCancelled(true);
    });
    state().syncUndo().undoSync(entry);
    waitForEnd();
    EXPECT_EQ(notice().title, u"Undo stopped"_s);
    EXPECT_TRUE(notice().text.startsWith(u"Stopped. "_s));
    EXPECT_FALSE(stored().undone);
    ASSERT_TRUE(stored().syncOps);
    // Nothing was reached, so the entry must keep its full list of changes and stay open for
    // another undo.
    EXPECT_EQ(*stored().syncOps, *entry.syncOps);
    EXPECT_TRUE(QFile::exists(temp / u"R/a.txt"_s));
}

TEST_F(SyncUndoActionTest, EntriesThatCannotBeUndoneAreIgnored)
{
    // A copy: setting the flag here does not touch the entry in the journal, so it is the entry
    // handed over that must be refused.
    JournalEntry undone = createdEntry({u"a.txt"_s});
    undone.undone = true;
    const JournalEntry empty{.kind = JournalEntry::Kind::sync, .syncOps = QList<SyncOp>()};
    const JournalEntry missing{.kind = JournalEntry::Kind::sync};
    const JournalEntry copy{.kind = JournalEntry::Kind::copy, .items = {{.from = u"/x"_s, .to = temp / u"R/a.txt"_s}}};
    // Four reasons to refuse: already undone, an empty list of changes, no list at all, and an
    // entry of another kind.
    for (const JournalEntry& entry : {undone, empty, missing, copy})
        state().syncUndo().undoSync(entry);
    // There is no end to wait for when nothing starts, so a run begun by mistake gets 50 ms to
    // show itself.
    runEventLoop(std::chrono::milliseconds(50));
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_EQ(notice().title, u"none"_s);
    EXPECT_TRUE(QFile::exists(temp / u"R/a.txt"_s));
}

} // namespace
} // namespace tarnwick::test
