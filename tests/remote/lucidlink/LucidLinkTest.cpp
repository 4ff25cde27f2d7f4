/*
 * Checks how a file's filespace is found from a mount table. recordedTable writes a root entry and
 * one entry for a temporary folder, both with that folder's real device numbers, and mountPoint is
 * asked about files inside, outside and missing.
 */
#include "remote/lucidlink/LucidLink.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tarnwick {
namespace {

// A mount table as the kernel writes it, recorded with the temporary
// folder's own device: the system's root, and `type` mounted at `place`.
QList<MountEntry> recordedTable(const QString& place, const char* type)
{
    struct stat status {};
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // a list.
    EXPECT_EQ(::stat(QFile::encodeName(place).constData(), &status), 0);
    const QByteArray device = QByteArray::number(major(status.st_dev)) + ':' + QByteArray::number(minor(status.st_dev));
    // The fields after the dash are type, source and options. The source is "lucid" whatever the
    // type, so a match on the source would show up in the tests for other volumes.
    const QByteArray text = "22 1 " + device + " / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "87 22 " + device + " / " + QFile::encodeName(place) + " rw,nosuid,nodev shared:40 - "
                            + type + " lucid rw,user_id=0,group_id=0\n";
    return parseMountTable(text);
}

TEST(LucidLinkTest, AFileOnAFilespaceAnswersTheFolderWhereItIsMounted)
{
    test::TempFolder temp;
    const QString filespace = temp.folder(QStringLiteral("Filespace"));
    temp.file(QStringLiteral("Filespace/Project/cut.mov"), "v");
    temp.file(QStringLiteral("elsewhere.txt"), "t");
    for (const char* type : {"lucidfs", "fuse.lucidfs"}) {
        const QList<MountEntry> table = recordedTable(filespace, type);
        // Both lines must have been read; otherwise the empty answer for elsewhere.txt could come
        // from a missing entry.
        ASSERT_EQ(table.size(), 2);
        EXPECT_EQ(LucidLink::mountPoint(fileURL(temp / "Filespace/Project/cut.mov"), table), fileURL(filespace))
            << type;
        // The mounted folder itself counts as being on the filespace.
        EXPECT_EQ(LucidLink::mountPoint(fileURL(filespace), table), fileURL(filespace)) << type;
        EXPECT_EQ(LucidLink::mountPoint(fileURL(temp / "elsewhere.txt"), table), std::nullopt) << type;
    }
}

TEST(LucidLinkTest, OtherVolumesAndMissingFilesHaveNoMountPoint)
{
    test::TempFolder temp;
    const QString folder = temp.folder(QStringLiteral("Share"));
    temp.file(QStringLiteral("Share/a.txt"), "a");
    // "lucid" alone is not one of the accepted types, which are "lucidfs" and "fuse.lucidfs".
    for (const char* type : {"fuse.sshfs", "lucid", "ext4"})
        EXPECT_EQ(LucidLink::mountPoint(fileURL(temp / "Share/a.txt"), recordedTable(folder, type)), std::nullopt)
            << type;
    // Here the folder is a filespace, so the empty answers come from the file being missing and
    // from the address not being a local file.
    const QList<MountEntry> lucid = recordedTable(folder, "lucidfs");
    EXPECT_EQ(LucidLink::mountPoint(fileURL(temp / "Share/missing.txt"), lucid), std::nullopt);
    EXPECT_EQ(LucidLink::mountPoint(QUrl(QStringLiteral("https://example.org/a.txt")), lucid), std::nullopt);
    // The process's own table has no filespace here.
    EXPECT_EQ(LucidLink::mountPoint(fileURL(temp / "Share/a.txt")), std::nullopt);
}

} // namespace
} // namespace tarnwick
