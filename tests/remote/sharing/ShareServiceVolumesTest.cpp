/*
 * Checks that the type and source of a volume can be found from the address of a file on it. It
 * relies on the running Linux system, where /dev/shm is a tmpfs mount, and then tries addresses
 * that lead to no volume.
 */
#include "remote/sharing/ShareServiceVolumes.h"

#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(ShareServiceVolumesTest, NamesTheTypeAndSourceOfTheVolumeHoldingAFile)
{
    const QUrl shm = fileURL(QByteArray("/dev/shm"));
    EXPECT_EQ(ShareService::fileSystemType(shm), "tmpfs");
    EXPECT_EQ(ShareService::mountSource(shm), "tmpfs");
    // A path in /proc has no disk behind it, yet must still give a type; which one is left open.
    EXPECT_FALSE(ShareService::fileSystemType(fileURL(QByteArray("/proc/self"))).isEmpty());
}

TEST(ShareServiceVolumesTest, AVolumeThatCannotBeQueriedGivesEmptyTexts)
{
    // Three ways to fail: a local path that does not exist, an address that is not a local file,
    // and an empty address.
    for (const QUrl& url : {fileURL(QByteArray("/no/such/file")), QUrl("https://example.org/a"), QUrl()}) {
        EXPECT_EQ(ShareService::fileSystemType(url), QString()) << url.toString().toStdString();
        EXPECT_EQ(ShareService::mountSource(url), QString()) << url.toString().toStdString();
    }
}

} // namespace
} // namespace tarnwick
