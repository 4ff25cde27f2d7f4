/*
 * Runs Move to Trash and Delete Immediately on real files and checks what is gone, what stays
 * selected, what was asked, and what was recorded, played or told. Failures come from fault
 * objects that are consulted with the call and the path and answer with an errno value, or zero to
 * let the call go on. The fixture replaces process-wide hooks, the folder source and the Trash
 * sound, and its destructor puts them back after the background work has ended. Questions are
 * answered from the prompter's scripted answers, which must be set before the command runs.
 */
#include "actions/archives/ArchiveBrowser.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/process/ProcessRunner.h"
#include "platform/sound/TrashSound.h"
#include "platform/threads/WorkPool.h"
#include "state/FolderStateFixture.h"
#include "state/RecordingServers.h"
#include "state/files/FileCommands.h"
#include "state/servers/Servers.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QSemaphore>
#include <QSet>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

namespace tarnwick::test {
namespace {

// Refuses renaming (so the Trash) and, when asked, removing the entries
// whose names start with "stuck".
class RefusingFaults final : public FileSystemFaults {
public:
    // Atomic, because the faults are consulted on other threads while the test sets it.
    std::atomic<bool> refuseRemoval = false;

    int error(Call call, const QString& path) override
    {
        // Goes by the last part of the path: ".../Work/stuck0.txt" gives "stuck0.txt" and is
        // refused, while a file inside a folder called "stuck" is not.
        const bool stuck = path.section(u'/', -1).startsWith(QStringLiteral("stuck"));
        if (stuck && call == Call::rename)
            return EPERM;
        if (stuck && refuseRemoval && call == Call::remove)
            return EPERM;
        return 0;
    }
};

// The Trash refuses the item and it is gone before the question is
// built: the refusal removes it.
class VanishingFaults final : public FileSystemFaults {
public:
    int error(Call call, const QString& path) override
    {
        if (call == Call::rename && path.endsWith(QStringLiteral("/gone.txt"))) {
            ::unlink(nativePath(path).constData());
            // The caller hears of a refusal, not of a missing file, so it has to find out for
            // itself that the item is gone.
            return EPERM;
        }
        return 0;
    }
};

// Holds the move of "held.txt" to the Trash until the test lets it go, as a
// network disk that stops answering holds it; a move made on the test's own
// thread gives up after a while, so that such a fault shows as a failure
// rather than a hang.
class HeldFaults final : public FileSystemFaults {
public:
    // Starts without a permit, so the rename waits. A permit released before the rename comes is
    // kept and lets it through at once.
    QSemaphore letGo;
    std::atomic<bool> gaveUp = false;

    int error(Call call, const QString& path) override
    {
        // The name is tested first, so other files neither wait nor use up the permit. After three
        // seconds without one the rename goes on all the same, and only `gaveUp` tells of it.
        if (call == Call::rename && path.endsWith(QStringLiteral("/held.txt")) && !letGo.tryAcquire(1, 3000))
            gaveUp = true;
        return 0;
    }
};

// Move to Trash and Delete Immediately on real files, with the Trash of the
// test's own home and the Trash's refusals injected (the tests run as root).
class TrashAndDeleteTest : public FolderStateTest {
protected:
    TrashAndDeleteTest()
    {
        FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
        // Captures the fixture, so the destructor must clear it before `sounds` goes away.
        trashSound = [this] { ++sounds; };
        state().setPrompter(&prompter);
        state().setJournal(journal);
        auto recording = std::make_unique<test::RecordingServers>();
        // Taken before ownership passes on, since `recording` is null after the move. The pointer
        // is for looking only and must not be used once the state is closed.
        servers = recording.get();
        state().servers().setServerActions(std::move(recording));
    }
    ~TrashAndDeleteTest() override
    {
        // Listings started by the refreshes consult the faults on their own
        // threads: they end before the faults do.
        deliverListings();
        // Must come before the faults are destroyed: a worker still running could call error() on
        // an object that no longer exists.
        workPool().waitForDone();
        faults_.reset();
        trashSound = nullptr;
        FolderSource::install(nullptr);
    }

    TabModel& tab() { return *state().pane(state().activeSide()).activeTab(); }

    // Puts the faults in force until the test's listings have ended.
    template <typename Faults>
    Faults& install()
    {
        // Creating the object is all it takes to put it in force. The cast is sound because the
        // object was made as this very type a line before, and the reference holds until the
        // destructor resets `faults_`.
        faults_ = std::make_unique<Faults>();
        return static_cast<Faults&>(*faults_);
    }

    // Shows "Work" holding the named files, all selected.
    void selectFiles(const QStringList& names)
    {
        // Each file holds its own name as content. Calling this again writes anew the files that
        // an earlier case removed.
        for (const QString& name : names)
            temp.file("Work/" + name, name.toUtf8());
        show(tab(), "Work", names);
    }

    QStringList selectedNames()
    {
        QStringList names;
        for (const QUrl& url : tab().selectedURLs())
            names.append(lastPathComponent(url));
        // Sorted so that the result can be compared with a list; the expected names must be in
        // sorted order too.
        names.sort();
        return names;
    }

    bool present(const QString& relative) const { return entryExists(url(relative)); }

    const QList<JournalEntry>& recorded()
    {
        // Delivers what is still queued for the journal. Without this an entry on its way would be
        // missed, and a check that nothing was recorded would prove little.
        QCoreApplication::sendPostedEvents(&journal);
        return journal.entries();
    }

    // Declared before the journal, because members are built in this order and the journal's path
    // comes from this folder. It is also destroyed after the journal.
    TempFolder journalFolder;
    OperationJournal journal{journalFolder / "journal.json"};
    ScriptedPrompter prompter;
    test::RecordingServers* servers = nullptr;
    int sounds = 0;

private:
    std::unique_ptr<FileSystemFaults> faults_;
};

TEST_F(TrashAndDeleteTest, NothingSelectedOrAnArchivesInsideDoesNothing)
{
    temp.file("src/2024/notes.txt", "n");
    temp.folder("Work");
    ProcessRunner::Options options;
    options.directory = temp / "src";
    ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "Work/Photos.zip", "2024"}, options).status, 0);

    // Both commands run one after the other on the same selection, so the first must leave it as
    // it was for the second to be tested.
    const struct {
        const char* name;
        QString folder;
        QStringList selected;
    } cases[] = {
        {"nothing selected", "Work", {}},
        {"inside an archive", "Work/Photos.zip/2024", {"notes.txt"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        tab().navigate(url(each.folder));
        deliverListings();
        QSet<QUrl> selection;
        // Built from the folder's own url, so in the second case it names an entry within the
        // archive and not a file on disk.
        for (const QString& name : each.selected)
            selection.insert(url(each.folder + '/' + name));
        tab().setSelection(selection);
        runTask(state().files().trashSelection());
        runTask(state().files().deleteSelectionImmediately());
        EXPECT_EQ(sounds, 0);
        EXPECT_TRUE(prompter.confirmations.empty());
        EXPECT_TRUE(prompter.deletions.empty());
        EXPECT_TRUE(recorded().isEmpty());
        EXPECT_TRUE(present("Work/Photos.zip"));
        EXPECT_EQ(tab().selectedURLs(), selection);
    }
}

TEST_F(TrashAndDeleteTest, EverythingMovedIsOneJournalEntryAndAnEmptySelection)
{
    selectFiles({"a.txt", "b.txt"});
    runTask(state().files().trashSelection());

    EXPECT_FALSE(present("Work/a.txt"));
    EXPECT_FALSE(present("Work/b.txt"));
    EXPECT_TRUE(prompter.confirmations.empty());
    EXPECT_TRUE(tab().selectedURLs().isEmpty());
    EXPECT_EQ(sounds, 1);
    // Two files make one entry with two items, and likewise a single sound.
    ASSERT_EQ(recorded().size(), 1);
    EXPECT_EQ(recorded().first().kind, JournalEntry::Kind::trash);
    EXPECT_EQ(recorded().first().items.size(), 2);
}

TEST_F(TrashAndDeleteTest, RefusedItemsAreNamedInTheQuestionAndCancelKeepsThemSelected)
{
    install<RefusingFaults>();
    // Five refusals fit without a tail. With six, five are listed and a last line counts the rest:
    // 6 - 5 = 1, which again makes six lines.
    const struct {
        const char* name;
        int refused;
        QString message;
        int lines;
        QString tail;
    } cases[] = {
        {"one", 1, "“stuck0.txt” can’t be moved to the Trash", 1, ""},
        {"five", 5, "5 items can’t be moved to the Trash", 5, ""},
        {"six", 6, "6 items can’t be moved to the Trash", 6, "…and 1 more"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The refused files of the case before are still there after Cancel, so the folder is
        // cleared first.
        QDir(temp / "Work").removeRecursively();
        prompter.confirmations.clear();
        // One item that the Trash accepts goes along, to show that refusals do not hold back the
        // rest.
        QStringList names{"moves.txt"};
        QStringList stuck;
        for (int index = 0; index < each.refused; ++index)
            stuck.append(QStringLiteral("stuck%1.txt").arg(index));
        selectFiles(names + stuck);
        prompter.confirms = {false};

        runTask(state().files().trashSelection());

        ASSERT_EQ(prompter.confirmations.size(), 1u);
        const FileOps::ConfirmationQuestion& asked = prompter.confirmations.front();
        EXPECT_EQ(asked.message, each.message);
        EXPECT_EQ(asked.confirmTitle, "Delete");
        EXPECT_TRUE(asked.critical);
        EXPECT_TRUE(asked.cancelIsDefault) << "Return must answer Cancel";
        EXPECT_TRUE(asked.informativeText.endsWith("\n\nDelete permanently? This can’t be undone."));
        // The part before the first blank line is the list; the closing question comes after it.
        const QStringList lines = asked.informativeText.section("\n\n", 0, 0).split('\n');
        EXPECT_EQ(lines.size(), each.lines);
        // Each listed item is one refused item with its reason; a selection
        // has no order, so which five are listed is open.
        QSet<QString> listed;
        // At most five lines name items. In the case of six this leaves out the sixth line, "…and
        // 1 more", which is checked on its own below.
        for (const QString& line : lines.first(std::min<qsizetype>(lines.size(), 5))) {
            const QString name = line.section(": ", 0, 0);
            // With a single refused item the message already has its name, so the one line is only
            // required not to be empty. Otherwise "stuck0.txt: reason" is split at the first colon
            // and space into name and reason.
            if (each.refused > 1) {
                EXPECT_TRUE(stuck.contains(name)) << line.toStdString();
                EXPECT_FALSE(line.section(": ", 1).isEmpty()) << line.toStdString();
            }
            listed.insert(name);
        }
        if (each.refused > 1) {
            // A set drops repeats, so this size also shows that no item was listed twice.
            EXPECT_EQ(listed.size(), std::min(each.refused, 5));
        } else {
            EXPECT_FALSE(lines.first().isEmpty()) << "the reason is missing";
        }
        if (!each.tail.isEmpty()) {
            EXPECT_EQ(lines.last(), each.tail);
        }
        EXPECT_FALSE(present("Work/moves.txt"));
        stuck.sort();
        // The selection shrinks to what is left: moves.txt was selected as well but has gone.
        EXPECT_EQ(selectedNames(), stuck);
        for (const QString& name : stuck)
            EXPECT_TRUE(present("Work/" + name));
    }
}

TEST_F(TrashAndDeleteTest, DeletingTheRefusedItemsRemovesThemOrTellsWhatStillFailed)
{
    RefusingFaults& faults = install<RefusingFaults>();
    const struct {
        const char* name;
        bool removalRefused;
        QStringList selectedAfter;
        std::optional<QString> noticeTitle;
    } cases[] = {
        {"deleted", false, {}, std::nullopt},
        {"still refused", true, {"stuck.txt"}, QStringLiteral("Couldn’t delete")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QDir(temp / "Work").removeRecursively();
        // The notice of an earlier case would make the check for no notice meaningless.
        state().setNotice(std::nullopt);
        // Set after the folder is cleared and before the command runs. Moving to the Trash is
        // refused in both cases; this decides only whether the deletion that follows succeeds.
        faults.refuseRemoval = each.removalRefused;
        selectFiles({"stuck.txt"});
        prompter.confirms = {true};

        runTask(state().files().trashSelection());

        // The user agreed to delete, so the file remains only if its removal was refused too.
        EXPECT_EQ(present("Work/stuck.txt"), each.removalRefused);
        EXPECT_EQ(selectedNames(), each.selectedAfter);
        if (each.noticeTitle) {
            ASSERT_TRUE(state().notice());
            EXPECT_EQ(state().notice()->title, *each.noticeTitle);
            EXPECT_TRUE(state().notice()->failed);
            EXPECT_TRUE(state().notice()->text.startsWith("stuck.txt: ")) << state().notice()->text.toStdString();
        } else {
            EXPECT_FALSE(state().notice());
        }
    }
}

TEST_F(TrashAndDeleteTest, AVanishedRefusedItemIsNeitherAskedAboutNorSelected)
{
    // The file is there when it is selected and disappears during the attempt to move it, so the
    // command starts with a valid selection.
    install<VanishingFaults>();
    selectFiles({"gone.txt"});
    runTask(state().files().trashSelection());
    EXPECT_TRUE(prompter.confirmations.empty());
    EXPECT_TRUE(tab().selectedURLs().isEmpty());
}

TEST_F(TrashAndDeleteTest, DeleteImmediatelyEmptiesTheSelectionWhateverTheAnswer)
{
    const struct {
        const char* name;
        bool answer;
        bool gone;
    } cases[] = {
        {"cancelled", false, false},
        {"deleted", true, true},
    };
    // The selection is emptied on Cancel too, unlike after a cancelled question about refused
    // items, which stay selected.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        selectFiles({"a.txt", "b.txt"});
        prompter.deletes = {each.answer};
        runTask(state().files().deleteSelectionImmediately());
        ASSERT_EQ(prompter.deletions.size(), 1u);
        EXPECT_EQ(prompter.deletions.front().message, "Permanently delete 2 item(s)?");
        // Cleared so that the count of one holds for the next case as well.
        prompter.deletions.clear();
        EXPECT_EQ(present("Work/a.txt"), !each.gone);
        EXPECT_EQ(present("Work/b.txt"), !each.gone);
        EXPECT_TRUE(tab().selectedURLs().isEmpty());
        EXPECT_TRUE(recorded().isEmpty()) << "a deletion for good is not undoable";
    }
}

TEST_F(TrashAndDeleteTest, AFailedDeletionForGoodIsToldWithEveryItem)
{
    install<RefusingFaults>().refuseRemoval = true;
    selectFiles({"stuck1.txt", "stuck2.txt", "fine.txt"});
    prompter.deletes = {true};
    runTask(state().files().deleteSelectionImmediately());
    EXPECT_FALSE(present("Work/fine.txt"));
    ASSERT_TRUE(state().notice());
    // The title counts the two failures and not the three selected items, since fine.txt was
    // deleted.
    EXPECT_EQ(state().notice()->title, "Couldn’t delete 2 items");
    EXPECT_TRUE(state().notice()->failed);
    QStringList lines = state().notice()->text.split('\n');
    // The order of a selection is open, so the lines are sorted before they are matched by
    // position.
    lines.sort();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("stuck1.txt: "));
    EXPECT_TRUE(lines[1].startsWith("stuck2.txt: "));
}

TEST_F(TrashAndDeleteTest, AMoveThatWaitsOnItsDiskLeavesTheWindowFreeAndSettlesOnceItAnswers)
{
    HeldFaults& faults = install<HeldFaults>();
    selectFiles({"held.txt", "other.txt"});

    bool done = false;
    // Named, so that the coroutine's captures outlive its first suspension.
    const auto trashAndNote = [&]() -> QCoro::Task<> {
        co_await state().files().trashSelection();
        done = true;
    };
    // Runs up to its first suspension and returns here. If the move were made on this thread, the
    // call would sit in the semaphore for three seconds, as the release comes further down.
    QCoro::Task<> trashing = trashAndNote();
    // The window's thread is back at once, with nothing recorded or played yet.
    EXPECT_FALSE(done);
    // Gives a completion that was already posted its chance to run, so the second check is not
    // true merely because no events were handled.
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    EXPECT_EQ(sounds, 0);
    EXPECT_TRUE(recorded().isEmpty());

    faults.letGo.release();
    EXPECT_TRUE(spinUntil([&] { return done; }));
    // The released permit reached the rename in time, so the wait was on another thread.
    EXPECT_FALSE(faults.gaveUp) << "the move waited on the window's thread";
    EXPECT_FALSE(present("Work/held.txt"));
    EXPECT_FALSE(present("Work/other.txt"));
    EXPECT_TRUE(tab().selectedURLs().isEmpty());
    EXPECT_EQ(sounds, 1);
    ASSERT_EQ(recorded().size(), 1);
    // other.txt was never held, yet both files end up in the same entry: it is written once for
    // the whole move.
    EXPECT_EQ(recorded().first().items.size(), 2);
}

// The window ends while a move to the Trash waits on its disk: the move
// finishes, and what came after it finds no window to refresh.
TEST_F(TrashAndDeleteTest, AStateThatEndsWhileAMoveWaitsIsLeftAloneWhenTheMoveEnds)
{
    HeldFaults& faults = install<HeldFaults>();
    selectFiles({"held.txt"});
    bool done = false;
    // Named, so that the coroutine's captures outlive its first suspension.
    const auto trashAndNote = [&]() -> QCoro::Task<> {
        co_await state().files().trashSelection();
        done = true;
    };
    QCoro::Task<> trashing = trashAndNote();
    QCoreApplication::processEvents();
    // The state must end while the rename is still held; the release comes after it, so the
    // coroutine resumes with its state gone. The faults belong to the fixture and outlive the
    // state.
    closeState();
    faults.letGo.release();
    // The coroutine has to reach its end even without a state, and the file must still have left
    // its folder.
    EXPECT_TRUE(spinUntil([&] { return done; }));
    EXPECT_FALSE(present("Work/held.txt"));
}

TEST_F(TrashAndDeleteTest, BehindASavedServerTheServerRemovesTheSelection)
{
    // A real file on disk, while the tab goes to a path beneath it, as if it were a folder. That
    // path is what makes the selection remote.
    temp.file("Servers/Office.vlserver", "{}");
    tab().navigate(url("Servers/Office.vlserver/projects"));
    deliverListings();
    const QUrl remote = url("Servers/Office.vlserver/projects/a.txt");
    tab().setSelection({remote});
    runTask(state().files().trashSelection());
    // The command is the one for the Trash, but the item is handed to the server for removal and
    // no Trash sound is played.
    EXPECT_EQ(servers->removed, QList<QUrl>{remote});
    EXPECT_EQ(sounds, 0);
}

} // namespace
} // namespace tarnwick::test
