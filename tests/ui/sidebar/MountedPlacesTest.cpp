/*
 * Runs the volumes section of the sidebar against real mounts. SetUp mounts a tmpfs and an ext4
 * image under one temporary folder, refreshes the state's volumes and waits until both have a row.
 * The tests then read those rows, click the eject button with a recording tool or an unreachable
 * system bus behind it, or unmount a volume directly and wait for the section to follow. Where
 * there is no private mount namespace, or mounting is refused, the test is skipped.
 */
#include "ui/sidebar/SidebarFixture.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "state/disks/Disks.h"
#include "support/PrivateMounts.h"
#include "support/ScopedEnvironment.h"
#include "ui/sidebar/PlacesSection.h"
#include "ui/sidebar/SidebarDisplayNames.h"
#include "ui/sidebar/SidebarEjectButton.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace tarnwick::test {
namespace {

// A fresh folder in /mnt with a tmpfs at "Data" and a loop-mounted ext4
// image at "Image", in this test program's own mount namespace, both
// unmounted when the test ends; the volumes section over the real state.
class MountedPlacesTest : public SidebarTest {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the bodies can rely
    // on both mounts and on `section` being set.
    void SetUp() override
    {
        if (!inPrivateMounts())
            GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
        ASSERT_TRUE(place.isValid());
        QDir().mkpath(data);
        QDir().mkpath(image);
        const QString file = temp / "disk.img";
        QFile disk(file);
        // 16 << 20 is 16,777,216 bytes, or 16 MiB. The file needs its size before mkfs.ext4 runs,
        // because no size is given there and the tool takes it from the file.
        ASSERT_TRUE(disk.open(QIODevice::WriteOnly) && disk.resize(16 << 20));
        disk.close();
        // The order matters: the image is formatted before it is mounted, and || stops at the
        // first step that fails. A skip can therefore leave the tmpfs mounted, which the
        // destructor takes care of.
        if (::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=8m") != 0
            || QProcess::execute("mkfs.ext4", {"-q", "-F", "-L", "Footage", file}) != 0
            || QProcess::execute("mount", {"-o", "loop", file, image}) != 0)
            GTEST_SKIP() << "mounting a tmpfs or a loop device is refused here";
        state().disks().refreshVolumes();
        section = new PlacesSection(state(), PlacesSection::Kind::volumes, &window);
        showWindow(260, 400);
        // Rows may arrive after the section is shown, so this waits for both instead of reading
        // them once.
        ASSERT_TRUE(spinUntil([&] { return section->row(fileURL(data)) && section->row(fileURL(image)); }));
    }

    // The unmounting is in the destructor, not in TearDown's place in a test body, and it runs
    // before the members are destroyed, so `place` removes its folder only after the mounts are
    // detached.
    ~MountedPlacesTest() override
    {
        // MNT_DETACH takes a mount out of the tree even while something still uses it. The result
        // is ignored, since a test may have unmounted the point already or SetUp may have stopped
        // before mounting it.
        for (const QString& point : {data, image})
            ::umount2(QFile::encodeName(point).constData(), MNT_DETACH);
    }

    // A udisksctl in the application's tool folder that writes its
    // arguments to a file and succeeds.
    QString recordingUdisksctl()
    {
        const QString record = temp / "udisksctl.txt";
        const QString tool = AppFolders::applicationDataPath() + "/bin/udisksctl";
        QDir().mkpath(AppFolders::applicationDataPath() + "/bin");
        QFile script(tool);
        // "$*" joins the arguments with spaces, and >> adds one line for each call. The line break
        // that echo writes last is the sign that a call is fully recorded.
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\necho \"$*\" >> '" + record.toUtf8() + "'\n");
        script.close();
        // The owner's execute bit is what lets the script be started as a program.
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return record;
    }

    // Must stay declared before `data` and `image`: members are initialised in order of
    // declaration, and both read place.path().
    QTemporaryDir place{"/mnt/tarnwick-sidebar-XXXXXX"};
    const QString data = place.path() + "/Data";
    const QString image = place.path() + "/Image";
    PlacesSection* section = nullptr;
};

TEST_F(MountedPlacesTest, ATmpfsShowsNoFreeSpaceAndAnImageIsEjectable)
{
    const SidebarRow* tmpfs = section->row(fileURL(data));
    const SidebarRow* disk = section->row(fileURL(image));
    EXPECT_FALSE(tmpfs->spec().ejectable);
    EXPECT_FALSE(tmpfs->ejectButton());
    // The state reads free space only of volumes on a disk device; a tmpfs
    // has none, so its row has no detail.
    EXPECT_FALSE(tmpfs->spec().detail);
    EXPECT_EQ(tmpfs->shownName(), "Data");
    EXPECT_TRUE(disk->spec().ejectable);
    ASSERT_TRUE(disk->ejectButton());
    EXPECT_FALSE(disk->spec().detail);
    // Without udev no label is published, and the folder's name stands.
    EXPECT_TRUE(disk->shownName() == "Image" || disk->shownName() == "Footage") << disk->shownName().toStdString();
}

// One tab is in a folder inside the volume and the other at its root, so both kinds of location
// have to be sent home. The recording tool unmounts nothing, and the image stays mounted until the
// destructor detaches it.
TEST_F(MountedPlacesTest, EjectingAVolumeOpenInTwoTabsSendsBothHomeWithoutANotice)
{
    const QString record = recordingUdisksctl();
    QDir().mkpath(image + "/Projects");
    state().left().activeTab()->navigate(fileURL(image + "/Projects"));
    state().right().activeTab()->navigate(fileURL(image));
    deliverListings();
    SidebarRow* disk = section->row(fileURL(image));
    QTest::mouseClick(disk->ejectButton(), Qt::LeftButton);
    const QString home = QDir::homePath();
    // The tool's shell makes the file before its line is written.
    QByteArray call;
    ASSERT_TRUE(spinUntil([&] {
        QFile recorded(record);
        // Opened afresh on each round. While the file is missing the array is empty, and an empty
        // array does not end with a line break, so the wait goes on.
        call = recorded.open(QIODevice::ReadOnly) ? recorded.readAll() : QByteArray();
        return call.endsWith('\n');
    }));
    EXPECT_EQ(localPath(state().left().activeTab()->url()), home);
    EXPECT_EQ(localPath(state().right().activeTab()->url()), home);
    EXPECT_FALSE(state().notice()) << state().notice()->text.toStdString();
    EXPECT_FALSE(state().alertText());
    // The device after -b is not compared, because the mount takes whichever loop device is free.
    EXPECT_TRUE(call.startsWith("unmount --no-user-interaction -b ")) << call.toStdString();
}

TEST_F(MountedPlacesTest, AFailedEjectIsTheAlertAndTheVolumeStays)
{
    ScopedEnvironment environment;
    // The / binds tighter than the +, so the path is joined first and then prefixed. Nothing
    // listens at that path, so a client that uses this address can't reach the system bus.
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + temp / "no-bus.socket").toUtf8());
    SidebarRow* disk = section->row(fileURL(image));
    QTest::mouseClick(disk->ejectButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return state().alertText().has_value(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(state().alertText()->startsWith("Could not eject Image: ")) << state().alertText()->toStdString();
    EXPECT_TRUE(section->row(fileURL(image))) << "the row of a volume still mounted went away";
}

TEST_F(MountedPlacesTest, TheNamesAreReadAgainAfterTheMountTableChanges)
{
    // Reads a name first, so that there is a kept name for the unmount to drop.
    EXPECT_EQ(SidebarRow::displayName(fileURL(data)), "Data");
    QSignalSpy emptied(&SidebarDisplayNames::shared(), &SidebarDisplayNames::changed);
    // Flag 0 asks for a plain unmount, which fails if the volume is busy. The spy above is already
    // connected, so a signal sent right after this call is counted.
    ASSERT_EQ(::umount2(QFile::encodeName(data).constData(), 0), 0);
    EXPECT_TRUE(spinUntil([&] { return emptied.count() > 0; })) << "an unmount left the names kept";
    ASSERT_TRUE(spinUntil([&] { return !section->row(fileURL(data)); }));
}

} // namespace
} // namespace tarnwick::test
