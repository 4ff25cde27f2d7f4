/*
 * Checks how a file's permission bits, owner and group are read and turned into text. The disk
 * tests create a file, change its mode or owner, and only then call FileStatus::of, which takes
 * the encoded path.
 */
#include "core/files/FileStatus.h"

#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

class FileStatusTest : public TempHomeTest {};

TEST_F(FileStatusTest, PosixTextKeepsTheSpecialBitsToTheNumber)
{
    // The letters show just the nine permission bits, so 04755 has a plain x where other tools
    // print s, and the 4 appears in the number alone. The number has at least three digits, as 0
    // gives 000, and the file type bits in 0100644 are dropped.
    struct Case {
        unsigned mode;
        const char* text;
    };
    for (const Case& c : {Case{04755, "rwxr-xr-x  (4755)"}, Case{0644, "rw-r--r--  (644)"},
                          Case{0, "---------  (000)"}, Case{01777, "rwxrwxrwx  (1777)"}, Case{02710, "rwx--x---  (2710)"},
                          Case{0100644, "rw-r--r--  (644)"}})
        EXPECT_EQ(posixText(c.mode), QString::fromUtf8(c.text)) << std::oct << c.mode;
}

TEST_F(FileStatusTest, AFileOnDiskGivesItsOwnerGroupAndMaskedMode)
{
    const QString path = temp.file(QStringLiteral("tool"), "x");
    // The mode is set after creation because chmod, unlike file creation, is not reduced by the
    // umask.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 04755), 0);
    const FileStatus status = FileStatus::of(QFile::encodeName(path));
    EXPECT_EQ(status.mode, 04755u);
    EXPECT_EQ(status.owner, userName(::getuid()));
    EXPECT_EQ(status.group, groupName(::getgid()));
    EXPECT_FALSE(status.owner.isEmpty());
}

TEST_F(FileStatusTest, AGoneFileGivesDashesAndNoMode)
{
    // A failed lookup is reported through the values: dashes for both names and 0 for the mode.
    const FileStatus status = FileStatus::of(QFile::encodeName(temp.path() + QStringLiteral("/never-made")));
    EXPECT_EQ(status, (FileStatus{QStringLiteral("—"), QStringLiteral("—"), 0}));
}

TEST_F(FileStatusTest, AnOwnerWithoutAccountIsShownAsTheNumber)
{
    const QString path = temp.file(QStringLiteral("orphan"), "x");
    // Only root may give a file away; elsewhere the names of absent IDs still show as numbers.
    if (::chown(QFile::encodeName(path).constData(), 54321, 54322) == 0) {
        const FileStatus status = FileStatus::of(QFile::encodeName(path));
        EXPECT_EQ(status.owner, QStringLiteral("54321"));
        EXPECT_EQ(status.group, QStringLiteral("54322"));
    }
    EXPECT_EQ(userName(54323), QStringLiteral("54323"));
    // The user and group caches are apart: the same number names different things.
    EXPECT_EQ(userName(65534), QStringLiteral("nobody"));
    EXPECT_EQ(groupName(65534), QStringLiteral("nogroup"));
}

} // namespace
} // namespace tarnwick::test
