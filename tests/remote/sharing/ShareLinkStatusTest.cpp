/*
 * Checks how the share status of a file is decided from its path, its Drive identifier and a table
 * of mounts. The mount list is made by the test, so no real filespace or Drive client is needed.
 * Four files cover four outcomes: a link, an upload still under way, a file on a Lucid filespace,
 * and a file held by neither.
 */
#include "remote/sharing/ShareLinkStatus.h"
#include "support/UserXattrTest.h"

#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using ShareService::LinkStatus;

// A mount of the device that holds `point`, as the mount table would list
// it.
MountEntry mount(const QString& point, const QByteArray& type)
{
    // Zeroed first, so a failing stat leaves device 0 and not a random number.
    struct stat status {};
    ::stat(QFile::encodeName(point).constData(), &status);
    MountEntry entry;
    entry.device = status.st_dev;
    entry.mountPoint = QFile::encodeName(point);
    entry.fileSystemType = type;
    entry.root = "/";
    return entry;
}

class ShareLinkStatusTest : public UserXattrTest {};

TEST_F(ShareLinkStatusTest, TheFilespaceTheDriveAccountOrNothingHoldsTheFile)
{
    const QString storage = temp.folder(u"home"_s);
    const QString inRoot = temp.file(u"home/GoogleDrive-ann@example.com/top.txt"_s, "t");
    // Of the two files in the account folder just this one gets an identifier; new.txt has none,
    // which is why it counts as still syncing.
    setRaw(inRoot, "user.com.google.drivefs.item-id#S", "1Top");
    const QString syncing = temp.file(u"home/GoogleDrive-ann@example.com/My Drive/new.txt"_s, "n");
    const QString onTeam = temp.file(u"Team/cut.mov"_s, "c");
    const QString onTeam2 = temp.file(u"Team2/cut.mov"_s, "c");
    // Team and Team2 are ordinary folders in one temporary folder, so the device number does not
    // tell them apart. The mount point and its type have to decide.
    const QList<MountEntry> mounts{mount(u"/"_s, "ext4"), mount(temp / u"Team"_s, "fuse.lucidfs"),
                                   mount(temp / u"Team2"_s, "ext4")};
    const QList<std::pair<QString, LinkStatus>> cases{
        // Directly in the account folder, outside "My Drive", still counts.
        {inRoot, {LinkStatus::Kind::link, u"https://drive.google.com/open?id=1Top&usp=drive_fs"_s}},
        {syncing, {LinkStatus::Kind::driveSyncing, {}}},
        {onTeam, {LinkStatus::Kind::onLucidFilespace, {}}},
        // A sibling whose path merely begins with the filespace's.
        {onTeam2, {LinkStatus::Kind::notOnDrive, {}}},
    };
    for (const auto& [path, status] : cases)
        EXPECT_EQ(ShareService::linkStatus(fileURL(path), fileURL(storage), mounts), status) << qPrintable(path);
}

} // namespace
} // namespace tarnwick::test
