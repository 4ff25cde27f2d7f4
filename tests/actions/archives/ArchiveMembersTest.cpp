/*
 * Checks how ArchiveBrowser::materialize turns a path inside an archive into a real file below the
 * application's caches. Each test packs its own files, asks for members and reads the returned
 * path from disk. Much depends on when an earlier extraction may be reused, so the tests set the
 * archive's modification time by hand and then change its bytes, folder, suffix or fraction of a
 * second. Refusals arrive as ArchiveError from materialize, and as a list of messages from
 * materializeAll.
 */
#include "actions/archives/ArchiveMembers.h"

#include "actions/archives/ArchiveError.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/store/AppFolders.h"
#include "support/FileContents.h"
#include "support/FolderTree.h"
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

// Sets access and modification time alike, down to the nanosecond. The fraction must stay below
// 1000000000, and a link would be dated itself, not its target.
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
        // zip adds to an archive that already exists. Without the removal, packing only 2019 a
        // second time would keep the old top.txt.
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
    // Three quarters of a second, so the time to be restored later has a fraction too.
    setTime(temp / "photos.zip", 1700000000, 750000000);

    // A path outside any archive, and the archive's own path, come back unchanged.
    EXPECT_EQ(materialize(url("src/top.txt")), url("src/top.txt"));
    EXPECT_EQ(materialize(url("photos.zip")), url("photos.zip"));

    const QUrl real = materialize(url("photos.zip/2019/beach.jpg"));
    // The folder is named after the archive without its suffix. What follows the "@" differs
    // between versions of the archive, so only the part before it is compared.
    const QString archiveFolder = AppFolders::caches() + "/Archives/photos/@";
    EXPECT_TRUE(localPath(real).startsWith(archiveFolder)) << localPath(real).toStdString();
    EXPECT_TRUE(localPath(real).endsWith("/2019/beach.jpg")) << localPath(real).toStdString();
    EXPECT_EQ(fileBytes(localPath(real)), "sand");
    // Qt's permission flags are hexadecimal digits, not octal: 0x0070 is the group and 0x0007
    // everyone else. Neither may have any access.
    EXPECT_EQ(QFileInfo(AppFolders::caches() + "/Archives").permissions() & 0x0077, 0);

    // A second request runs no tool: the archive's bytes are now garbage
    // behind the same inode, size and time, and the copy is still answered.
    const QByteArray zipped = fileBytes(temp / "photos.zip");
    {
        QFile archive(temp / "photos.zip");
        // ReadWrite opens without truncating, and just as many bytes are written back, so inode
        // and size stay as they were.
        ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
        ASSERT_EQ(archive.write(QByteArray(zipped.size(), 'x')), zipped.size());
    }
    // Writing moved the modification time, so it is put back exactly. Any difference would count
    // as a new version and send a tool to read the garbage.
    setTime(temp / "photos.zip", 1700000000, 750000000);
    EXPECT_EQ(materialize(url("photos.zip/2019/beach.jpg")), real);

    // Rewritten, the member comes out again into another folder.
    temp.file("src/2019/beach.jpg", "waves");
    zip({"2019"});
    setTime(temp / "photos.zip", 1700000100, 0);
    const QUrl again = materialize(url("photos.zip/2019/beach.jpg"));
    EXPECT_NE(again, real);
    EXPECT_TRUE(localPath(again).startsWith(archiveFolder)) << localPath(again).toStdString();
    EXPECT_EQ(fileBytes(localPath(again)), "waves");

    // One member that fails does not stop the others: the good one is returned, and the failure is
    // a message that begins with the member's name.
    const Materialized both = materializeAll({url("photos.zip/2019/beach.jpg"), url("photos.zip/nothing.txt")});
    EXPECT_EQ(both.urls, QList<QUrl>{again});
    ASSERT_EQ(both.failures.size(), 1);
    EXPECT_TRUE(both.failures.first().startsWith("nothing.txt: ")) << both.failures.first().toStdString();
}

// Archives of one name and one modification second: in two folders (one
// copied with cp -p beside its own), beside each other as ZIP and 7z, and
// one archive rewritten within its second.
TEST_F(ArchiveMembersTest, ArchivesOfOneNameAndSecondNeverShareMembers)
{
    // Writes a.txt with the given content and packs it into a fresh archive. The old archive is
    // removed first because zip and 7z would otherwise update it.
    const auto pack = [&](const QString& archive, const QString& program, const QStringList& arguments,
                          const QByteArray& content) {
        temp.file("pack/a.txt", content);
        ProcessRunner::Options options;
        options.directory = temp / "pack";
        QFile::remove(temp / archive);
        ASSERT_EQ(ProcessRunner::run(program, arguments, options).status, 0) << archive.toStdString();
    };
    temp.folder("A");
    temp.folder("B");
    pack("A/photos.zip", "/usr/bin/zip", {"-q", temp / "A/photos.zip", "a.txt"}, "from A");
    pack("B/photos.zip", "/usr/bin/zip", {"-q", temp / "B/photos.zip", "a.txt"}, "from B, longer");
    pack("A/photos.7z", "/usr/bin/7z", {"a", "-bd", temp / "A/photos.7z", "a.txt"}, "from the 7z");
    // All three now have the same whole second and no fraction, so neither name nor date can tell
    // them apart.
    for (const char* archive : {"A/photos.zip", "B/photos.zip", "A/photos.7z"})
        setTime(temp / archive, 1700000000, 0);

    EXPECT_EQ(fileBytes(localPath(materialize(url("A/photos.zip/a.txt")))), "from A");
    EXPECT_EQ(fileBytes(localPath(materialize(url("B/photos.zip/a.txt")))), "from B, longer");
    EXPECT_EQ(fileBytes(localPath(materialize(url("A/photos.7z/a.txt")))), "from the 7z");

    pack("A/photos.zip", "/usr/bin/zip", {"-q", temp / "A/photos.zip", "a.txt"}, "rewritten");
    // Still the same second, half a second later. The new archive must not be answered with the
    // "from A" extracted above.
    setTime(temp / "A/photos.zip", 1700000000, 500000000);
    EXPECT_EQ(fileBytes(localPath(materialize(url("A/photos.zip/a.txt")))), "rewritten");
}

// Opening one file of a folder extracts that file alone; the folder handed
// out later (to be copied or moved) must still hold everything in it.
TEST_F(ArchiveMembersTest, AFolderHandedOutAfterOneOfItsFilesHoldsAllOfThem)
{
    temp.file("src/docs/a.txt", "a");
    temp.file("src/docs/b.txt", "bb");
    temp.file("src/docs/sub/c.txt", "ccc");
    zip({"docs"});

    // This leaves a docs folder in which b.txt and sub were never asked for, the state the next
    // request has to cope with.
    EXPECT_EQ(fileBytes(localPath(materialize(url("photos.zip/docs/a.txt")))), "a");
    const QUrl folder = materialize(url("photos.zip/docs"));
    EXPECT_EQ(tree(localPath(folder)), (QStringList{"a.txt=a", "b.txt=bb", "sub/", "sub/c.txt=ccc"}));
    // Once complete, the folder is handed out again from the same place.
    EXPECT_EQ(materialize(url("photos.zip/docs")), folder);
}

TEST_F(ArchiveMembersTest, MembersAreNotExtractedIntoAFolderOthersCanReach)
{
    temp.file("src/a.txt", "a");
    zip({"a.txt"});
    const QString archives = AppFolders::caches() + "/Archives";
    ASSERT_TRUE(QDir().mkpath(archives));
    // The mode given when a folder is created is cut by the umask, but chmod sets it exactly, so
    // group and others really can write here.
    ASSERT_EQ(::chmod(nativePath(archives).constData(), 0777), 0);
    EXPECT_THROW(materialize(url("photos.zip/a.txt")), Archive::ArchiveError);
    // The refusal must come before anything is written: nothing may be left inside.
    EXPECT_EQ(QDir(archives).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});

    // The folder has to go before a link can take its place.
    ASSERT_TRUE(QDir(archives).removeRecursively());
    temp.folder("planted");
    ASSERT_TRUE(QFile::link(temp / "planted", archives));
    EXPECT_THROW(materialize(url("photos.zip/a.txt")), Archive::ArchiveError);
    // Looks into the link's target directly, since that is where an extraction following the link
    // would have put its files.
    EXPECT_EQ(QDir(temp / "planted").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

} // namespace
} // namespace tarnwick::test
