/*
 * Runs FileCopier::move on both of its routes: a plain rename on one volume, and copying, checking
 * and deleting the original once the rename answers EXDEV. Most tests only simulate the second
 * volume by failing the first rename of the source; one uses a real volume as an ordinary user.
 * The type of the exception tells how far the move got, and the tests then compare file contents
 * on both sides to see that no data was lost. As the faults work by existing, they are declared
 * before the move they should affect.
 */
#include "core/fileops/FileCopierFixture.h"

#include "core/listing/FolderSize.h"
#include "support/RealRefusals.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class FileCopierMoveTest : public FileCopierTest {
protected:
    // A tree whose parts tell whether it is still whole.
    void makeTree()
    {
        // The four files hold 2, 3, 4 and 5 bytes, 14 in all, which the progress check of the move
        // across volumes counts on. Their contents differ, so a mixed-up file is noticed too.
        temp.file("src/Trip/a.jpg", "aa");
        temp.file("src/Trip/b.jpg", "bbb");
        temp.file("src/Trip/Day 2/c.jpg", "cccc");
        temp.file("src/Trip/Day 2/d.jpg", "ddddd");
        temp.folder("dst");
    }

    bool treeIsWhole(const QString& root) const { return treeIsWholeAt(temp / root); }

    // Takes an absolute path because a copy on a real second volume lies outside temp.
    static bool treeIsWholeAt(const QString& root)
    {
        // A missing or unreadable file reads as empty and so never matches, as the expected
        // contents all have data. Extra files go unnoticed, which lets a test add more to the
        // tree.
        const auto read = [&](const char* file) {
            QFile found(root + u'/' + QLatin1StringView(file));
            return found.open(QIODevice::ReadOnly) ? found.readAll() : QByteArray();
        };
        return read("a.jpg") == "aa" && read("b.jpg") == "bbb" && read("Day 2/c.jpg") == "cccc"
            && read("Day 2/d.jpg") == "ddddd";
    }

    // Renames across volumes are simulated: the kernel answers EXDEV to the
    // rename into the other volume; renames within the source's own volume
    // act.
    void acrossVolumes(ScriptedFaults& faults, const QString& source) const
    {
        // Only the first rename of the source fails. The original is later renamed aside under the
        // same call and path, and that has to act.
        faults.fail(Call::rename, temp / source, EXDEV, 1);
    }

    // What is in the folder, hidden entries included.
    QStringList entriesIn(const QString& folder) const
    {
        // Hidden entries are listed so that an original left under a temporary name would show up.
        return QDir(temp / folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(FileCopierMoveTest, MoveOnOneVolumeRenamesAndReportsTheSizeOnce)
{
    makeTree();
    std::vector<qint64> reports;
    move("src/Trip", "dst/Trip", [&](qint64 bytes) { reports.push_back(bytes); });
    EXPECT_FALSE(exists("src/Trip"));
    EXPECT_TRUE(treeIsWhole("dst/Trip"));
    // A rename moves no data, so the whole size comes as a single report. The expected value is
    // measured on the moved tree; for the single file below it is the 2 bytes of "aa".
    EXPECT_EQ(reports, std::vector<qint64>{folderSize(url("dst/Trip"))});

    reports.clear();
    move("dst/Trip/a.jpg", "a.jpg", [&](qint64 bytes) { reports.push_back(bytes); });
    EXPECT_EQ(reports, std::vector<qint64>{2});
}

TEST_F(FileCopierMoveTest, MoveOntoAnExistingNameRenamesNothing)
{
    temp.file("src/Notes.txt", "mine");
    temp.file("dst/Notes.txt", "theirs");
    const QString message = "“Notes.txt” can't be moved: something with the same name is already "
                            "there (this disk treats names that differ only in letter case as the "
                            "same). The original is untouched. Rename one of them and try again.";
    for (const bool exclusiveRename : {true, false}) {
        SCOPED_TRACE(exclusiveRename ? "exclusive rename" : "no exclusive rename");
        ScriptedFaults faults;
        // EINVAL is what a file system without support for the exclusive flag answers. It comes
        // once, so the plain rename that may follow would act and overwrite "theirs" if the copier
        // did not look for the name first.
        if (!exclusiveRename)
            faults.fail(Call::rename, temp / "src/Notes.txt", EINVAL, 1);
        try {
            move("src/Notes.txt", "dst/Notes.txt");
            ADD_FAILURE() << "moved over an existing entry";
        } catch (const PosixError& error) {
            EXPECT_EQ(error.code(), EEXIST);
            EXPECT_EQ(error.message(), message);
        }
        EXPECT_EQ(contents("src/Notes.txt"), "mine");
        EXPECT_EQ(contents("dst/Notes.txt"), "theirs");
    }

    // Without the exclusive rename a free name is still reached.
    ScriptedFaults faults;
    // ENOSYS is the answer of a kernel that lacks the call, and it has to lead to the same other
    // way as EINVAL.
    faults.fail(Call::rename, temp / "src/Notes.txt", ENOSYS, 1);
    move("src/Notes.txt", "dst/Notes 2.txt");
    EXPECT_EQ(contents("dst/Notes 2.txt"), "mine");
}

TEST_F(FileCopierMoveTest, MoveAcrossVolumesCopiesChecksAndDeletesTheOriginal)
{
    makeTree();
    ScriptedFaults faults;
    acrossVolumes(faults, "src/Trip");
    std::vector<qint64> reports;
    move("src/Trip", "dst/Trip", [&](qint64 bytes) { reports.push_back(bytes); });
    EXPECT_FALSE(exists("src/Trip"));
    EXPECT_TRUE(treeIsWhole("dst/Trip"));
    ASSERT_FALSE(reports.empty());
    // The last report equals the 14 bytes of data, so checking the copy and deleting the original
    // add nothing to the count.
    EXPECT_EQ(reports.back(), 2 + 3 + 4 + 5);
}

TEST_F(FileCopierMoveTest, LockedItemDoesNotLeaveItsVolume)
{
    makeTree();
    ScriptedFaults faults;
    acrossVolumes(faults, "src/Trip");
    // lock() makes the entry look immutable and also refuses its removal. On the item itself this
    // ends the move with Locked and nothing at the destination; a lock further down, as in the
    // next test, gives OriginalStays beside a complete copy.
    faults.lock(temp / "src/Trip");
    try {
        move("src/Trip", "dst/Trip");
        ADD_FAILURE() << "a locked item was moved";
    } catch (const FileCopier::Locked& error) {
        EXPECT_EQ(error.name(), "Trip");
        EXPECT_EQ(error.message(),
                  "“Trip” is locked, so it can't be moved to another disk (the original would stay "
                  "behind). Unlock it (sudo chattr -i) and move it again, or copy it instead.");
    }
    EXPECT_FALSE(exists("dst/Trip"));
    EXPECT_TRUE(treeIsWhole("src/Trip"));
}

// Deleting stops at the locked entry; what came before it must not be gone
// already, or "both copies are intact" would not be true.
TEST_F(FileCopierMoveTest, LockedItemInsideLeavesBothCopiesWhole)
{
    makeTree();
    ScriptedFaults faults;
    acrossVolumes(faults, "src/Trip");
    faults.lock(temp / "src/Trip/Day 2/d.jpg");
    try {
        move("src/Trip", "dst/Trip");
        ADD_FAILURE() << "the original could not have been deleted";
    } catch (const FileCopier::OriginalStays& error) {
        // This flag chooses the advice at the end of the message: unlock the item, or check its
        // permissions.
        EXPECT_TRUE(error.locked());
        EXPECT_EQ(error.message(),
                  "“Trip” was copied to the destination and checked, but the original couldn't be "
                  "deleted (Operation not permitted). Both copies are intact. It is locked: unlock "
                  "it (sudo chattr -i) and delete it.");
    }
    EXPECT_TRUE(treeIsWhole("src/Trip"));
    EXPECT_TRUE(treeIsWhole("dst/Trip"));
}

// An original whose folder will not let it go is found out by renaming it
// aside before anything is deleted.
TEST_F(FileCopierMoveTest, OriginalThatCannotBeDeletedIsReportedBesideItsCopy)
{
    makeTree();
    ScriptedFaults faults;
    acrossVolumes(faults, "src/Trip");
    // Scripted failures for one call and path are used in the order they were added. The rename to
    // dst gets EXDEV, and the later one that puts the original aside gets EACCES. The other way
    // round, the unlimited EACCES would come first and the move would never start copying.
    faults.fail(Call::rename, temp / "src/Trip", EACCES);
    try {
        move("src/Trip", "dst/Trip");
        ADD_FAILURE() << "the original could not have been deleted";
    } catch (const FileCopier::OriginalStays& error) {
        EXPECT_FALSE(error.locked());
        EXPECT_EQ(error.why(), "Permission denied");
        EXPECT_TRUE(error.message().endsWith(
            "Both copies are intact. Check its permissions in the file properties and delete it."));
    }
    EXPECT_TRUE(treeIsWhole("src/Trip"));
    EXPECT_TRUE(treeIsWhole("dst/Trip"));
    EXPECT_EQ(entriesIn("src"), QStringList{"Trip"});
}

// Deleting that still stops part-way must not claim that both copies are
// intact: it says what went, where the rest is and where the whole copy is.
TEST_F(FileCopierMoveTest, DeletingThatStopsPartWaySaysWhatWentAndWhereTheRestIs)
{
    makeTree();
    temp.file("src/Trip/Day 2/e.jpg", "eeeeee");
    temp.file("src/Trip/Day 2/f.jpg", "f");
    temp.file("src/Trip/Day 2/g.jpg", "gg");
    temp.file("src/Trip/Day 2/h.jpg", "hhh");
    // The original's folder itself refuses to go, whatever it is called by
    // then; everything inside it has gone first.
    bool crossing = true;
    // A hook is used because the original has a name unknown to the test when its removal is
    // refused. The first rename of src/Trip answers EXDEV and later ones act; a removal is refused
    // just for entries directly in src, so everything deeper can go.
    FaultHook faults([&](Call call, const QString& path) {
        if (call == Call::rename && path == temp / "src/Trip")
            return std::exchange(crossing, false) ? EXDEV : 0;
        return call == Call::remove && QFileInfo(path).path() == temp / "src" ? EACCES : 0;
    });
    try {
        move("src/Trip", "dst/Trip");
        ADD_FAILURE() << "the original could not have been deleted";
    } catch (const FileCopier::OriginalPartlyDeleted& error) {
        EXPECT_EQ(error.name(), "Trip");
        QStringList deleted = error.deleted();
        deleted.sort();
        // Day 2 is listed once and not by its six files. The list is sorted first because the
        // order of deleting is not fixed here; capital letters sort before small ones.
        EXPECT_EQ(deleted, (QStringList{"Day 2", "a.jpg", "b.jpg"}));
        EXPECT_EQ(error.remains(), temp / "src/Trip");
        // The names in the middle of the text come in the order they were deleted, so only its
        // start and end are compared.
        EXPECT_TRUE(error.message().startsWith(
            "“Trip” was copied to “" + temp / "dst/Trip"
            + "” and checked, but deleting the original stopped part-way (Permission denied). "
              "Deleted from the original: “"));
        EXPECT_TRUE(error.message().endsWith(
            ". What is left of it is in “" + temp / "src/Trip" + "”; the complete copy is at “"
            + temp / "dst/Trip"
            + "”. Check the permissions of what is left in the file properties and delete it."));
    }
    EXPECT_EQ(entriesIn("src"), QStringList{"Trip"}) << "what is left is back under its own name";
    EXPECT_TRUE(entriesIn("src/Trip").isEmpty());
    EXPECT_TRUE(treeIsWhole("dst/Trip"));
    EXPECT_EQ(contents("dst/Trip/Day 2/h.jpg"), "hhh");
}

// As an ordinary user on a real second volume: an original lying in a
// folder the user cannot change, or holding a folder of another user, stays
// whole, and the message's "Both copies are intact" is true.
TEST_F(FileCopierMoveTest, OrdinaryUsersOriginalThatCannotAllGoStaysWhole)
{
    const std::unique_ptr<QTemporaryDir> volume = folderOnAnotherVolume(temp.path());
    if (!volume)
        GTEST_SKIP() << "no writable second volume at /dev/shm";
    // The ordinary user has to be able to pass through the temporary folder, or the move would
    // fail before it reached the case under test.
    ASSERT_TRUE(QFile::setPermissions(temp.path(), QFile::permissions(temp.path()) | QFile::ExeOther | QFile::ReadOther));
    giveToNobody(volume->path());
    // In the first case the user cannot change src, so Trip cannot be renamed in it. In the second
    // the rename is possible, but Day 2 belongs to someone else and its files could not be
    // deleted. Both have to be found out before the first file goes.
    const struct {
        const char* name;
        bool ownsItsFolder;   // src belongs to the user
        bool ownsEverything;  // so does all of Trip
    } cases[] = {
        {"out of a folder the user cannot change", false, true},
        {"holding a folder of another user", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round leaves its original in place with changed owners, so the tree is
        // built anew.
        QDir(temp / "src").removeRecursively();
        makeTree();
        if (c.ownsItsFolder)
            giveToNobody(temp / "src");
        for (const char* entry : {"src/Trip", "src/Trip/a.jpg", "src/Trip/b.jpg", "src/Trip/Day 2",
                                  "src/Trip/Day 2/c.jpg", "src/Trip/Day 2/d.jpg"})
            if (c.ownsEverything || !QByteArray(entry).startsWith("src/Trip/Day 2"))
                giveToNobody(temp / entry);
        // The copy of the first round stays on the volume, so the second needs a folder of its
        // own. That folder is given to the user too, who has to create Trip in it.
        const QString copy = volume->filePath(c.ownsItsFolder ? "one/Trip" : "two/Trip");
        QDir().mkpath(QFileInfo(copy).path());
        giveToNobody(QFileInfo(copy).path());

        // The result is either the word "moved" or the text of the error, so one comparison covers
        // both. An empty optional means that the test could not switch to the ordinary user, and
        // it is skipped.
        const std::optional<QByteArray> said = runAsNobody([&]() -> QByteArray {
            try {
                FileCopier::move(url("src/Trip"), QUrl::fromLocalFile(copy), {}, {});
                return "moved";
            } catch (const Error& error) {
                return error.message().toUtf8();
            }
        });
        if (!said)
            GTEST_SKIP() << "cannot become an ordinary user here";

        EXPECT_EQ(QString::fromUtf8(*said),
                  FileCopier::OriginalStays("Trip", errorReason(EACCES), false).message());
        EXPECT_TRUE(treeIsWhole("src/Trip"));
        EXPECT_TRUE(treeIsWholeAt(copy));
        EXPECT_EQ(entriesIn("src"), QStringList{"Trip"});
    }
}

TEST_F(FileCopierMoveTest, FailedCopyAcrossVolumesKeepsTheOriginal)
{
    makeTree();
    ScriptedFaults faults;
    acrossVolumes(faults, "src/Trip");
    // The copy fails part-way, before it could be checked, so the original must still be whole and
    // the unfinished copy gone.
    faults.fail(Call::write, temp / "dst/Trip/Day 2/c.jpg", ENOSPC);
    try {
        move("src/Trip", "dst/Trip");
        ADD_FAILURE() << "the full disk went unnoticed";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
        EXPECT_TRUE(error.message().startsWith("“Trip” doesn't fit"));
    }
    EXPECT_TRUE(treeIsWhole("src/Trip"));
    EXPECT_FALSE(exists("dst/Trip"));
}

TEST_F(FileCopierMoveTest, RefusedCopyAcrossVolumesIsTriedOnceMoreWithoutCloning)
{
    makeTree();
    {
        ScriptedFaults faults;
        acrossVolumes(faults, "src/Trip");
        // The read is refused once. The cloning attempt uses that up, the repeat without cloning
        // succeeds, and only then is the original deleted.
        faults.fail(Call::read, temp / "src/Trip/b.jpg", EACCES, 1);
        move("src/Trip", "dst/Trip");
    }
    EXPECT_TRUE(treeIsWhole("dst/Trip"));
    EXPECT_FALSE(exists("src/Trip"));

    // A refusal that stays is reported with the verb of a copy.
    makeTree();
    ScriptedFaults faults;
    acrossVolumes(faults, "src/Trip");
    faults.fail(Call::read, temp / "src/Trip/b.jpg", EPERM);
    try {
        // Uses a new name because dst/Trip from the first half is still there and would be refused
        // as a clash.
        move("src/Trip", "dst/Trip 2");
        ADD_FAILURE() << "the refusal went unnoticed";
    } catch (const FileCopier::Incomplete& error) {
        EXPECT_EQ(error.code(), EPERM);
        EXPECT_TRUE(error.message().startsWith(
            "“Trip” couldn't be copied completely: “b.jpg” failed (Operation not permitted)."));
    }
    EXPECT_TRUE(treeIsWhole("src/Trip"));
    EXPECT_FALSE(exists("dst/Trip 2"));
}

// The lock the file system really keeps, where it keeps one.
TEST_F(FileCopierMoveTest, RealImmutableFlagCountsAsLocked)
{
    const QString file = temp.file("src/Deed.pdf", "signed");
    temp.folder("dst");
    // Kept open through the whole test, since the lock is set and taken off again through this
    // descriptor.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The current flags are read first and the new bit is added to them, so the others survive. If
    // reading fails, the || skips the writing and the test is skipped.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0
        || (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "this file system or user cannot lock files";
    }
    ScriptedFaults faults;
    // Only the crossing to another volume is simulated; the lock is the one the copier reads from
    // the file system.
    acrossVolumes(faults, "src/Deed.pdf");
    EXPECT_THROW(move("src/Deed.pdf", "dst/Deed.pdf"), FileCopier::Locked);
    // An immutable file cannot be deleted, so the flag has to come off before the temporary tree
    // is cleared away. The check above is an EXPECT, which lets the test get here even when it
    // fails.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_FALSE(exists("dst/Deed.pdf"));
}

} // namespace
