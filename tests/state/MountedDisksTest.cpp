#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "core/listing/ListingJob.h"
#include "platform/files/DiskQuestions.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "state/disks/Disks.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/PrivateMounts.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// A fresh folder in /mnt with a tmpfs at "Data" and an ext4 disk image at
// "Image", each unmounted when the test has not done so itself.
class MountedDisksTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        if (!inPrivateMounts())
            GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
        ASSERT_TRUE(place.isValid());
        QDir().mkpath(data);
        QDir().mkpath(image);
    }

    ~MountedDisksTest() override
    {
        for (const QString& point : {data, image})
            ::umount2(QFile::encodeName(point).constData(), MNT_DETACH);
        clock->advance(60s);
        QCoreApplication::processEvents();
        deliverListings();
    }

    bool mountTmpfs() { return ::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=8m") == 0; }

    bool mountImage()
    {
        const QString file = temp / "disk.img";
        QFile disk(file);
        if (!disk.open(QIODevice::WriteOnly) || !disk.resize(16 << 20))
            return false;
        disk.close();
        return QProcess::execute("mkfs.ext4", {"-q", "-F", file}) == 0
            && QProcess::execute("mount", {"-o", "loop", file, image}) == 0;
    }

    // Lets every read the program has going end: the tabs' listings, the
    // fields each delivered listing then reads, and the disk rounds. While
    // one runs in a volume (an open folder, a sidecar file looked for) the
    // kernel refuses to unmount it from outside, as it would beside any
    // program; what is tested is what follows an unmount, and that nothing
    // is held there once the reads are over.
    static bool letReadsEnd()
    {
        const int limit = int(kEventWait.count());
        const auto quiet = [] {
            return ListingJob::threadPool().waitForDone(0) && workPool().waitForDone(0)
                && DiskQuestions::pool().waitForDone(0);
        };
        QElapsedTimer clock;
        clock.start();
        do {
            if (!ListingJob::threadPool().waitForDone(limit) || !workPool().waitForDone(limit)
                || !DiskQuestions::pool().waitForDone(limit))
                return false;
            // What they answer may start the next read.
            QCoreApplication::processEvents();
        } while (!quiet() && clock.elapsed() < limit);
        return quiet();
    }

    QTemporaryDir place{"/mnt/tarnwick-disks-XXXXXX"};
    const QString data = place.path() + "/Data";
    const QString image = place.path() + "/Image";
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

QString shownText(const AppState& state)
{
    return state.notice() ? state.notice()->title + ": " + state.notice()->text : QStringLiteral("none");
}

} // namespace

TEST_F(MountedDisksTest, AMountedImageIsALocalEjectableDiskWithFreeSpaceAndATmpfsHasNone)
{
    AppState state(clock);
    if (!mountTmpfs() || !mountImage())
        GTEST_SKIP() << "mounting a tmpfs or a loop device is refused here";
    // The mount table's change alone brings them in.
    ASSERT_TRUE(spinUntil([&] {
        return state.disks().volumes().contains(fileUrl(image)) && state.disks().volumes().contains(fileUrl(data));
    }));

    EXPECT_TRUE(state.disks().localVolumePaths().contains(data));
    EXPECT_TRUE(state.disks().localVolumePaths().contains(image));
    EXPECT_TRUE(state.disks().ejectableVolumes().contains(image));
    EXPECT_FALSE(state.disks().ejectableVolumes().contains(data));
    // The free space is read off the main thread and comes a little later.
    ASSERT_TRUE(spinUntil([&] { return state.disks().volumeFreeSpace().contains(image); }));
    EXPECT_GT(state.disks().volumeFreeSpace()[image], 0);
    EXPECT_LE(state.disks().volumeFreeSpace()[image], 16 << 20);
    EXPECT_FALSE(state.disks().volumeFreeSpace().contains(data)); // no disk device behind it
}

TEST_F(MountedDisksTest, UnmountingAVolumeMovesItsTabsHomeAndSaysHowMany)
{
    AppState state(clock);
    if (!mountTmpfs() || !mountImage())
        GTEST_SKIP() << "mounting a tmpfs or a loop device is refused here";
    QDir().mkpath(data + "/Projects");
    const QUrl home = fileUrl(QDir::homePath());
    state.left().activeTab()->relocate(fileUrl(data + "/Projects"));
    state.right().activeTab()->relocate(fileUrl(image));
    state.fourth().activeTab()->relocate(fileUrl(image + "/lost+found"));
    ASSERT_TRUE(spinUntil([&] { return state.disks().volumes().contains(fileUrl(data)); }));
    ASSERT_TRUE(letReadsEnd());

    ASSERT_EQ(::umount2(QFile::encodeName(data).constData(), 0), 0);
    ASSERT_TRUE(spinUntil([&] { return !state.disks().volumes().contains(fileUrl(data)); }));
    EXPECT_EQ(state.left().activeTab()->url(), home);
    EXPECT_EQ(state.right().activeTab()->url(), fileUrl(image));
    EXPECT_EQ(shownText(state), "Disk: Data is no longer connected — its tab moved to your home folder.");
    EXPECT_FALSE(state.disks().localVolumePaths().contains(data));

    ASSERT_TRUE(letReadsEnd());
    ASSERT_EQ(QProcess::execute("umount", {image}), 0);
    ASSERT_TRUE(spinUntil([&] { return !state.disks().volumes().contains(fileUrl(image)); }));
    EXPECT_EQ(state.right().activeTab()->url(), home);
    EXPECT_EQ(state.fourth().activeTab()->url(), home);
    EXPECT_EQ(shownText(state), "Disk: Image is no longer connected — 2 tabs moved to your home folder.");
    EXPECT_FALSE(state.disks().ejectableVolumes().contains(image));
    EXPECT_FALSE(state.disks().volumeFreeSpace().contains(image));
}
