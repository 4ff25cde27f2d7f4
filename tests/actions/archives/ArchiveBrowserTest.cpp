/*
 * Checks how a path is split at an archive, how a flat member list becomes a folder tree, and how
 * an archive's folders are listed like folders on disk. The split and tree tests need no real
 * archive. The fixture's tests pack small files with zip or bsdtar and read them back through
 * items(), which also lets them tell a cached listing from a fresh one. The last test takes the
 * same path through an installed folder source and a tab.
 */
#include "actions/archives/ArchiveBrowser.h"

#include "actions/archives/ArchiveError.h"
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/ItemNames.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace ArchiveBrowser;
using Archive::Entry;

// Each file holds the single byte z, so the split has to go by the name and by what stands on the
// disk, not by the contents.
TEST(ArchiveSplitTest, SplitsAtTheShortestArchiveThatIsAFile)
{
    TempFolder temp;
    temp.file("Work/photos.zip", "z");
    temp.file("Work/a.zip", "z");
    // A folder whose name ends in .zip: the split must pass over it, since only a regular file
    // counts as an archive.
    temp.folder("Work/folder.zip/x");
    temp.file("Work/BACKUP.TAR.GZ", "z");
    temp.file("Work/backup.tar.zst", "z");
    const struct {
        QString path;
        std::optional<std::pair<QString, QString>> expected;
    } cases[] = {
        {"Work/photos.zip/2019/beach.jpg", std::pair{QString("Work/photos.zip"), QString("2019/beach.jpg")}},
        {"Work/photos.zip", std::pair{QString("Work/photos.zip"), QString()}},
        {"Work/a.zip/inner.zip/f", std::pair{QString("Work/a.zip"), QString("inner.zip/f")}},
        {"Work/folder.zip/x", std::nullopt},
        {"Work/BACKUP.TAR.GZ/d", std::pair{QString("Work/BACKUP.TAR.GZ"), QString("d")}},
        {"Work/backup.tar.zst", std::pair{QString("Work/backup.tar.zst"), QString()}},
        {"Work/missing.zip/d", std::nullopt},
    };
    for (const auto& item : cases) {
        const auto parts = split(fileURL(temp / item.path));
        if (!item.expected) {
            EXPECT_FALSE(parts) << item.path.toStdString();
            continue;
        }
        ASSERT_TRUE(parts) << item.path.toStdString();
        EXPECT_EQ(parts->first, fileURL(temp / item.expected->first));
        EXPECT_EQ(parts->second, item.expected->second);
    }
    // The root has no name that could be an archive's.
    EXPECT_FALSE(split(fileURL(QStringLiteral("/"))));
}

TEST(ArchiveBrowserTest, TheTreeImpliesFoldersAndKeepsOneEntryPerPath)
{
    const QDateTime first(QDate(2024, 1, 2), QTime(3, 4));
    const QDateTime later(QDate(2024, 5, 6), QTime(7, 8));
    // The leading "./" is dropped, so "./docs/a.txt" and "docs/sub/b.txt" share the folder docs.
    // The entries "." and "./" stand for the root itself and leave no record.
    const Listing tree = buildListing({
        {"./docs/a.txt", 10, false, first},
        {"./docs", 0, true, later},
        {"c.txt", 1, false, first},
        {".", 0, true, std::nullopt},
        {"./", 0, true, std::nullopt},
        {"c.txt", 2, false, later},
        {"docs/sub/b.txt", 5, false, first},
        {"docs/sub/empty", 0, true, first},
    });
    // docs comes first because a.txt implied it before c.txt was met. The second c.txt replaces
    // the record but adds no second child.
    EXPECT_EQ(tree.children.value(""), (QStringList{"docs", "c.txt"}));
    EXPECT_EQ(tree.children.value("docs"), (QStringList{"docs/a.txt", "docs/sub"}));
    EXPECT_EQ(tree.entries.value("docs"), (Entry{"docs", 0, true, first}));  // implied first
    EXPECT_EQ(tree.entries.value("c.txt"), (Entry{"c.txt", 2, false, later}));
    EXPECT_FALSE(tree.entries.contains(""));
    // 10 for a.txt and 5 for sub/b.txt; the size takes in nested folders.
    EXPECT_EQ(folderSize("docs", tree), 15);
    // The 15 of docs and the 2 of the later c.txt record; the replaced size of 1 no longer counts.
    EXPECT_EQ(folderSize("", tree), 17);
    EXPECT_EQ(folderSize("docs/sub/empty", tree), 0);
}

// Members need not come folder by folder: each path is linked once, where
// it was first met, and a folder named again or implied again changes nothing.
TEST(ArchiveBrowserTest, MembersOutOfFolderOrderAreLinkedOnceEach)
{
    const QDateTime first(QDate(2024, 1, 2), QTime(3, 4));
    const QDateTime later(QDate(2024, 5, 6), QTime(7, 8));
    // The members jump between a, b and a/s, so a builder that remembers just the last folder
    // would link some twice or lose their order. The sizes all differ, which lets a wrong sum show
    // which member went astray.
    const Listing tree = buildListing({
        {"a/1", 1, false, first},
        {"b/1", 2, false, first},
        {"a/2", 3, false, first},
        {"a/s/1", 4, false, first},
        {"b/2", 5, false, first},
        {"a/s/2", 6, false, later},
        {"c", 7, false, later},
        {"a/s", 0, true, later},
        {"c/d", 8, false, later},
        {"./a/1", 9, false, later},
        {"b", 0, true, later},
    });
    EXPECT_EQ(tree.children.value(""), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(tree.children.value("a"), (QStringList{"a/1", "a/2", "a/s"}));
    EXPECT_EQ(tree.children.value("b"), (QStringList{"b/1", "b/2"}));
    EXPECT_EQ(tree.children.value("a/s"), (QStringList{"a/s/1", "a/s/2"}));
    EXPECT_EQ(tree.children.value("c"), (QStringList{"c/d"}));
    EXPECT_EQ(tree.children.size(), 5);
    // The eleven records name ten paths, as "./a/1" repeats a/1; the folder a, which has no record
    // of its own, makes the eleventh entry.
    EXPECT_EQ(tree.entries.size(), 11);
    EXPECT_EQ(tree.entries.value("a/s"), (Entry{"a/s", 0, true, first}));   // implied first
    EXPECT_EQ(tree.entries.value("c"), (Entry{"c", 7, false, later}));      // a file stays a file
    EXPECT_EQ(tree.entries.value("a/1"), (Entry{"a/1", 9, false, later}));  // the later record
    // The 8 of c/d is left out: c is a file, so its own 7 counts and the walk does not go below
    // it, although c/d is linked as its child. The 1 of the first a/1 gave way to 9.
    EXPECT_EQ(folderSize("", tree), 2 + 3 + 4 + 5 + 6 + 7 + 9);
}

class ArchiveBrowsingTest : public TempFolderTest {
protected:
    // Runs after the test body, so a tab made there is already gone. An installed source belongs
    // to no object of the fixture and would otherwise carry over into the next test.
    ~ArchiveBrowsingTest() override
    {
        deliverListings();
        FolderSource::install(nullptr);
    }
    // zip runs inside src, so the members are stored as "2019/beach.jpg" and the like, without src
    // in front. The one byte in inner.zip makes it an archive by name only. Without a packed
    // archive no test here means anything, hence the assertion on the exit status.
    void SetUp() override
    {
        temp.file("src/2019/beach.jpg", "0123456789");
        temp.file("src/2019/deep/x.txt", "abc");
        temp.file("src/inner.zip", "z");
        temp.file("src/top.txt", "t");
        ProcessRunner::Options options;
        options.directory = temp / "src";
        ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "photos.zip", "2019", "inner.zip", "top.txt"},
                                     options)
                      .status,
                  0);
    }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
};

TEST_F(ArchiveBrowsingTest, FoldersListTheirMembersWithSizesAndTheCacheFollowsTheFile)
{
    const QList<FileItem> top = items(url("photos.zip"));
    QStringList found = names(top);
    found.sort();
    EXPECT_EQ(found, (QStringList{"2019", "inner.zip", "top.txt"}));
    for (const FileItem& item : top) {
        if (item.name == "2019") {
            // A folder's size is the sum of what lies below it at any depth: 10 bytes of beach.jpg
            // and 3 of deep/x.txt.
            EXPECT_EQ(item.size, 13);
        }
    }
    EXPECT_TRUE(isDirectory(url("photos.zip/2019")));
    EXPECT_TRUE(isDirectory(url("photos.zip")));
    EXPECT_FALSE(isDirectory(url("photos.zip/top.txt")));
    EXPECT_TRUE(isInsideArchive(url("photos.zip/2019")));
    // The archive itself counts as a directory but not as something inside an archive; that begins
    // with its members.
    EXPECT_FALSE(isInsideArchive(url("photos.zip")));
    try {
        // The path is split at photos.zip, so inner.zip is a plain file member there and is not
        // opened as an archive in turn. The error carries its path within the outer archive.
        items(url("photos.zip/inner.zip"));
        ADD_FAILURE() << "a file member listed as a folder";
    } catch (const Archive::ArchiveError& error) {
        EXPECT_EQ(error.kind(), Archive::ArchiveError::Kind::notReadable);
        EXPECT_EQ(error.payload(), "inner.zip");
    }

    // The cache answers for the archive as long as it is the same file: its
    // bytes changed in place behind the same size and date are not read.
    const QByteArray path = nativePath(url("photos.zip"));
    // Taken before the bytes are touched, so that both dates can be put back exactly.
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    {
        // The block closes the file, and so flushes it, before the dates are restored; a write
        // after that would set a new modification date.
        QFile archive(temp / "photos.zip");
        ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
        const QByteArray bytes = archive.readAll();
        ASSERT_TRUE(archive.seek(0));
        // As many bytes as before keep the size, and a run of x is no zip, so a listing that read
        // the file again could not give the three items.
        ASSERT_EQ(archive.write(QByteArray(bytes.size(), 'x')), bytes.size());
    }
    // utimensat takes the access time first and the modification time second. The inode's change
    // time cannot be set back this way, so the cache must not depend on it.
    const struct timespec kept[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), kept, 0), 0);
    EXPECT_EQ(items(url("photos.zip")).size(), 3);

    // Another archive put in its place is listed anew, even with the same
    // date to the nanosecond: a copy kept with its dates, or a rewrite
    // within one tick of the volume's clock.
    ASSERT_TRUE(QFile::remove(temp / "photos.zip"));
    ProcessRunner::Options options;
    options.directory = temp / "src";
    // The old archive is removed by now, so zip makes a new file with top.txt alone; given an
    // existing archive it would try to update that one.
    ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "photos.zip", "top.txt"}, options).status, 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), kept, 0), 0);
    EXPECT_EQ(names(items(url("photos.zip"))), QStringList{"top.txt"});
}

// A folder of many members is made on several threads: every item stays
// in its member's place, with the URL, size and kind one made alone has.
TEST_F(ArchiveBrowsingTest, AManyMemberFolderListsInMemberOrderAsItemsMadeOneByOne)
{
    const QStringList extensions{"jpg", "txt", "pdf", "mov", "qqqunknown", ""};
    QStringList members;
    // The extension repeats every 6 members and the size every 7, so all 42 pairs occur. Member
    // 13, for example, is many/m13.txt with 6 bytes.
    for (int at = 0; at < 1'200; ++at) {
        const QString ext = extensions[at % extensions.size()];
        members.append(QStringLiteral("many/m%1").arg(at) + (ext.isEmpty() ? QString() : u'.' + ext));
        temp.file("src/" + members.back(), QByteArray(at % 7, 'x'));
    }
    ProcessRunner::Options options;
    options.directory = temp / "src";
    // The members are named one by one because bsdtar stores them in the order of its arguments,
    // which fixes the order the listing must keep. The folder many gets no record and is only
    // implied.
    ASSERT_EQ(ProcessRunner::run("/usr/bin/bsdtar", QStringList{"-cf", temp / "many.tar"} + members, options).status,
              0);

    const QList<FileItem> listed = items(url("many.tar/many"));
    ASSERT_EQ(listed.size(), members.size());
    ContentTypes types;
    for (qsizetype at = 0; at < members.size(); ++at) {
        // Drops the five characters of "many/".
        const QString name = members[at].mid(5);
        // The yardstick is an item built singly from the same path and size. It has no date, so
        // dates are not compared below.
        const FileItem alone(Archive::Entry{members[at], qint64(at % 7), false, std::nullopt},
                             url("many.tar/" + members[at]), std::nullopt, false, types);
        // Stops at the first misplaced item, as each later comparison would be against the wrong
        // member.
        ASSERT_EQ(listed[at].name, name) << at;
        EXPECT_EQ(listed[at].url, alone.url) << at;
        EXPECT_EQ(listed[at].size, alone.size) << at;
        EXPECT_EQ(listed[at].kind, alone.kind) << at;
        EXPECT_EQ(listed[at].isImage, alone.isImage) << at;
    }
}

TEST_F(ArchiveBrowsingTest, ATabOpensAZipAndWalksIntoIt)
{
    // The source has to stand before the tab is made, because the tab starts loading its URL at
    // once.
    FolderSource::install(std::make_shared<const FolderSourceWithArchives>());
    TabModel tab(url("photos.zip"));
    // Loading ends later than the constructor returns, so the event loop is run until then; items
    // and error text mean nothing earlier.
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    EXPECT_EQ(tab.errorText(), std::nullopt);
    QStringList found = names(tab.items());
    found.sort();
    EXPECT_EQ(found, (QStringList{"2019", "inner.zip", "top.txt"}));

    tab.navigate(url("photos.zip/2019"));
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    EXPECT_EQ(tab.errorText(), std::nullopt);
    found = names(tab.items());
    found.sort();
    EXPECT_EQ(found, (QStringList{"beach.jpg", "deep"}));
}

} // namespace
} // namespace tarnwick::test
