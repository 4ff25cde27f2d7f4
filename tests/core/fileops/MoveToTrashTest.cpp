/*
 * Checks moving items to the Trash and the journal entry that lets undo bring them back.
 * moveToTrash is handed the function that trashes one item, so a test can refuse chosen items and
 * pass the others on to the real one. The outcome carries the failures and, if something moved and
 * a record was wanted, the entry, which the first test then gives to JournalUndo. The fixture puts
 * a counter in place of the global sound.
 */
#include "core/fileops/FailurePrinting.h"
#include "core/undo/UndoFixture.h"

#include "core/fileops/FileOpsTrash.h"
#include "core/journal/OperationJournal.h"
#include "core/undo/JournalUndo.h"
#include "platform/sound/TrashSound.h"
#include "platform/trash/Trash.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Item = JournalEntry::Item;

class MoveToTrashTest : public UndoTest {
protected:
    void SetUp() override { trashSound = [this] { ++sounds; }; }
    // The hook is global and its lambda holds this fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { trashSound = nullptr; }

    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    // lstat looks at a link itself, not at its target. The mask drops the file type and keeps the
    // permission bits; 0 also stands for an item that can't be read.
    static mode_t permissions(const QString& path)
    {
        struct stat status;
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    OperationJournal journal{home.path() + "/journal.json"};
    int sounds = 0;
};

// The refusal the kernel gives a user who may not move the item.
[[noreturn]] void refuse(const QUrl& url)
{
    // The sentence comes back unchanged in the failure list, where the first test looks for it.
    throw TrashError("“" + url.fileName() + "” couldn't be moved to the Trash (Permission denied).", EACCES);
}

TEST_F(MoveToTrashTest, RecordsTheItemsThatMovedAndUndoPutsThemBack)
{
    temp.file("a.txt", "a");
    temp.file("b.txt", "b");
    temp.file("Photos/c.jpg", "c");
    const QList<QUrl> items{url(temp / "a.txt"), url(temp / "b.txt"), url(temp / "Photos")};
    const auto refusingB = [&](const QUrl& item) -> std::optional<QUrl> {
        // b.txt stands between two items that work, so the test also shows that a refusal doesn't
        // end the run.
        if (item == items[1])
            refuse(item);
        return trashItemReturningURL(item);
    };

    const FileOps::TrashOutcome outcome = FileOps::moveToTrash(items, true, refusingB, journal);

    EXPECT_EQ(outcome.failures,
              (FileOps::FailureList{{items[1], "“b.txt” couldn't be moved to the Trash (Permission denied)."}}));
    EXPECT_EQ(contents(temp / "b.txt"), "b");
    EXPECT_FALSE(exists(temp / "a.txt"));
    EXPECT_FALSE(exists(temp / "Photos"));
    // One sound for the whole call, though two items moved.
    EXPECT_EQ(sounds, 1);

    ASSERT_TRUE(outcome.recorded);
    const JournalEntry& entry = *outcome.recorded;
    EXPECT_EQ(entry.kind, JournalEntry::Kind::trash);
    EXPECT_FALSE(entry.undone);
    EXPECT_FALSE(entry.note || entry.replaced || entry.syncOps);
    // The refused item leaves no gap: b.txt is missing from the entry, and Photos takes index 1.
    ASSERT_EQ(entry.items.size(), 2);
    EXPECT_EQ(entry.items[0].from, temp / "a.txt");
    EXPECT_EQ(entry.items[1].from, temp / "Photos");
    EXPECT_EQ(contents(entry.items[0].to.value()), "a");
    EXPECT_EQ(contents(entry.items[1].to.value() + "/c.jpg"), "c");
    // The path inside the Trash is what undo starts from, so it must be where the item really
    // landed.
    EXPECT_TRUE(entry.items[1].to->startsWith(homeTrash() + "/files/"));
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().first(), entry);

    EXPECT_EQ(QCoro::waitFor(JournalUndo::undo(journal, entry, FileOps::trashWithOwnerWrite)), std::nullopt);
    EXPECT_EQ(contents(temp / "a.txt"), "a");
    EXPECT_EQ(contents(temp / "Photos/c.jpg"), "c");
    EXPECT_FALSE(exists(*entry.items[0].to));
    // Undo marks the journal's own entry, so the check reads that one and not `entry`, which
    // belongs to the outcome.
    EXPECT_TRUE(journal.entries().last().undone);
}

TEST_F(MoveToTrashTest, RecordsNothingWhenAskedNotToOrWhenNothingMoved)
{
    temp.file("shelf.txt", "s");

    // The shelf keeps its own record; the sound still plays.
    const FileOps::TrashOutcome unrecorded =
        FileOps::moveToTrash({url(temp / "shelf.txt")}, false, trashItemReturningURL, journal);
    EXPECT_FALSE(unrecorded.recorded);
    EXPECT_TRUE(unrecorded.failures.isEmpty());
    EXPECT_FALSE(exists(temp / "shelf.txt"));
    EXPECT_EQ(sounds, 1);

    // A missing item fails with the Trash's own sentence; nothing moved, so
    // nothing is recorded and nothing sounds.
    const QUrl gone = url(temp / "gone.txt");
    const FileOps::TrashOutcome nothing = FileOps::moveToTrash({gone}, true, trashItemReturningURL, journal);
    EXPECT_FALSE(nothing.recorded);
    // The reason is the system's own text for ENOENT, so the expected sentence follows whatever
    // wording the system gives.
    const QString sentence =
        QString("“gone.txt” couldn't be moved to the Trash (%1).").arg(qt_error_string(ENOENT));
    EXPECT_EQ(nothing.failures, (FileOps::FailureList{{gone, sentence}}));
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(MoveToTrashTest, ReadOnlyFolderOfTheUserGoesWithItsPermissions)
{
    temp.file("Archive/old.txt", "o");
    ASSERT_EQ(::chmod(QFile::encodeName(temp / "Archive").constData(), 0555), 0);
    // As the user, the kernel refuses to move a folder it may not write.
    int attempts = 0;
    // Does the kernel's check by hand, so the test also holds for root. The mode is read at each
    // attempt: the first sees 0555 and throws, the second sees the owner write bit set in between
    // and goes through, which makes the 2 attempts.
    const auto kernel = [&](const QUrl& item) -> std::optional<QUrl> {
        ++attempts;
        if (!(permissions(item.toLocalFile()) & S_IWUSR))
            refuse(item);
        return trashItemReturningURL(item);
    };

    const FileOps::TrashOutcome outcome = FileOps::moveToTrash({url(temp / "Archive")}, true, kernel, journal);

    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_EQ(attempts, 2);
    ASSERT_TRUE(outcome.recorded);
    // value and value_or give empty defaults when the item or its place is absent, so the checks
    // below fail plainly instead of crashing.
    const QString place = outcome.recorded->items.value(0).to.value_or(QString());
    EXPECT_EQ(contents(place + "/old.txt"), "o");
    // The write bit lent for the move must be gone again: 0555, as before.
    EXPECT_EQ(permissions(place), 0555u);
    EXPECT_FALSE(exists(temp / "Archive"));
}

} // namespace
