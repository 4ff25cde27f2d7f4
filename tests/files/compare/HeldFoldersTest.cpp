#include "files/compare/HeldFolders.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::FolderCompare {
namespace {

class HeldFoldersTest : public test::TempFolderTest {
protected:
    QByteArray native(const QString& relative) const { return QFile::encodeName(temp / relative); }
    bool isFolder(const QString& relative) const
    {
        struct stat status;
        return ::lstat(native(relative).constData(), &status) == 0 && S_ISDIR(status.st_mode);
    }
};

TEST_F(HeldFoldersTest, MissingFoldersAreMadeTopmostFirstAndWrittenInByDescriptor)
{
    temp.folder(u"root/a"_s);
    HeldFolders folders;

    const HeldFolders::Reached reached = folders.reach(native(u"root"_s), native(u"root/a/b/c"_s), true);
    ASSERT_EQ(reached.error, 0);
    ASSERT_TRUE(reached.folder);
    EXPECT_EQ(reached.made, (QByteArrayList{native(u"root/a/b"_s), native(u"root/a/b/c"_s)}));
    EXPECT_EQ(reached.folder->path(), native(u"root/a/b/c"_s));
    EXPECT_TRUE(reached.folder->inPlace());
    const int made = ::openat(reached.folder->descriptor(), "x", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ::close(made);
    EXPECT_TRUE(QFile::exists(temp / u"root/a/b/c/x"_s));

    // Held now: reached again, nothing is made.
    const HeldFolders::Reached again = folders.reach(native(u"root"_s), native(u"root/a/b/c"_s), true);
    EXPECT_EQ(again.folder, reached.folder);
    EXPECT_TRUE(again.made.isEmpty());
    // Without `make`, a missing folder is missing.
    EXPECT_EQ(folders.reach(native(u"root"_s), native(u"root/a/other"_s), false).error, ENOENT);
    EXPECT_FALSE(isFolder(u"root/a/other"_s));
}

// Only the root is opened by its path; below it, what is no folder is
// neither opened nor made through.
TEST_F(HeldFoldersTest, OnlyTheRootMayBeALink)
{
    temp.folder(u"real/in"_s);
    ASSERT_EQ(::symlink(native(u"real"_s).constData(), native(u"root"_s).constData()), 0);
    temp.folder(u"elsewhere"_s);
    ASSERT_EQ(::symlink(native(u"elsewhere"_s).constData(), native(u"real/link"_s).constData()), 0);
    temp.file(u"real/file"_s, "f");
    HeldFolders folders;

    const HeldFolders::Reached through = folders.reach(native(u"root"_s), native(u"root/in"_s), false);
    ASSERT_EQ(through.error, 0);
    EXPECT_TRUE(through.folder->inPlace());

    const struct {
        const char* below;
        int error;
    } cases[] = {{"root/link", ELOOP}, {"root/link/new", ELOOP}, {"root/file", ENOTDIR}, {"root/file/new", ENOTDIR}};
    for (const auto& [below, error] : cases) {
        SCOPED_TRACE(below);
        const HeldFolders::Reached reached = folders.reach(native(u"root"_s), native(QString::fromUtf8(below)), true);
        EXPECT_EQ(reached.error, error);
        EXPECT_FALSE(reached.folder);
        EXPECT_TRUE(reached.made.isEmpty());
    }
    EXPECT_TRUE(QDir(temp / u"elsewhere"_s).isEmpty());
}

// A folder held open that is swapped for a link, or moved and replaced by
// another, is no longer in place, nor are the folders below it; reaching
// it again starts from the root and finds what is there now.
TEST_F(HeldFoldersTest, AFolderSwappedAfterItWasOpenedIsNoLongerInPlace)
{
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "swapped for a link" : "replaced by another folder");
        ASSERT_TRUE(QDir(temp.path()).removeRecursively());
        temp.folder(u"root/a/b"_s);
        temp.folder(u"elsewhere"_s);
        HeldFolders folders;
        const HeldFolders::Reached inner = folders.reach(native(u"root"_s), native(u"root/a/b"_s), false);
        ASSERT_EQ(inner.error, 0);
        const HeldFolders::Reached outer = folders.reach(native(u"root"_s), native(u"root/a"_s), false);
        ASSERT_TRUE(outer.folder);
        ASSERT_EQ(::rename(native(u"root/a"_s).constData(), native(u"moved"_s).constData()), 0);
        if (link) {
            ASSERT_EQ(::symlink(native(u"elsewhere"_s).constData(), native(u"root/a"_s).constData()), 0);
        } else {
            temp.folder(u"root/a/b"_s);
        }

        EXPECT_FALSE(inner.folder->inPlace());
        EXPECT_FALSE(outer.folder->inPlace());
        // Asked for a folder below it, the held one is not gone through.
        const HeldFolders::Reached below = folders.reach(native(u"root"_s), native(u"root/a/b/c"_s), true);
        if (link) {
            EXPECT_EQ(below.error, ELOOP);
            EXPECT_TRUE(QDir(temp / u"elsewhere"_s).isEmpty());
        } else {
            ASSERT_EQ(below.error, 0);
            EXPECT_TRUE(below.folder->inPlace());
            EXPECT_TRUE(isFolder(u"root/a/b/c"_s));
        }
        EXPECT_FALSE(isFolder(u"moved/b/c"_s));
    }
}

} // namespace
} // namespace tarnwick::FolderCompare
