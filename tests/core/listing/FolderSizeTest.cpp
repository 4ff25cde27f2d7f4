#include "core/fileops/FileCopier.h"
#include "core/listing/FolderSize.h"

#include "support/ChildRun.h"
#include "support/FolderTree.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

qint64 allocated(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return qint64(status.st_blocks) * 512;
}

class FolderSizeTest : public TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }
};

// Disk space, not length: a sparse file counts the blocks it holds, and a
// link counts nothing, however large its target.
TEST_F(FolderSizeTest, CountsTheBlocksOfRegularFilesBelowTheFolder)
{
    const QString data = temp.file("Box/data.bin", QByteArray(100'000, 'd'));
    const QString hidden = temp.file("Box/.hidden/notes.txt", "n");
    const QString sparse = temp.file("Box/sparse.img");
    ASSERT_EQ(::truncate(QFile::encodeName(sparse).constData(), 50'000'000), 0);
    temp.file("outside.bin", QByteArray(300'000, 'o'));
    ASSERT_EQ(::symlink(QFile::encodeName(temp / "outside.bin").constData(),
                        QFile::encodeName(temp / "Box/link").constData()),
              0);

    const qint64 size = folderSize(url("Box"));
    EXPECT_EQ(size, allocated(data) + allocated(hidden) + allocated(sparse));
    EXPECT_GE(size, 100'000);
    EXPECT_LT(size, 50'000'000);
    EXPECT_EQ(FileCopier::itemSize(url("Box")), size);
    EXPECT_EQ(folderSize(url("missing")), 0);
}

TEST_F(FolderSizeTest, ItemSizeOfAnythingButAFolderIsItsLength)
{
    temp.file("a.txt", "12345");
    ASSERT_EQ(::symlink("a.txt", QFile::encodeName(temp / "to a").constData()), 0);
    EXPECT_EQ(FileCopier::itemSize(url("a.txt")), 5);
    EXPECT_EQ(FileCopier::itemSize(url("to a")), 5);  // the link's own text, "a.txt"
    EXPECT_EQ(FileCopier::itemSize(url("missing")), 0);
}

} // namespace

namespace {

// A tree deeper than the descriptors the process may hold is measured whole:
// no level the walk could not open for itself counts as empty.
TEST_F(FolderSizeTest, ATreeDeeperThanTheOpenFileLimitIsMeasuredWhole)
{
    const DeepTree made = deepTree(temp.folder("Deep"), 300, 100);
    ASSERT_EQ(made.files, 300);
    const std::optional<QByteArray> measured =
        runInChild([&] { return QByteArray::number(folderSize(url("Deep"))); }, {.time = 60s, .openFiles = 128});
    ASSERT_TRUE(measured) << "the measuring crashed or did not end";
    EXPECT_EQ(*measured, QByteArray::number(made.allocated));
}

} // namespace
