/*
 * Tests reading the kernel's mount table and finding the mount a path belongs to. Two tests parse
 * fixed text in the mountinfo format, so their results don't depend on the machine. The others
 * read the live table with readMountTable() and pass it to mountHolding(), which makes them depend
 * on real mounts: a tmpfs at /dev/shm, and a bind mount that the system may refuse.
 */
#include "platform/mounts/MountTable.h"

#include "support/BindMount.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

namespace tarnwick {
namespace {

class MountTableOnDiskTest : public test::TempFolderTest {};

TEST(MountTableTest, ReadsEachFieldAndUndoesTheKernelsEscapes)
{
    // The number of optional fields before the lone dash varies, here from none to two, so what
    // follows can be found only by the dash and not by counting. Escapes are three octal digits:
    // \040 is 32, a space, and \134 is 92, a backslash.
    const QByteArray text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
        "35 22 0:31 / /media/me/My\\040Disk rw,nosuid - vfat /dev/sdb1 rw,fmask=0022\n"
        "41 22 0:45 /exports/a\\134b /mnt/share rw master:3 shared:7 - nfs4 server:/exports rw,vers=4.2\n"
        "42 22 0:46 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw,user_id=1000\n";
    const QList<MountEntry> table = parseMountTable(text);
    ASSERT_EQ(table.size(), 4);

    EXPECT_EQ(table[0].id, 22);
    EXPECT_EQ(table[0].parentId, 1);
    EXPECT_EQ(table[0].device, makedev(8, 1));
    EXPECT_EQ(table[0].mountPoint, "/");
    EXPECT_EQ(table[0].fileSystemType, "ext4");
    EXPECT_EQ(table[0].source, "/dev/sda1");
    EXPECT_EQ(table[0].options, "rw,relatime");
    EXPECT_EQ(table[0].superOptions, "rw,errors=remount-ro");

    EXPECT_EQ(table[1].mountPoint, "/media/me/My Disk");
    EXPECT_EQ(table[2].root, "/exports/a\\b");
    EXPECT_EQ(table[2].fileSystemType, "nfs4");
    EXPECT_EQ(table[2].source, "server:/exports");
    EXPECT_EQ(table[3].fileSystemType, "fuse.gvfsd-fuse");
}

TEST(MountTableTest, LeavesOutLinesOfAnotherShapeAndKeepsTheRest)
{
    const QByteArray text =
        "\n"
        "garbage\n"
        "22 1 8:1 / / rw shared:1 ext4 /dev/sda1 rw\n"   // no separator
        "23 1 8 / /x rw - ext4 /dev/sda2 rw\n"            // no minor number
        "24 1 8:3 / /y rw - ext4\n"                       // fields missing after the separator
        "25 1 8:4 / /z\\04 rw - ext4 /dev/sda4 rw\n";     // an escape cut short stays as written
    // A bad line is skipped without ending the parse, so the last line still arrives. Its \04 has
    // two digits where an escape needs three, and both characters after the backslash stay as
    // text.
    const QList<MountEntry> table = parseMountTable(text);
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table[0].mountPoint, "/z\\04");
}

TEST(MountTableTest, TheSharedMemoryFolderIsItsOwnTmpfs)
{
    const QList<MountEntry> table = readMountTable();
    ASSERT_FALSE(table.isEmpty());
    const auto shm = mountHolding("/dev/shm", table);
    ASSERT_TRUE(shm.has_value());
    EXPECT_EQ(shm->mountPoint, "/dev/shm");
    EXPECT_EQ(shm->fileSystemType, "tmpfs");

    const auto root = mountHolding("/", table);
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->mountPoint, "/");
    // The text of this path also begins with "/", yet no mount is given, so a path that doesn't
    // exist isn't assigned to the root by its prefix.
    EXPECT_FALSE(mountHolding("/no/such/path/here", table).has_value());
}

TEST_F(MountTableOnDiskTest, AFileUnderABindMountBelongsToThatMountAndItsSourceToTheOriginal)
{
    const QString source = temp.folder("source");
    temp.file("source/inside.txt", "x");
    // The space in the name makes the live table escape this mount point, so the lookup also
    // relies on the unescaping.
    const QString place = temp.folder("the place");
    test::BindMount mount(source, place);
    if (!mount.mounted())
        GTEST_SKIP() << "mounting is refused here";

    // Read after mounting, since a table read earlier would not list the new mount.
    const QList<MountEntry> table = readMountTable();
    // The table holds resolved paths, so links in the temporary folder's path have to be resolved
    // before comparing.
    const QByteArray placePath = QFile::encodeName(QDir(place).canonicalPath());
    const auto throughMount = mountHolding(placePath + "/inside.txt", table);
    ASSERT_TRUE(throughMount.has_value());
    EXPECT_EQ(throughMount->mountPoint, placePath);
    EXPECT_TRUE(throughMount->root.endsWith("/source"));

    const auto direct = mountHolding(QFile::encodeName(source) + "/inside.txt", table);
    ASSERT_TRUE(direct.has_value());
    EXPECT_NE(direct->mountPoint, placePath);
    // Both mounts show one file system and share its device number, so the device alone can't tell
    // them apart; the mount point does.
    EXPECT_EQ(direct->device, throughMount->device);
}

} // namespace
} // namespace tarnwick
