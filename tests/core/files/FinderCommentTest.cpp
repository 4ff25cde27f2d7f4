/*
 * Checks reading, writing and clearing a file's comment by setting the public functions against
 * the raw bytes of the extended attribute user.xdg.comment. The raw and setRaw helpers let a test
 * plant bytes that the writer would not produce, and look at what was stored without going through
 * the reader. Functions that take a list of files get one that fails in the middle, to show that
 * the rest are still handled. The last test forks, because a process has to give up its privileges
 * before a read-only file can refuse it.
 */
#include "core/files/FinderComment.h"

#include "support/UserXattrTest.h"

#include <QFile>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Callers list the attribute under this name, although the value itself is stored as
// user.xdg.comment.
const QString kCommentName = QStringLiteral("com.apple.metadata:kMDItemFinderComment");

using FinderCommentTest = UserXattrTest;

TEST_F(FinderCommentTest, CommentsAreStoredTrimmedAndReadBackUnchanged)
{
    // Trimming takes Unicode spaces too, such as U+00A0 and U+2003, while the line break inside
    // the second text stays.
    const struct {
        QString written;
        QByteArray stored;
    } cases[] = {
        {QStringLiteral("  Draft for review\n"), "Draft for review"},
        {QStringLiteral("\t\u00A0Zweite Zeile:\nпривет, мир\r\n\u2003"), "Zweite Zeile:\nпривет, мир"},
        {QStringLiteral("x"), "x"},
    };
    for (const auto& [written, stored] : cases) {
        const QString file = temp.file(QStringLiteral("f"));
        ASSERT_TRUE(writeFinderComment(written, file)) << written.toStdString();
        EXPECT_EQ(raw(file, "user.xdg.comment"), stored) << written.toStdString();
        EXPECT_EQ(readFinderComment(file), QString::fromUtf8(stored));
    }
}

TEST_F(FinderCommentTest, ABlankCommentRemovesTheAttribute)
{
    const QString commented = temp.file(QStringLiteral("commented"));
    setRaw(commented, "user.xdg.comment", "old");
    // Whitespace alone trims to nothing, and an empty comment means no attribute at all. The raw
    // check tells this apart from an attribute with an empty value, which the reader alone could
    // not.
    EXPECT_TRUE(writeFinderComment(QStringLiteral(" \n\t "), commented));
    EXPECT_EQ(raw(commented, "user.xdg.comment"), std::nullopt);
    EXPECT_EQ(readFinderComment(commented), QString());

    // Removing a comment that is not there succeeds, but a path that does not exist fails for
    // removing and writing alike.
    EXPECT_TRUE(writeFinderComment(QString(), temp.file(QStringLiteral("plain"))));
    EXPECT_FALSE(writeFinderComment(QString(), temp / QStringLiteral("missing")));
    EXPECT_FALSE(writeFinderComment(QStringLiteral("note"), temp / QStringLiteral("missing")));
}

TEST_F(FinderCommentTest, ReadingReturnsWhatAnotherProgramStored)
{
    const QString file = temp.file(QStringLiteral("f"));
    // Only the writer trims. Text planted with outer spaces comes back as it stands.
    setRaw(file, "user.xdg.comment", "  kept as stored \n");
    EXPECT_EQ(readFinderComment(file), QStringLiteral("  kept as stored \n"));

    // The byte 0xc3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it, so the whole
    // value reads as empty, without even the readable part before it.
    setRaw(file, "user.xdg.comment", "broken \xc3\x28 bytes");
    EXPECT_EQ(readFinderComment(file), QString());

    EXPECT_EQ(readFinderComment(temp.file(QStringLiteral("plain"))), QString());
    EXPECT_EQ(readFinderComment(temp / QStringLiteral("missing")), QString());
}

TEST_F(FinderCommentTest, ListedNamesDecideWhetherTheFileIsRead)
{
    const QString file = temp.file(QStringLiteral("f"));
    // Stands for a listing made before the comment was written. The reader goes by the set and
    // answers empty although the attribute exists, so a new comment shows only with a fresh
    // listing.
    const auto listedBefore = QSet<QString>{QStringLiteral("com.example.other")};
    ASSERT_TRUE(writeFinderComment(QStringLiteral("added later"), file));

    EXPECT_EQ(readFinderComment(file, listedBefore), QString());
    EXPECT_EQ(readFinderComment(file, QSet<QString>{kCommentName}), QStringLiteral("added later"));
}

TEST_F(FinderCommentTest, ClearingPassesOverFilesItCannotChange)
{
    const QString first = temp.file(QStringLiteral("first"));
    const QString third = temp.file(QStringLiteral("third"));
    setRaw(first, "user.xdg.comment", "one");
    setRaw(third, "user.xdg.comment", "three");

    clearFinderComment({first, temp / QStringLiteral("missing"), temp.file(QStringLiteral("plain")), third});

    EXPECT_EQ(raw(first, "user.xdg.comment"), std::nullopt);
    EXPECT_EQ(raw(third, "user.xdg.comment"), std::nullopt);
}

// Root may write any file, so the writing runs in a child that has become an
// ordinary user for whom the second file is read-only.
TEST_F(FinderCommentTest, AReadOnlyFileDoesNotStopTheOthers)
{
    constexpr uid_t kNobody = 65534;
    const QStringList files{temp.file(QStringLiteral("first")), temp.file(QStringLiteral("second")),
                            temp.file(QStringLiteral("third"))};
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The child reaches the files through this folder as neither owner nor group member, so others
    // need the execute bit on it.
    ASSERT_TRUE(QFile::setPermissions(temp.path(), everyone));
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(files[0], writable));
    ASSERT_TRUE(QFile::setPermissions(files[1], readOnly));
    ASSERT_TRUE(QFile::setPermissions(files[2], writable));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on each path, so it never returns into the test runner and
    // flushes no buffers copied from the parent. A failed EXPECT in here would be lost, so it
    // reports by exit status.
    if (child == 0) {
        // The groups go first, because giving up the user ID also gives up the right to change
        // them. Setting the real, effective and saved IDs leaves no way back.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
            || ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(2);
        // Proof that the second file really refuses this user.
        if (writeFinderComment(QStringLiteral("probe"), files[1]))
            ::_exit(3);
        setFinderComment(QStringLiteral("  Shared note "), files);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot drop privileges to test a read-only file";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the second file was not read-only for the child";

    EXPECT_EQ(readFinderComment(files[0]), QStringLiteral("Shared note"));
    EXPECT_EQ(raw(files[1], "user.xdg.comment"), std::nullopt);
    EXPECT_EQ(readFinderComment(files[2]), QStringLiteral("Shared note"));
}

} // namespace
