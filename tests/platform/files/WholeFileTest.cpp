/*
 * Checks reading a file whole up to a byte limit, replacing a file whole, and creating one only
 * where its name is free; errors come back as errno values, with 0 for success. The tests work in
 * a temporary folder and name files by bytes relative to it, with names that are not UTF-8 among
 * them. After writing, they list the folder to see that nothing was left beside the result. The
 * ownership test saves from a forked process where it needs an ordinary user, because a process
 * that has given up root for good cannot take it back.
 */
#include "platform/files/WholeFile.h"

#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/ChildRun.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class WholeFileTest : public TempFolderTest {
protected:
    // The base class is built before this member, so the temporary folder is there when its path
    // is asked for.
    ByteFiles files{temp.path()};

    // An entry whose status cannot be had gives the bits of a default EntryStatus and raises no
    // failure here; only the caller's comparison can show it.
    mode_t permissions(const QByteArray& relative) const
    {
        return entryStatus(files.native(relative)).value_or(EntryStatus{}).permissions;
    }
};

TEST_F(WholeFileTest, ReadsTheWholeFileOrSaysWhyNot)
{
    files.makeFolder(kLatin1Folder);
    const QByteArray large(100'000, 'x');
    files.write(kLatin1Folder + QByteArray("/large"), large);

    const WholeFile read = readWholeFile(files.native(kLatin1Folder + QByteArray("/large")), large.size());
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.content, large);
    EXPECT_EQ(readWholeFile(files.native("missing"), kTestFileBytes).error, ENOENT);
    const WholeFile folder = readWholeFile(files.native(kLatin1Folder), kTestFileBytes);
    EXPECT_EQ(folder.error, EISDIR);
    EXPECT_TRUE(folder.content.isEmpty());

    // The limit itself is still allowed: 100,000 bytes pass with a limit of 100,000 above, and
    // fail here with 99,999. A file too long gives no content at all, not its first part.
    const WholeFile longer = readWholeFile(files.native(kLatin1Folder + QByteArray("/large")), large.size() - 1);
    EXPECT_EQ(longer.error, EFBIG);
    EXPECT_TRUE(longer.content.isEmpty());
}

TEST_F(WholeFileTest, APipeADeviceAndAKernelFileOfNoStatedSize)
{
    // A pipe with no writer would hold the open for ever; a device may never
    // end; both are refused without waiting.
    ASSERT_EQ(::mkfifo(files.native("pipe").constData(), 0600), 0);
    EXPECT_EQ(readWholeFile(files.native("pipe"), kTestFileBytes).error, EINVAL);
    // The device is reached through a link, so what counts is the thing the link leads to.
    ASSERT_EQ(::symlink("/dev/zero", files.native("zero").constData()), 0);
    EXPECT_EQ(readWholeFile(files.native("zero"), kTestFileBytes).error, EINVAL);
    // The kernel's own files say size 0 and are read to their end.
    const WholeFile mounts = readWholeFile("/proc/self/mountinfo", kTestFileBytes);
    EXPECT_EQ(mounts.error, 0);
    EXPECT_FALSE(mounts.content.isEmpty());
}

// A new file is made as any new file is; a replaced one keeps its
// permission bits; nothing is left beside it either way.
TEST_F(WholeFileTest, ReplacesWholeKeepingPermissionsAndLeavesNothingBeside)
{
    files.makeFolder(kLatin1Folder);
    const QByteArray fresh = kLatin1Folder + QByteArray("/fresh");
    const QByteArray kept = kLatin1Folder + QByteArray("/caf\xe9");
    // The old content is longer than the new, so bytes left over from it would show in the
    // comparison below.
    files.write(kept, "old content that is longer");
    ASSERT_EQ(setPermissions(files.native(kept), 0640), 0);

    // A fixed mask makes the new file's bits predictable: 0666 without 022 is 0644. The mask
    // belongs to the whole process, so the old one is put back before the checks.
    const mode_t mask = ::umask(022);
    const int freshError = replaceWholeFile(files.native(fresh), "new");
    const int keptError = replaceWholeFile(files.native(kept), "short");
    ::umask(mask);

    EXPECT_EQ(freshError, 0);
    EXPECT_EQ(files.bytes(fresh), "new");
    EXPECT_EQ(permissions(fresh), mode_t(0644));
    EXPECT_EQ(keptError, 0);
    EXPECT_EQ(files.bytes(kept), "short");
    EXPECT_EQ(permissions(kept), mode_t(0640));
    QStringList names = directoryContents(localPath(files.at(kLatin1Folder))).names;
    names.sort();
    EXPECT_EQ(names, (QStringList{pathText("caf\xe9"), "fresh"}));

    EXPECT_EQ(replaceWholeFile(files.native("missing folder/file"), "x"), ENOENT);
}

// Who saves and whose file they replace: root keeps owner and group; a
// user keeps a group they belong to and says which part could not be kept.
TEST_F(WholeFileTest, AReplacedFileKeepsItsOwnerAndGroupWhereTheSaverMayGiveThem)
{
    // Plain numbers will do, since chown and setgroups take ids that need no account behind them.
    constexpr uid_t someoneElse = 4321;
    constexpr gid_t joined = 4322;
    constexpr gid_t notJoined = 4323;
    struct Case {
        const char* what;
        bool root;
        uid_t owner;
        gid_t group;
        Ownership kept;
        uid_t ownerAfter;
        gid_t groupAfter;
    };
    // Only root may give a file to another owner, and a user may only give it a group of their
    // own. So in the last case owner 4321 becomes kNobody while group 4322 stays, and in the third
    // group 4323 falls back to the saver's.
    const Case cases[] = {
        {"root saves another's file", true, someoneElse, notJoined, {true, true}, someoneElse, notJoined},
        {"a user saves their file of a group they are in", false, kNobody, joined, {true, true}, kNobody, joined},
        {"a user saves their file of a group they are not in", false, kNobody, notJoined, {true, false}, kNobody,
         kNobody},
        {"a user saves another's file they may write", false, someoneElse, joined, {false, true}, kNobody, joined},
    };
    // A folder everybody may write in, below folders everybody may pass.
    ASSERT_EQ(setPermissions(files.native(""), 0755), 0);
    files.makeFolder("shared");
    ASSERT_EQ(setPermissions(files.native("shared"), 0777), 0);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray name = "shared/" + QByteArray::number(++index);
        const QByteArray path = files.native(name);
        files.write(name, "theirs");
        ASSERT_EQ(::chown(path.constData(), c.owner, c.group), 0);
        ASSERT_EQ(setPermissions(path, 0664), 0);
        // The outcome is returned as text because it may have to come out of another process. "0 1
        // 0" means saved, with the owner kept and the group not.
        const auto replace = [&] {
            // Both start as false, so a true in the answer was set by the call.
            Ownership kept{false, false};
            const int error = replaceWholeFile(path, "saved", &kept);
            return QByteArray::number(error) + ' ' + QByteArray::number(kept.ownerKept) + ' '
                   + QByteArray::number(kept.groupKept);
        };
        QByteArray answer;
        if (c.root) {
            answer = replace();
        } else {
            const ForkedEnd end = runForked(
                [] {
                    const gid_t groups[] = {joined};
                    // The groups go first and the user last, because without root the process may
                    // no longer change its groups. Setting the real, effective and saved ids
                    // together leaves none to return to root with.
                    if (::setgroups(1, groups) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
                        || ::setresuid(kNobody, kNobody, kNobody) != 0)
                        return 2;
                    return 0;
                },
                replace);
            // Skipping leaves the whole test, so the cases after this one are not tried either.
            if (end.status == 2)
                GTEST_SKIP() << "privileges cannot be dropped here";
            ASSERT_EQ(end.status, 0);
            answer = end.answer;
        }
        EXPECT_EQ(answer, "0 " + QByteArray::number(c.kept.ownerKept) + ' ' + QByteArray::number(c.kept.groupKept));
        EXPECT_EQ(files.bytes(name), "saved");
        struct stat after;
        ASSERT_EQ(::stat(path.constData(), &after), 0);
        EXPECT_EQ(after.st_uid, c.ownerAfter);
        EXPECT_EQ(after.st_gid, c.groupAfter);
        // The mask drops the file type and keeps the permission, set-id and sticky bits. 0664 must
        // hold even where the owner or group changed.
        EXPECT_EQ(after.st_mode & 07777, mode_t(0664));
    }
}

// A new file never takes a name any entry holds, a dangling link included,
// and a refused creation leaves nothing beside.
TEST_F(WholeFileTest, CreatesOnlyAtAFreeNameAndLeavesNothingBesideOtherwise)
{
    files.makeFolder(kLatin1Folder);
    const QByteArray made = kLatin1Folder + QByteArray("/caf\xe9");
    const QByteArray taken = kLatin1Folder + QByteArray("/taken");
    const QByteArray dangling = kLatin1Folder + QByteArray("/dangling");
    files.write(taken, "theirs");
    // The link's target does not exist, so a check that follows links would take this name for
    // free.
    ASSERT_EQ(::symlink("nowhere", files.native(dangling).constData()), 0);

    EXPECT_EQ(createWholeFile(files.native(made), "mine"), 0);
    EXPECT_EQ(files.bytes(made), "mine");
    EXPECT_EQ(createWholeFile(files.native(made), "again"), EEXIST);
    EXPECT_EQ(files.bytes(made), "mine");
    EXPECT_EQ(createWholeFile(files.native(taken), "mine"), EEXIST);
    EXPECT_EQ(files.bytes(taken), "theirs");
    EXPECT_EQ(createWholeFile(files.native(dangling), "mine"), EEXIST);
    EXPECT_EQ(entryStatus(files.native(dangling)).value_or(EntryStatus{}).type, EntryStatus::Type::link);

    QStringList names = directoryContents(localPath(files.at(kLatin1Folder))).names;
    names.sort();
    // A creation that followed the dangling link would have made "nowhere" in this folder, and it
    // would be listed here.
    EXPECT_EQ(names, (QStringList{pathText("caf\xe9"), "dangling", "taken"}));
    EXPECT_EQ(createWholeFile(files.native("missing folder/file"), "x"), ENOENT);
}

} // namespace
