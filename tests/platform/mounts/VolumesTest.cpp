/*
 * Tests which mounts are shown as volumes and how they are classed. The main test pairs a made-up
 * mount table with a made-up sysfs tree, so device numbers in the table lead to disk properties
 * without touching real hardware. The smaller tests cover the helpers for network file systems,
 * disk devices and free space, the last two against the real system.
 */
#include "platform/mounts/Volumes.h"

#include "support/FakeSysfs.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::FakeSysfs;

TEST(VolumesTest, ADesktopShowsItsDisksAndTellsLocalAndEjectableOnesApart)
{
    const test::TempFolder temp;
    FakeSysfs sysfs(temp);
    // The arguments are the device number, the disk's path in sysfs, the partition and the
    // removable flag. The device numbers must match the third field of the table below, which is
    // what ties a mount to its disk.
    sysfs.add("8:1", "pci0000:00/ata1/host0/block/sda", "sda1", true); // the system disk calls itself removable
    sysfs.add("8:17", "pci0000:00/usb1/1-1/host6/block/sdb", "sdb1", false);
    sysfs.add("8:33", "pci0000:00/ata2/host1/block/sdc", "sdc1", true);
    sysfs.add("8:49", "pci0000:00/ata3/host2/block/sdd", "sdd1", false);
    sysfs.add("7:0", "virtual/block/loop0", "", false);
    sysfs.add("8:65", "pci0000:00/ata4/host3/block/sde", "sde1", true);

    // Lines absent from the expected list are meant to be filtered out: system mounts, both
    // squashfs images, the overlay, another user's folder under /run/media, and the home folder
    // itself. /home/meadow/x shares its first letters with /home/me but isn't inside it, so the
    // home has to be compared by whole path parts. /home/me/remote is inside and is shown.
    const QByteArray table =
        "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "23 22 0:5 / /proc rw - proc proc rw\n"
        "24 22 0:20 / /sys rw - sysfs sysfs rw\n"
        "25 22 8:17 / /media/me/USB\\040Stick rw - vfat /dev/sdb1 rw\n"
        "26 22 8:33 / /mnt/Backup rw - ext4 /dev/sdc1 rw\n"
        "27 22 8:49 / /mnt/Internal rw - ext4 /dev/sdd1 rw\n"
        "28 22 7:0 / /run/media/me/Image rw - ext4 /dev/loop0 rw\n"
        "29 22 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
        "30 22 0:51 / /home/me/remote rw - fuse.sshfs me@host: rw\n"
        "31 22 0:52 / /mnt/scratch rw - tmpfs tmpfs rw\n"
        "32 22 0:53 / /run/user/1000 rw - tmpfs tmpfs rw\n"
        "33 22 7:1 / /snap/core/1 ro - squashfs /dev/loop1 ro\n"
        "34 22 7:2 / /mnt/snap ro - squashfs /dev/loop2 ro\n"
        "35 22 0:56 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
        "36 22 8:65 / /mnt/Stacked rw - ext4 /dev/sde1 rw\n"
        "37 36 0:57 / /mnt/Stacked rw - tmpfs tmpfs rw\n"
        "38 22 0:58 / /run/media/ann/Theirs rw - ext4 /dev/sdf1 rw\n"
        "39 22 0:59 / /home/me rw - ext4 /dev/sdg1 rw\n"
        "40 22 0:60 / /home/meadow/x rw - ext4 /dev/sdh1 rw\n"
        "41 22 0:61 / /mnt/cloud rw - fuse.rclone drive: rw\n";

    using Volume = Volumes::Volume;
    // The fields are mount point, local and ejectable, and the order is that of the table. The USB
    // stick is ejectable although its removable flag is false, because its sysfs path runs through
    // usb1. The removable disk under /mnt/Stacked doesn't count, since the tmpfs mounted over it
    // covers it.
    const QList<Volume> expected{
        {"/", true, false},                       // never ejectable
        {"/media/me/USB Stick", true, true},      // on USB
        {"/mnt/Backup", true, true},              // removable
        {"/mnt/Internal", true, false},
        {"/run/media/me/Image", true, true},      // a loop device: a disk image
        {"/mnt/share", false, false},             // network shares are shown, not local
        {"/home/me/remote", false, false},
        {"/mnt/scratch", true, false},            // no disk behind it
        {"/mnt/Stacked", true, false},            // once, as the tmpfs on top
        {"/mnt/cloud", false, false},
    };
    EXPECT_EQ(Volumes::shownVolumes(parseMountTable(table), "/home/me", "me", sysfs.root()), expected);
}

TEST(VolumesTest, NetworkFileSystemsAreToldByTheirTypeName)
{
    for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "davfs", "9p", "ceph", "fuse.rclone"})
        EXPECT_TRUE(Volumes::isNetworkFileSystem(type)) << type;
    // "fuseblk" is a FUSE file system on a block device and so counts as local. "fuse.nfs-ish"
    // shows that containing a network type's name isn't enough.
    for (const char* type : {"ext4", "btrfs", "vfat", "exfat", "tmpfs", "fuseblk", "ntfs3", "fuse.nfs-ish"})
        EXPECT_FALSE(Volumes::isNetworkFileSystem(type)) << type;
}

TEST(VolumesTest, ADiskDeviceIsABlockDeviceUnderDev)
{
    const test::TempFolder temp;
    EXPECT_FALSE(Volumes::isDiskDevice("/dev/null"));   // a character device
    EXPECT_FALSE(Volumes::isDiskDevice("tmpfs"));
    EXPECT_FALSE(Volumes::isDiskDevice("server:/export"));
    EXPECT_FALSE(Volumes::isDiskDevice("/dev/tarnwick-no-such-disk"));
    // A regular file whose path merely ends in dev/sda1 is neither under /dev nor a block device.
    EXPECT_FALSE(Volumes::isDiskDevice(QFile::encodeName(temp.file("dev/sda1"))));
    // Machines and containers without loop devices skip the one positive check.
    if (QFile::exists("/dev/loop0")) {
        EXPECT_TRUE(Volumes::isDiskDevice("/dev/loop0"));
    }
}

TEST(VolumesTest, TheCapacityIsWhatOrdinaryUsersMayStillWrite)
{
    const test::TempFolder temp;
    const auto capacity = Volumes::availableCapacity(QFile::encodeName(temp.path()));
    ASSERT_TRUE(capacity);
    // Needs some free space on the volume that holds the temporary folder.
    EXPECT_GT(*capacity, 0);
    EXPECT_FALSE(Volumes::availableCapacity("/tarnwick-no-such-folder"));
}

} // namespace
} // namespace tarnwick
