/*
 * Checks deleting for good, on real files. deletePermanently puts a question to the prompter and
 * deletes only on a yes, while deleteItems asks nothing, goes on past items it can't delete and
 * returns a failure for each of them. The locked file gets the real immutable flag where that can
 * be set and a scripted lock otherwise.
 */
#include "core/fileops/FailurePrinting.h"
#include "core/fileops/FileCopierFixture.h"

#include "core/fileops/FileOpsDelete.h"
#include "platform/PosixError.h"
#include "support/ScriptedPrompter.h"
#include "support/TempFolder.h"

#include <QCoro/QCoroTask>
#include <QFile>

#include <gtest/gtest.h>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// lstat looks at the entry itself, so a link counts as existing even when its target is gone.
bool exists(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

// Sets or clears the immutable inode flag; false where the file system
// cannot hold it.
bool setImmutable(const QString& path, bool on)
{
    // O_NOFOLLOW makes the open fail on a link, so the flag can't land on the file it points to.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the one bit changes; the other flags just read are kept, because the call below
        // sets them all at once.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // Changing this flag takes a privilege that ordinary users lack, so false is a normal
        // result and callers must handle it.
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

class PermanentDeleteTest : public TempFolderTest {};

TEST_F(PermanentDeleteTest, AsksFirstAndDeletesOnlyWhenTheAnswerIsDelete)
{
    const struct {
        const char* name;
        std::optional<bool> answer; // none: nobody to ask
        bool deleted;
    } cases[] = {
        {"Cancel", false, false},
        {"Delete", true, true},
        {"nobody to ask", std::nullopt, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Both items are written again in each round, since the round that answers yes deletes
        // them.
        temp.file("Folder/b.txt", "b");
        const QList<QUrl> items{url(temp.file("a.txt", "a")), url(temp / "Folder")};
        ScriptedPrompter prompter;
        if (each.answer)
            prompter.deletes = {*each.answer};

        FileOps::Prompter& asked = each.answer ? static_cast<FileOps::Prompter&>(prompter) : FileOps::Prompter::nobody();

        // Empty in all three cases: a no, or nobody to ask, is not a failure.
        EXPECT_TRUE(QCoro::waitFor(FileOps::deletePermanently(items, asked)).isEmpty());

        if (each.answer) {
            // The count is of the items chosen, so the folder is one item whatever it holds: 2,
            // not 3.
            EXPECT_EQ(prompter.deletions,
                      (std::vector{FileOps::DeletionQuestion{"Permanently delete 2 item(s)?",
                                                             "Items will not go to the Trash and cannot be recovered."}}));
        }
        EXPECT_EQ(exists(temp / "a.txt"), !each.deleted);
        EXPECT_EQ(exists(temp / "Folder"), !each.deleted);
    }
}

TEST_F(PermanentDeleteTest, ReportsLockedAndRefusedItemsAndDeletesTheRest)
{
    const QString locked = temp.file("locked.txt", "l");
    const QString busy = temp.file("busy.txt", "b");
    temp.file("Tree/ReadOnly/inner.txt", "i");
    // Without owner write on the folder, only root could remove inner.txt, so the deletion has to
    // lift the mode first.
    ASSERT_EQ(::chmod(QFile::encodeName(temp / "Tree/ReadOnly").constData(), 0555), 0);
    const QString plain = temp.file("plain.txt", "p");

    ScriptedFaults faults;
    const bool reallyLocked = setImmutable(locked, true);
    if (!reallyLocked)
        faults.lock(locked);
    faults.fail(FileSystemFaults::Call::remove, busy, EBUSY);

    const FileOps::FailureList failures =
        FileOps::deleteItems({url(locked), url(busy), url(temp / "Tree"), url(plain)});

    // While the flag is set the file can't be removed, so it is cleared to let the temporary
    // folder be cleaned up.
    if (reallyLocked)
        setImmutable(locked, false);
    // Failures come in the order of the items, with none for the two that could be deleted.
    EXPECT_EQ(failures,
              (FileOps::FailureList{
                  {url(locked), "It is locked. Unlock it (sudo chattr -i), then delete it again."},
                  {url(busy), "“busy.txt” couldn't be deleted: " + errorReason(EBUSY) + "."}}));
    EXPECT_TRUE(exists(locked));
    EXPECT_TRUE(exists(busy));
    EXPECT_FALSE(exists(temp / "Tree"));
    EXPECT_FALSE(exists(plain));
}

} // namespace
