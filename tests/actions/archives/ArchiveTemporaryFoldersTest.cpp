/*
 * Checks where an archive's temporary folder lies and that clearing these folders empties the
 * whole cache folder for archives. The test runs as one sequence: the path is asked for, the
 * folder is filled and cleared, then a link takes its place.
 */
#include "actions/archives/ArchiveTemporaryFolders.h"

#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using ArchiveTemporaryFoldersTest = TempHomeTest;

TEST_F(ArchiveTemporaryFoldersTest, MembersGoUnderTheCacheAndAreGoneAtQuit)
{
    const QString archives = AppFolders::caches() + "/Archives";
    EXPECT_EQ(Archive::temporaryFolder(fileURL(temp / "Photos.tar.gz")), fileURL(archives + "/Photos.tar"));
    EXPECT_FALSE(QFileInfo::exists(archives));  // nothing is made

    ASSERT_TRUE(QDir().mkpath(archives + "/Photos/1/2019"));
    const QByteArray raw = nativePath(archives) + "/caf\xe9";
    // A failed open gives -1, and closing -1 fails too, so this one check covers both calls.
    ASSERT_EQ(::close(::open(raw.constData(), O_CREAT | O_WRONLY, 0644)), 0);
    Archive::removeTemporaryFolders();
    EXPECT_EQ(QDir(archives).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});

    // A link in the folder's place is removed, not followed.
    temp.file("elsewhere/keep.txt", "k");
    // The folder has to go first, as a link cannot be made over an existing path.
    ASSERT_TRUE(QDir(archives).removeRecursively());
    ASSERT_TRUE(QFile::link(temp / "elsewhere", archives));
    Archive::removeTemporaryFolders();
    EXPECT_FALSE(QFileInfo(archives).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(temp / "elsewhere/keep.txt"));
}

} // namespace
} // namespace tarnwick::test
