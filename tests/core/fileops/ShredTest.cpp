/*
 * Shreds real files and folders, then checks that their contents were overwritten as often as
 * asked, that entries went in the right order, and that whatever could not be destroyed is named
 * in the returned list. Watch sits inside the file-system calls, where it counts writes, notes
 * removals, refuses chosen calls and can run a hook at the first write. A shredded file has no
 * name left to open, so Keeper opens it beforehand and reads what remained. Tests that need a low
 * file limit or another user shred in a separate run and return text; the last two go through the
 * coroutine with an OperationProgress.
 */
#include "core/fileops/FailurePrinting.h"

#include "core/fileops/FileOpsShred.h"
#include "core/jobs/OperationProgress.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "support/ChildRun.h"
#include "support/FolderTree.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QCoroTask>
#include <QFile>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <mutex>
#include <semaphore>
#include <string>
#include <utility>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

using Call = FileSystemFaults::Call;

// Watches the shredding from inside the file-system calls: how often each
// file is written, the order entries are removed in, and refusals.
class Watch : public FileSystemFaults {
public:
    // Decides under the lock but runs the hook after releasing it: the mutex is not recursive, so
    // a hook that led back into this object would lock up, and a waiting hook would block the
    // getters.
    int error(Call call, const QString& path) override
    {
        std::function<void()> hook;
        int refusal = 0;
        {
            const std::lock_guard lock(mutex_);
            if (call == Call::write) {
                ++writes_[path];
                // Taking the hook out as it is read makes it run once, however many writes follow.
                hook = std::exchange(onFirstWrite, nullptr);
            }
            // Noted before the refusal is looked up, so removed() lists attempts, including
            // refused ones. The same holds for the write counts.
            if (call == Call::remove)
                removed_.append(path);
            if (const auto found = refusals_.find({call, path}); found != refusals_.end())
                refusal = found->second;
        }
        if (hook)
            hook();
        return refusal;
    }

    // Takes no lock, so refusals have to be set before the shredding starts. Each one matches an
    // exact pair of call and path and stays in force.
    void refuse(Call call, const QString& path, int error) { refusals_[{call, path}] = error; }

    int writes(const QString& path) const
    {
        const std::lock_guard lock(mutex_);
        const auto found = writes_.find(path);
        return found == writes_.end() ? 0 : found->second;
    }
    QStringList removed() const
    {
        const std::lock_guard lock(mutex_);
        return removed_;
    }

    // Runs on the worker thread at the first write of the shredding.
    std::function<void()> onFirstWrite;

private:
    mutable std::mutex mutex_;
    std::map<QString, int> writes_;
    QStringList removed_;
    std::map<std::pair<Call, QString>, int> refusals_;
};

// Uses lstat so that a link counts as itself: a dangling one exists, and one whose target is there
// is still only the link.
bool exists(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// A file that is missing or cannot be opened gives the same empty result as an empty file, so only
// a comparison with real text proves that it is there.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

// An open file that outlives its name, so a test can read what shredding
// left in it after it was removed.
class Keeper {
public:
    // Has to be opened before the shredding. The descriptor holds on to the file itself, so an
    // engine that wrote its random bytes to a new file would leave the old contents readable here.
    explicit Keeper(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~Keeper() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    // Reads at most 1 MiB from the start, well above the 150,000 bytes of the largest file here. A
    // failed read gives an empty array, which the size checks then catch.
    QByteArray contents() const
    {
        QByteArray data(1 << 20, '\0');
        const ssize_t read = ::pread(fd_, data.data(), size_t(data.size()), 0);
        data.truncate(read < 0 ? 0 : read);
        return data;
    }

private:
    int fd_;
};

class ShredTest : public TempFolderTest {
protected:
    Watch watch;
};

TEST_F(ShredTest, OverwritesEveryFileOfAFolderTheGivenTimesAndRemovesItBottomUp)
{
    const QByteArray small(10, 'a');
    const QByteArray large(150'000, 'b'); // three writes a pass
    const struct {
        int passes;
        // At least one pass is made: 0 and -2 both overwrite once instead of removing the file
        // untouched.
        int written;
    } cases[] = {{3, 3}, {1, 1}, {0, 1}, {-2, 1}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.passes);
        const QString smallFile = temp.file("Secret/small.txt", small);
        const QString largeFile = temp.file("Secret/Inner/large.bin", large);
        const QString emptyFile = temp.file("Secret/Inner/empty.txt");
        temp.folder("Secret/Inner/Deeper");
        const Keeper smallKept(smallFile);
        const Keeper largeKept(largeFile);
        // The same paths return in each row while the watch keeps counting, so only the difference
        // belongs to this row.
        const int smallBefore = watch.writes(smallFile);
        const int largeBefore = watch.writes(largeFile);
        const qsizetype removedBefore = watch.removed().size();

        EXPECT_EQ(FileOps::shredItem(url(temp / "Secret"), each.passes), FileOps::FailureList{});

        EXPECT_FALSE(exists(temp / "Secret"));
        EXPECT_EQ(watch.writes(smallFile) - smallBefore, each.written);
        // With 3 passes this makes 9 writes. The factor depends on the size of the engine's
        // chunks, as 150,000 bytes take three writes only with chunks of 50,000 to 74,999 bytes.
        EXPECT_EQ(watch.writes(largeFile) - largeBefore, 3 * each.written);
        EXPECT_EQ(watch.writes(emptyFile), 0);
        const QByteArray smallLeft = smallKept.contents();
        const QByteArray largeLeft = largeKept.contents();
        EXPECT_EQ(smallLeft.size(), small.size());
        EXPECT_NE(smallLeft, small);
        EXPECT_EQ(largeLeft.size(), large.size());
        // Random bytes hold about 600 of any one value in 150,000.
        EXPECT_LT(largeLeft.count('b'), 2000) << "the file kept its contents";

        // Each entry goes after everything inside it.
        const QStringList removed = watch.removed().mid(removedBefore);
        // Three files and the folders Deeper, Inner and Secret.
        EXPECT_EQ(removed.size(), 6);
        for (qsizetype index = 0; index < removed.size(); ++index) {
            // The added slash limits the match to what lies inside the entry, so a sibling whose
            // name merely begins the same way does not count.
            for (qsizetype later = index + 1; later < removed.size(); ++later)
                EXPECT_FALSE(removed[later].startsWith(removed[index] + '/'))
                    << removed[later].toStdString() << " after its folder";
        }
        EXPECT_EQ(removed.value(removed.size() - 1), temp / "Secret");
    }
}

// Deeper than the process may hold folders open, every file is overwritten
// and the whole tree goes.
TEST_F(ShredTest, ATreeDeeperThanTheOpenFileLimitIsShreddedWhole)
{
    // More than twice the 128 open files allowed below, so holding one folder open for each level
    // would run out before the bottom.
    const int levels = 300;
    ASSERT_EQ(deepTree(temp.folder("Deep"), levels, 10).files, levels);
    // A child process takes the lowered limit, and a crash or an endless run, without harming the
    // test program.
    const std::optional<QByteArray> said = runInChild(
        [&] {
            QByteArray lines;
            for (const FileOps::ItemFailure& failure : FileOps::shredItem(url(temp / "Deep"), 1))
                lines += failure.url.toLocalFile().toUtf8() + ": " + failure.message.toUtf8() + '\n';
            // The files overwritten once, as one pass asks.
            QString folder = temp / "Deep";
            // Counted in the child, since the watch that saw the writes is the child's own copy.
            // The path grows by one "/level" for each step down.
            int written = 0;
            for (int level = 0; level < levels; ++level) {
                folder += "/level";
                written += watch.writes(folder + "/file") == 1 ? 1 : 0;
            }
            return lines + "written " + QByteArray::number(written);
        },
        {.time = 60s, .openFiles = 128});
    ASSERT_TRUE(said) << "the shredding crashed or did not end";
    // Failure lines come before the count, so a single one breaks the match and shows up in the
    // message.
    EXPECT_EQ(said->toStdString(), "written " + std::to_string(levels));
    EXPECT_FALSE(exists(temp / "Deep"));
}

TEST_F(ShredTest, LinksGoWithoutTouchingWhatElseHoldsTheContents)
{
    const QString target = temp.file("Kept/target.txt", "target");
    const QString twin = temp.file("twin.txt", "shared");
    ASSERT_EQ(::symlink(QFile::encodeName(target), QFile::encodeName(temp / "file link")), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(temp / "Kept"), QFile::encodeName(temp / "folder link")), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(temp / "dangling")), 0);
    // Gives the contents a second name outside what is shredded, so overwriting through twin.txt
    // would destroy this file too.
    ASSERT_EQ(::link(QFile::encodeName(twin), QFile::encodeName(temp / "Kept/other name.txt")), 0);

    for (const char* name : {"file link", "folder link", "dangling"}) {
        SCOPED_TRACE(name);
        // No failure is reported for a link: it has no contents of its own to overwrite, so
        // removing it is all there is to do.
        EXPECT_EQ(FileOps::shredItem(url(temp / name), 3), FileOps::FailureList{});
        EXPECT_FALSE(exists(temp / name));
    }
    EXPECT_EQ(contents(target), "target");
    EXPECT_EQ(watch.writes(target), 0);

    // Its other name still holds the contents: it is removed unwritten, and
    // the user is not told it was destroyed.
    EXPECT_EQ(FileOps::shredItem(url(twin), 3),
              (FileOps::FailureList{{url(twin), "It was removed without being overwritten (it has other hard "
                                                "links, which keep its contents), so its contents may still be "
                                                "on the disk."}}));
    EXPECT_FALSE(exists(twin));
    EXPECT_EQ(contents(temp / "Kept/other name.txt"), "shared");
    EXPECT_EQ(watch.writes(twin), 0);
}

TEST_F(ShredTest, ReportsWhatCouldNotBeOverwrittenOrRemoved)
{
    const QString unwritable = temp.file("Box/unwritable.txt", "u");
    // Long enough that random passes cannot leave it as it was by chance.
    const QByteArray stuckText(64, 's');
    const QString stuck = temp.file("Box/stuck.txt", stuckText);
    const QString both = temp.file("both.txt", "b");
    const QString fine = temp.file("Box/fine.txt", "f");
    // Three different situations: unwritable fails only its write, stuck only its removal, and
    // both would fail either. The last must be reported for the write alone, because its removal
    // is never tried.
    watch.refuse(Call::write, unwritable, EIO);
    watch.refuse(Call::remove, stuck, EPERM);
    watch.refuse(Call::write, both, ENOSPC);
    watch.refuse(Call::remove, both, EBUSY);

    FileOps::FailureList failures = FileOps::shredItem(url(temp / "Box"), 2);
    failures += FileOps::shredItem(url(both), 2);

    // What could not be overwritten stays, and so does the folder holding
    // it; only what it holds is named.
    const FileOps::FailureList expected{
        {url(unwritable), "It couldn't be overwritten in full (" + errorReason(EIO) + "), so it was left in place."},
        {url(stuck), "It couldn't be removed (" + errorReason(EPERM) + ")."},
        {url(both), "It couldn't be overwritten in full (" + errorReason(ENOSPC) + "), so it was left in place."},
    };
    // Entries of a folder come in the order the folder lists them.
    EXPECT_EQ(failures.size(), expected.size());
    // Equal sizes and each expected entry found mean that the lists match whatever the order, as
    // no two expected entries are alike.
    for (const FileOps::ItemFailure& each : expected)
        EXPECT_TRUE(failures.contains(each)) << each.url.toLocalFile().toStdString();
    EXPECT_EQ(contents(unwritable), "u");
    EXPECT_FALSE(exists(fine));
    EXPECT_NE(contents(stuck), stuckText) << "overwritten although it stays";
    EXPECT_EQ(contents(stuck).size(), stuckText.size());
    EXPECT_EQ(contents(both), "b");
    EXPECT_FALSE(watch.removed().contains(both)) << "removed although it was not overwritten";
    // An item that is already gone is not a failure.
    EXPECT_EQ(FileOps::shredItem(url(temp / "never there"), 1), FileOps::FailureList{});
}

TEST_F(ShredTest, OverwriteWritesOnlyTheFileItWasGiven)
{
    const QString file = temp.file("file.txt", "original");
    const QString other = temp.file("other.txt", "other");
    // The lstat record stands for the file that was looked at earlier; overwrite compares it with
    // what it finds under the name.
    struct stat otherRecord;
    ASSERT_EQ(::lstat(QFile::encodeName(other).constData(), &otherRecord), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(file), QFile::encodeName(temp / "link")), 0);
    struct stat fileRecord;
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &fileRecord), 0);
    const int folder = ::open(QFile::encodeName(temp.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // Pairs a name with a record of the test's choosing, so a swap between looking and opening can
    // be played through without a real race.
    const auto overwrite = [&](const char* name, const struct stat& record) {
        return FileOps::overwrite(folder, name, QFile::encodeName(temp / name), record, 1);
    };

    // Another file took the name after it was looked at.
    EXPECT_EQ(overwrite("file.txt", otherRecord), "it was replaced while it was being shredded");
    EXPECT_EQ(contents(file), "original");
    // A link took the name: it is not followed.
    EXPECT_EQ(overwrite("link", fileRecord), errorReason(ELOOP));
    EXPECT_EQ(contents(file), "original");

    EXPECT_EQ(overwrite("file.txt", fileRecord), std::nullopt);
    ::close(folder);
    const QByteArray left = contents(file);
    EXPECT_EQ(left.size(), 8);
    EXPECT_NE(left, "original");
}

TEST_F(ShredTest, ASubfolderSwappedForALinkWhileItIsShreddedLeadsNowhereElse)
{
    const QByteArray inside(64, 'i');
    const QByteArray outside(64, 'o');
    // The outside folder holds the same names, so reaching the files by path after the swap would
    // hit these instead.
    const QStringList names{"a.txt", "b.txt", "c.txt"};
    for (const QString& name : names) {
        temp.file("Box/Sub/" + name, inside);
        temp.file("Outside/" + name, outside);
    }
    // At the first write inside it, the subfolder moves away and a link to
    // another folder, holding files of the same names, takes its place.
    watch.onFirstWrite = [&] {
        // A rename leaves the folder itself unchanged, so a descriptor opened on it still leads to
        // its files under the name Moved.
        ASSERT_EQ(::rename(QFile::encodeName(temp / "Box/Sub").constData(),
                           QFile::encodeName(temp / "Box/Moved").constData()),
                  0);
        ASSERT_EQ(::symlink(QFile::encodeName(temp / "Outside").constData(),
                            QFile::encodeName(temp / "Box/Sub").constData()),
                  0);
    };

    const FileOps::FailureList failures = FileOps::shredItem(url(temp / "Box"), 1);

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(contents(temp / "Outside/" + name), outside);
        // The subfolder's own files were shredded where it went.
        EXPECT_FALSE(exists(temp / "Box/Moved/" + name));
    }
    // Sub is to be removed as a folder, but the name now belongs to a link, which gives ENOTDIR.
    // Box stays as well, since it is not empty, yet only Sub is named.
    EXPECT_EQ(failures, (FileOps::FailureList{{url(temp / "Box/Sub"),
                                               "It couldn't be removed (" + errorReason(ENOTDIR) + ")."}}));
    EXPECT_TRUE(exists(temp / "Box/Sub")) << "the link was taken for the folder";
}

TEST_F(ShredTest, TheUsersOwnReadOnlyFileIsOverwrittenAndOneThatStaysUnwrittenIsNamed)
{
    ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    const QByteArray secret(4096, 's');
    const QString mine = temp.file("Box/mine.txt", secret);
    const QString stuck = temp.file("Box/stuck.txt", secret);
    const QString theirs = temp.file("Box/theirs.txt", secret);
    // The folder must be the user's own for entries to be removed from it. theirs.txt is left out,
    // so its rights cannot be changed by the user who shreds.
    for (const QString& path : {temp / "Box", mine, stuck})
        giveToNobody(path);
    // Takes the write right even from the owner. For mine.txt the shredding has to add it first;
    // for theirs.txt it may not, which ends in EACCES.
    for (const QString& path : {mine, stuck, theirs})
        ::chmod(QFile::encodeName(path).constData(), 0444);
    // The user's own, but the disk fails the write.
    watch.refuse(Call::write, stuck, EIO);
    const Keeper kept(mine);

    const std::optional<QByteArray> said = runAsNobody([&] {
        QByteArray lines;
        for (const FileOps::ItemFailure& failure : FileOps::shredItem(url(temp / "Box"), 1))
            lines += failure.url.toLocalFile().toUtf8() + ": " + failure.message.toUtf8() + '\n';
        return lines;
    });
    if (!said)
        GTEST_SKIP() << "cannot become an ordinary user here";

    // Sorted because the folder lists its entries in no fixed order; stuck.txt then comes before
    // theirs.txt.
    QStringList lines = QString::fromUtf8(*said).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{
                         stuck + ": It couldn't be overwritten in full (" + errorReason(EIO) + "), so it was left in place.",
                         theirs + ": It couldn't be overwritten in full (" + errorReason(EACCES)
                             + "), so it was left in place.",
                     }));
    EXPECT_FALSE(exists(mine));
    const QByteArray left = kept.contents();
    EXPECT_EQ(left.size(), secret.size());
    // Random bytes hold about 16 of any one value in 4096.
    EXPECT_LT(left.count('s'), 200) << "removed without being overwritten";
    for (const QString& path : {stuck, theirs}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(contents(path), secret);
        struct stat status;
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        // The mask drops the file type and keeps the permission bits. A file that stays must end
        // with the 0444 it began with, even if it was made writable for the attempt.
        EXPECT_EQ(status.st_mode & 07777, 0444u) << "its rights were not given back";
    }
    EXPECT_TRUE(exists(temp / "Box"));
}

TEST_F(ShredTest, ShowsEachItemInTheProgressAndEnds)
{
    OperationProgress progress(std::chrono::milliseconds(0));
    QStringList details;
    QList<double> fractions;
    QObject::connect(&progress, &OperationProgress::detailChanged, [&](const QString& detail) { details << detail; });
    QObject::connect(&progress, &OperationProgress::fractionChanged, [&](double fraction) { fractions << fraction; });
    temp.file("B/b.txt", "b");
    const QList<QUrl> items{url(temp.file("a.txt", "a")), url(temp / "B"), url(temp.file("c.txt", "c"))};

    EXPECT_EQ(QCoro::waitFor(FileOps::shred(items, 3, progress)), FileOps::FailureList{});

    EXPECT_EQ(progress.title(), "Shredding…");
    EXPECT_FALSE(progress.isRunning());
    // A folder counts as one item: B is shown, its file b.txt is not.
    EXPECT_EQ(details, (QStringList{"a.txt", "B", "c.txt"}));
    // Three items give steps of a third, and neither 0 nor 1 is signalled.
    EXPECT_EQ(fractions, (QList<double>{1.0 / 3, 2.0 / 3}));
    for (const QUrl& item : items)
        EXPECT_FALSE(exists(item.toLocalFile()));
}

TEST_F(ShredTest, CancellingFinishesTheItemBegunAndStopsBeforeTheNext)
{
    OperationProgress progress(std::chrono::milliseconds(0));
    // Many files in one item, so most of the folder is still untouched when the stop arrives.
    for (int index = 0; index < 20; ++index)
        temp.file(QString("Big/file %1.txt").arg(index), "data");
    const QString next = temp.file("next.txt", "next");
    // The user presses Stop while the first file of the folder is written.
    std::binary_semaphore stopped(0);
    // Holds the worker in its first write until the cancel has been carried out in the thread of
    // progress, whose event loop waitFor keeps running. Without the wait, the folder could be
    // finished before the stop took effect and the test would prove nothing. Shredding in that
    // same thread would block here for good, as the queued call could not be delivered.
    watch.onFirstWrite = [&] {
        QMetaObject::invokeMethod(&progress, [&] {
            progress.setCancelled(true);
            stopped.release();
        }, Qt::QueuedConnection);
        stopped.acquire();
    };

    EXPECT_EQ(QCoro::waitFor(FileOps::shred({url(temp / "Big"), url(next)}, 1, progress)), FileOps::FailureList{});

    EXPECT_TRUE(progress.cancelled());
    EXPECT_FALSE(progress.isRunning());
    // The stop came during the first of 20 files, yet the whole folder is gone: the cancel is
    // heeded between items, so none is left half shredded.
    EXPECT_FALSE(exists(temp / "Big"));
    EXPECT_EQ(contents(next), "next");
}

} // namespace
