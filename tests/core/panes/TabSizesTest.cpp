/*
 * Runs a tab's two background jobs against real files: measuring folders on request, and pinging
 * files that may still be growing. Measuring happens on workPool() and its results come back
 * through the event loop, so finishMeasuring waits for the first and then runs the second. The
 * pings sleep on a ManualClock, which wakeAndSettle moves forward one sleep at a time.
 * HoldingFaults stops a worker inside a chosen folder, so that a test can act in the middle of a
 * measurement. Sources set with FolderSource::install stay in place until install(nullptr).
 */
#include "core/listing/FolderSize.h"
#include "core/panes/TabModel.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"

#include "core/panes/ListingFixture.h"
#include "platform/threads/WorkPool.h"
#include "support/ManualClock.h"

#include <QFile>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// Holds every worker that looks at an entry below `held` until released.
class HoldingFaults : public FileSystemFaults {
public:
    // The added slash limits the match to entries inside the folder: holding "B" stops
    // "B/data.bin", but neither "B" itself nor a sibling such as "B2/x".
    explicit HoldingFaults(QString held) : held_(std::move(held) + u'/') {}

    void adjust(const QString& path, EntryStatus&) override
    {
        if (!path.startsWith(held_))
            return;
        // Workers and the test share the two flags, so both are touched only under the mutex.
        // held_ is const and can be read before locking.
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        // Waiting gives up the mutex, so release() can take it. A worker that arrives after the
        // release finds the condition met and passes straight through.
        changed_.wait(lock, [&] { return released_; });
    }

    void waitUntilReached()
    {
        std::unique_lock lock(mutex_);
        // reached_ is never reset, so this returns at once if a worker got there first.
        changed_.wait(lock, [&] { return reached_; });
    }

    // Must come before finishMeasuring, which would otherwise wait forever for the held worker.
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    const QString held_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool released_ = false;
};

// A failed ASSERT leaves only this helper; the calling test goes on.
void setModified(const QString& path, const QDateTime& date)
{
    QFile handle(path);
    // ReadWrite keeps the content, where WriteOnly alone would empty the file.
    ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
    ASSERT_TRUE(handle.setFileTime(date, QFileDevice::FileModificationTime));
}

// Marks any path as a folder without looking at the disk; tests change the flags for links and
// plain files.
FileItem folderItem(const QString& path)
{
    FileItem item;
    item.url = QUrl::fromLocalFile(path);
    item.name = QUrl::fromLocalFile(path).fileName();
    item.isDirectory = true;
    return item;
}

class TabSizesTest : public TempFolderTest {
protected:
    std::unique_ptr<TabModel> openTab(const QString& folder)
    {
        auto tab = std::make_unique<TabModel>(QUrl::fromLocalFile(folder));
        // Set before the listing is delivered, so that pings started by it sleep on the driven
        // clock.
        tab->setClock(clock);
        deliverListings();
        return tab;
    }

    void finishMeasuring()
    {
        // The order matters: only when the workers are done have all their results been queued for
        // the event loop.
        workPool().waitForDone();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(TabSizesTest, ASecondRequestStopsTheFirstAfterTheFolderItIsMeasuring)
{
    for (const char* name : {"A", "B", "C", "D"})
        temp.file(QStringLiteral("%1/data.bin").arg(name), QByteArray(20'000, 'x'));
    auto tab = openTab(temp.path());
    {
        // Measuring finishes inside this block, so no worker is still waiting on the mutex when
        // `faults` is destroyed.
        HoldingFaults faults(temp / "B");
        tab->computeFolderSizes({folderItem(temp / "A"), folderItem(temp / "B"), folderItem(temp / "C")});
        const std::shared_ptr<CancelFlag> first = tab->sizeTask();
        faults.waitUntilReached();
        // A's size arrives while B is still held: each folder is reported as it is done, not at
        // the end of the request.
        ASSERT_TRUE(spinUntil([&] { return tab->folderSizes().contains(QUrl::fromLocalFile(temp / "A")); }));

        tab->computeFolderSizes({folderItem(temp / "D")});
        EXPECT_TRUE(first->isCancelled());
        EXPECT_NE(tab->sizeTask(), first);
        faults.release();
        finishMeasuring();
    }
    // A was done and B under way when the second request came, so both are kept. C had not been
    // started and is missing. D is the second request.
    const QHash<QUrl, qint64> expected{
        {QUrl::fromLocalFile(temp / "A"), folderSize(QUrl::fromLocalFile(temp / "A"))},
        {QUrl::fromLocalFile(temp / "B"), folderSize(QUrl::fromLocalFile(temp / "B"))},
        {QUrl::fromLocalFile(temp / "D"), folderSize(QUrl::fromLocalFile(temp / "D"))},
    };
    EXPECT_EQ(tab->folderSizes(), expected);
    // Both sides above come from folderSize; this bound ties the result to the 20,000 bytes
    // written.
    EXPECT_GE(expected.value(QUrl::fromLocalFile(temp / "A")), 20'000);
}

TEST_F(TabSizesTest, ARequestWithoutFoldersStartsNothingAndStopsTheRunningOne)
{
    temp.file("A/data.bin", "a");
    temp.file("B/data.bin", "b");
    const QString file = temp.file("file.txt", "f");
    ASSERT_EQ(::symlink(QFile::encodeName(temp / "A").constData(), QFile::encodeName(temp / "to A").constData()), 0);
    auto tab = openTab(temp.path());
    {
        HoldingFaults faults(temp / "A");
        tab->computeFolderSizes({folderItem(temp / "A"), folderItem(temp / "B")});
        const std::shared_ptr<CancelFlag> running = tab->sizeTask();
        faults.waitUntilReached();

        // Marked as a folder and as a link, so it is the link flag that keeps it from being
        // measured.
        FileItem link = folderItem(temp / "to A");
        link.isSymlink = true;
        FileItem plain = folderItem(file);
        plain.isDirectory = false;
        tab->computeFolderSizes({plain, link});
        // No new task replaces the old one, yet the old one is cancelled: A, already under way, is
        // finished and B is never started.
        EXPECT_EQ(tab->sizeTask(), running);
        EXPECT_TRUE(running->isCancelled());
        faults.release();
        finishMeasuring();
    }
    EXPECT_EQ(tab->folderSizes().keys(), QList<QUrl>({QUrl::fromLocalFile(temp / "A")}));
}

TEST_F(TabSizesTest, AFolderHoldingOnlyALinkMeasuresNothing)
{
    const QString large = temp.file("large.bin", QByteArray(500'000, 'l'));
    temp.folder("Links");
    ASSERT_EQ(::symlink(QFile::encodeName(large).constData(), QFile::encodeName(temp / "Links/large").constData()), 0);
    auto tab = openTab(temp.path());
    tab->computeFolderSizes({folderItem(temp / "Links")});
    finishMeasuring();
    // Following the link would add its target's 500,000 bytes. The folder still gets an entry,
    // with size 0.
    EXPECT_EQ(tab->folderSizes(), (QHash<QUrl, qint64>{{QUrl::fromLocalFile(temp / "Links"), 0}}));
}

// Sleeps on the driven clock and lets the check that follows come back.
void wakeAndSettle(ManualClock& clock, qsizetype sleepsBefore)
{
    // Moves time by exactly the last requested sleep, which is just enough to wake the loop once.
    // `sleepsBefore` is the number of sleeps so far; one more means that the loop has gone back to
    // sleep.
    clock.advance(clock.sleeps().last());
    // The check runs on a worker; the loop then sleeps again or ends.
    spinUntil([&] { return clock.sleeps().size() > sleepsBefore || clock.sleepers() == 0; });
    // A check may have asked for a refresh, so what the workers queued is delivered before
    // returning.
    workPool().waitForDone();
    QCoreApplication::processEvents();
}

TEST_F(TabSizesTest, AQuietFileIsCheckedLessOftenAndDroppedAfterTwoMinutes)
{
    // Dated by the driven clock, so the file counts as modified just now.
    setModified(temp.file("Down/export.mov", "started"), clock->date());
    auto tab = openTab(temp / "Down");
    ASSERT_TRUE(tab->sizePingTask());

    // The wait doubles up to 15 s: 1 + 2 + 4 + 8 = 15, then seven times 15 = 105, together 120.
    const QList<qint64> expected{1, 2, 4, 8, 15, 15, 15, 15, 15, 15, 15}; // 120 s in all
    // Ends when the loop gives up. Should it never do so, one sleep beyond the expected eleven is
    // recorded and the comparison fails instead of hanging.
    while (clock->sleepers() > 0 && clock->sleeps().size() <= expected.size())
        wakeAndSettle(*clock, clock->sleeps().size());
    QList<qint64> seconds;
    for (const Clock::Duration slept : clock->sleeps())
        seconds.append(std::chrono::duration_cast<std::chrono::seconds>(slept).count());
    EXPECT_EQ(seconds, expected);
    EXPECT_EQ(clock->sleepers(), 0);
    EXPECT_TRUE(tab->sizePingFirstSeen().isEmpty());
}

TEST_F(TabSizesTest, AGrowingFileRefreshesTheListingAndPingsFromOneSecondAgain)
{
    const QString file = temp.file("Down/video.part", QByteArray(10, 'v'));
    auto tab = openTab(temp / "Down");
    // The first check finds no growth, so the wait goes from 1 s to 2 s.
    wakeAndSettle(*clock, 1);
    ASSERT_EQ(clock->sleeps().last(), 2s);
    const std::shared_ptr<CancelFlag> first = tab->sizePingTask();

    std::thread writer([&] {
        QFile handle(file);
        if (handle.open(QIODevice::Append))
            handle.write(QByteArray(90, 'w'));
    });
    writer.join();
    wakeAndSettle(*clock, 2);
    // 10 bytes and 90 appended ones; the listing shows 100 only after it was refreshed.
    ASSERT_TRUE(spinUntil([&] { return !tab->items().isEmpty() && tab->items().first().size == 100; }));
    // The refresh replaced the ping task, which is why the wait is back at 1 s.
    EXPECT_TRUE(first->isCancelled());
    ASSERT_TRUE(tab->sizePingTask());
    EXPECT_FALSE(tab->sizePingTask()->isCancelled());
    EXPECT_EQ(clock->sleeps().last(), 1s);
}

// Lists the disk, with a file that is gone by the next listing on the first.
class VanishingSource : public FolderSource {
public:
    FolderListing list(const QUrl& folder, FolderPlace place) const override
    {
        FolderListing listing = FolderSource::list(folder, place);
        // Only the first listing has the extra item, and no such file is ever created on the disk.
        if (listings++ == 0)
            listing.items.append(namedItem(localPath(folder), QStringLiteral("gone.part")));
        return listing;
    }
    // Atomic because listings run on worker threads, and mutable because list() is const.
    mutable std::atomic<int> listings = 0;
};

TEST_F(TabSizesTest, AFileDeletedBetweenPingsCausesOneRefresh)
{
    // Ten minutes old and so not pinged itself, which leaves gone.part as the only reason to ping.
    setModified(temp.file("Down/settled.txt", "done"), clock->date().addSecs(-600));
    auto source = std::make_shared<VanishingSource>();
    FolderSource::install(source);
    auto tab = openTab(temp / "Down");
    ASSERT_TRUE(tab->sizePingTask());

    wakeAndSettle(*clock, 1);
    ASSERT_TRUE(spinUntil([&] { return tab->items().size() == 1; }));
    // A minute more must wake nothing. The listing pool is then drained, so that a third listing
    // would show up in the count.
    clock->advance(60s);
    QCoreApplication::processEvents();
    ListingJob::threadPool().waitForDone();
    QCoreApplication::processEvents();
    // The tab's first listing and the one refresh.
    EXPECT_EQ(source->listings, 2);
    EXPECT_FALSE(tab->sizePingTask());
    EXPECT_EQ(clock->sleepers(), 0);
    FolderSource::install(nullptr);
}

// Places every folder where the test says and lists it from the disk.
class PlacingSource : public FolderSource {
public:
    explicit PlacingSource(FolderPlace place) : place_(place) {}
    FolderPlace place(const QUrl&) const override { return place_; }
    FolderListing list(const QUrl& folder, FolderPlace) const override
    {
        // Lists as local whatever place was claimed, so the items are the same and only the place
        // differs.
        return FolderSource::list(folder, FolderPlace::local);
    }

private:
    FolderPlace place_;
};

TEST_F(TabSizesTest, PingsOnlyPlainFoldersWithFilesThatMayGrow)
{
    temp.file("Down/empty.part");
    setModified(temp.file("Settled/old.txt", "old"), clock->date().addSecs(-600));
    struct Case {
        const char* what;
        QString folder;
        FolderPlace place;
        bool pinged;
    };
    // The first three cases open the same folder, so only the place can decide. The last is local
    // too, but its file has been unchanged for 600 s.
    for (const Case& c : {Case{"plain", temp / "Down", FolderPlace::local, true},
                          Case{"archive", temp / "Down", FolderPlace::archive, false},
                          Case{"server", temp / "Down", FolderPlace::server, false},
                          Case{"settled", temp / "Settled", FolderPlace::local, false}}) {
        FolderSource::install(std::make_shared<PlacingSource>(c.place));
        auto tab = openTab(c.folder);
        // One item in every case, so a missing ping is not down to an empty listing.
        EXPECT_EQ(tab->items().size(), 1) << c.what;
        EXPECT_EQ(bool(tab->sizePingTask()), c.pinged) << c.what;
    }
    FolderSource::install(nullptr);

    auto tab = openTab(temp.path());
    // The same file that was pinged in its folder is not pinged in a list of results.
    tab->showList(QStringLiteral("Search: part"), {QUrl::fromLocalFile(temp / "Down/empty.part")});
    EXPECT_EQ(tab->items().size(), 1);
    EXPECT_FALSE(tab->sizePingTask());
}

} // namespace
