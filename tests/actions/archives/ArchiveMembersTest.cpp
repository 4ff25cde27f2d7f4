#include "actions/archives/ArchiveMembers.h"

#include "actions/archives/ArchiveError.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/store/AppFolders.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace ArchiveBrowser;

void setTime(const QString& path, qint64 seconds, long nanoseconds)
{
    const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

class ArchiveMembersTest : public TempHomeTest {
protected:
    void zip(const QStringList& members)
    {
        ProcessRunner::Options options;
        options.directory = temp / "src";
        QFile::remove(temp / "photos.zip");
        ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", QStringList{"-qr", temp / "photos.zip"} + members, options)
                      .status,
                  0);
    }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
};

TEST_F(ArchiveMembersTest, AMemberIsExtractedOncePerArchiveVersion)
{
    temp.file("src/2019/beach.jpg", "sand");
    temp.file("src/top.txt", "t");
    zip({"2019", "top.txt"});
    setTime(temp / "photos.zip", 1700000000, 750000000);

    EXPECT_EQ(materialize(url("src/top.txt")), url("src/top.txt"));
    EXPECT_EQ(materialize(url("photos.zip")), url("photos.zip"));

    const QString version = AppFolders::caches() + "/Archives/photos/@1700000000";
    const QUrl real = materialize(url("photos.zip/2019/beach.jpg"));
    EXPECT_EQ(real, fileURL(version + "/2019/beach.jpg"));
    QFile file(version + "/2019/beach.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "sand");
    EXPECT_EQ(QFileInfo(AppFolders::caches() + "/Archives").permissions() & 0x0077, 0);

    // A second request runs no tool: the archive is now unreadable behind
    // the same time, and the copy is still answered.
    QFile::resize(temp / "photos.zip", 10);
    setTime(temp / "photos.zip", 1700000000, 750000000);
    EXPECT_EQ(materialize(url("photos.zip/2019/beach.jpg")), real);

    // Rewritten, the member comes out again into the new version's folder.
    temp.file("src/2019/beach.jpg", "waves");
    zip({"2019"});
    setTime(temp / "photos.zip", 1700000100, 0);
    const QUrl again = materialize(url("photos.zip/2019/beach.jpg"));
    EXPECT_EQ(again, fileURL(AppFolders::caches() + "/Archives/photos/@1700000100/2019/beach.jpg"));

    const Materialized both = materializeAll({url("photos.zip/2019/beach.jpg"), url("photos.zip/nothing.txt")});
    EXPECT_EQ(both.urls, QList<QUrl>{again});
    ASSERT_EQ(both.failures.size(), 1);
    EXPECT_TRUE(both.failures.first().startsWith("nothing.txt: ")) << both.failures.first().toStdString();
}

TEST_F(ArchiveMembersTest, MembersAreNotExtractedIntoAFolderOthersCanReach)
{
    temp.file("src/a.txt", "a");
    zip({"a.txt"});
    const QString archives = AppFolders::caches() + "/Archives";
    ASSERT_TRUE(QDir().mkpath(archives));
    ASSERT_EQ(::chmod(nativePath(archives).constData(), 0777), 0);
    EXPECT_THROW(materialize(url("photos.zip/a.txt")), Archive::ArchiveError);
    EXPECT_EQ(QDir(archives).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});

    ASSERT_TRUE(QDir(archives).removeRecursively());
    temp.folder("planted");
    ASSERT_TRUE(QFile::link(temp / "planted", archives));
    EXPECT_THROW(materialize(url("photos.zip/a.txt")), Archive::ArchiveError);
    EXPECT_EQ(QDir(temp / "planted").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(ArchiveMembersTest, ACopyLooksTheSameBySizeCountAndNearbyDate)
{
    temp.file("a/ten.txt", "0123456789");
    temp.file("b/ten.txt", "abcdefghij");
    temp.file("c/ten.txt", "abcdefghi");
    setTime(temp / "a/ten.txt", 1700000000, 0);
    const struct {
        qint64 seconds;
        long nanoseconds;
        const char* other;
        bool same;
    } cases[] = {
        {1700000001, 500000000, "b/ten.txt", true},
        {1699999998, 500000000, "b/ten.txt", true},
        {1700000002, 0, "b/ten.txt", false},
        {1700000000, 0, "c/ten.txt", false},
        {1700000000, 0, "missing.txt", false},
    };
    for (const auto& item : cases) {
        if (QFileInfo::exists(temp / item.other))
            setTime(temp / item.other, item.seconds, item.nanoseconds);
        EXPECT_EQ(looksSame(url("a/ten.txt"), url(item.other)), item.same) << item.other << " " << item.seconds;
    }
    for (const char* name : {"x/1", "x/2", "x/sub/3", "y/1", "y/2", "y/sub/3"})
        temp.file(name, "0123456789");
    setTime(temp / "y/1", 1600000000, 0);
    EXPECT_TRUE(looksSame(url("x"), url("y")));
    temp.file("y/sub/4", "");
    EXPECT_FALSE(looksSame(url("x"), url("y")));
}

} // namespace
} // namespace tarnwick::test
