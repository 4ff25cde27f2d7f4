/*
 * Runs FileCopier::copy and copyAt on real temporary trees and checks what arrives, what is thrown
 * and what is left after a clash, a refusal, a full disk or a cancel. A test builds its source
 * below temp, scripts the errors the file system would not give by itself, copies, and compares
 * the tree and the message. ScriptedFaults is never handed to the copier: it works by existing, so
 * it has to be declared before the copy it should affect, and its scope decides how long its
 * errors last. Scripted paths are absolute, while the fixture's helpers take paths relative to
 * temp.
 */
#include "core/fileops/FileCopierFixture.h"
#include "platform/files/FileDescriptor.h"
#include "support/FolderTree.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Uses lstat so that a link is examined itself and a dangling one still has a status. When it
// fails, the test is marked as failed but goes on with the zeroed struct.
struct stat lstatOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// Gives the entry an access time that differs from its modification time, so a copy that swapped
// the two would be noticed: 1'600'000'000 s and 123'456'789 ns give an access time of
// 1'599'999'900 s and 61'728'394 ns. AT_SYMLINK_NOFOLLOW dates a link itself and lets a dangling
// one be dated. A failed ASSERT here leaves only this helper; the calling test goes on.
void setTimes(const QString& path, time_t seconds, long nanoseconds)
{
    const std::array<timespec, 2> times{timespec{seconds - 100, nanoseconds / 2},
                                        timespec{seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times.data(),
                          AT_SYMLINK_NOFOLLOW),
              0);
}

// Answers false instead of failing the test, because not every file system takes user attributes.
// The flags of 0 create the attribute or replace it.
bool setUserAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(),
                      size_t(value.size()), 0)
        == 0;
}

QByteArray userAttribute(const QString& path, const char* name)
{
    // A value longer than 256 bytes makes getxattr fail, so it reads as empty, just like a missing
    // attribute. The values used in these tests are far shorter.
    std::array<char, 256> value;
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    return size < 0 ? QByteArray() : QByteArray(value.data(), size);
}

class FileCopierCopyTest : public FileCopierTest {};

// Builds one folder holding the kinds of entry that are easy to get wrong, copies it with and
// without cloning, and compares the lstat result of source and copy entry by entry. The expected
// values come from the source as it really is, not from the literals used to make it.
TEST_F(FileCopierCopyTest, CopyKeepsDataPermissionsTimesAttributesAndLinks)
{
    const QString docs = temp.folder("src/Docs");
    temp.file("src/Docs/a.txt", "alpha");
    temp.file("src/Docs/.hidden", "hidden");
    temp.file("src/Docs/run.sh", "#!/bin/sh\n");
    // The file goes in before its folder is set to 0555 below; afterwards an ordinary user could
    // create nothing in it. The copier meets the same problem and has to fill the folder before it
    // takes the write permission away.
    temp.file("src/Docs/Read only/inside.txt", "kept");
    temp.file("src/Docs/empty");
    ASSERT_EQ(::symlink("a.txt", QFile::encodeName(docs + "/link").constData()), 0);
    ASSERT_EQ(::symlink("/nowhere/at/all", QFile::encodeName(docs + "/dangling").constData()), 0);
    // The umask applies to this mode: with 022, 0620 becomes 0600. That does no harm, as the copy
    // is compared with what the pipe really got.
    ASSERT_EQ(::mkfifo(QFile::encodeName(docs + "/pipe").constData(), 0620), 0);
    ::chmod(QFile::encodeName(docs + "/a.txt").constData(), 0640);
    ::chmod(QFile::encodeName(docs + "/run.sh").constData(), 04755);
    ::chmod(QFile::encodeName(docs + "/Read only/inside.txt").constData(), 0444);
    ::chmod(QFile::encodeName(docs + "/Read only").constData(), 0555);
    ::chmod(QFile::encodeName(docs).constData(), 0750);
    // If either attribute is refused, the attribute checks below are left out and the rest of the
    // test still counts.
    const bool keepsAttributes = setUserAttribute(docs + "/a.txt", "user.xdg.tags", "Red,Work")
        && setUserAttribute(docs, "user.xdg.comment", "folder note");
    const bool asRoot = ::geteuid() == 0;
    // Only root may give a file away. With an owner other than the running user, a copy that
    // merely belonged to whoever made it would be noticed.
    if (asRoot) {
        ASSERT_EQ(::lchown(QFile::encodeName(docs + "/a.txt").constData(), 1234, 4321), 0);
    }
    // Making an entry changes its folder's modification time, so times are set once the tree is
    // complete. For the comparison below to hold, the copier must also date a folder after filling
    // it.
    for (const char* name : {"a.txt", ".hidden", "run.sh", "link", "dangling", "pipe", "Read only"})
        setTimes(docs + '/' + name, 1'600'000'000, 123'456'789);
    setTimes(docs, 1'500'000'000, 987'654'321);

    for (const bool clone : {true, false}) {
        SCOPED_TRACE(clone ? "cloned" : "not cloned");
        // The two rounds need different names because a copy refuses a destination that exists.
        const QString copy = clone ? "dst/Cloned" : "dst/Copied";
        temp.folder("dst");
        // Called with its full name because the local string named copy hides the fixture's
        // copy().
        FileCopier::copy(url("src/Docs"), url(copy), clone, {}, {});

        // The empty name stands for the copied folder itself. In the path below, / binds tighter
        // than +, so the name is appended to the finished path.
        for (const char* name : {"", "/a.txt", "/.hidden", "/run.sh", "/link", "/dangling", "/pipe",
                                 "/Read only", "/Read only/inside.txt", "/empty"}) {
            SCOPED_TRACE(name);
            const struct stat original = lstatOf(docs + name);
            const struct stat copied = lstatOf(temp / copy + name);
            EXPECT_EQ(copied.st_mode, original.st_mode);
            EXPECT_EQ(copied.st_size, original.st_size);
            EXPECT_EQ(copied.st_mtim.tv_sec, original.st_mtim.tv_sec);
            EXPECT_EQ(copied.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
            if (asRoot) {
                EXPECT_EQ(copied.st_uid, original.st_uid);
            }
        }
        EXPECT_EQ(contents(copy + "/a.txt"), "alpha");
        EXPECT_EQ(contents(copy + "/Read only/inside.txt"), "kept");
        // Qt answers with an absolute path, resolved from the folder the link lies in. Getting the
        // copy's own a.txt shows that the link text stayed relative; a link rewritten to an
        // absolute path would lead back to src/Docs.
        EXPECT_EQ(QFile::symLinkTarget(temp / copy + "/link"), temp / copy + "/a.txt");
        EXPECT_EQ(QFileInfo(temp / copy + "/dangling").symLinkTarget(), "/nowhere/at/all");
        if (keepsAttributes) {
            EXPECT_EQ(userAttribute(temp / copy + "/a.txt", "user.xdg.tags"), "Red,Work");
            EXPECT_EQ(userAttribute(temp / copy, "user.xdg.comment"), "folder note");
        }
    }
    // Without write permission on these folders an ordinary user could not delete the file inside
    // them, and the temporary tree could not be cleared away.
    for (const QString& folder : {docs, temp / "dst/Cloned", temp / "dst/Copied"})
        ::chmod(QFile::encodeName(folder + "/Read only").constData(), 0755);
}

// A link given as the item to copy must arrive as a link and not as the data it leads to. Its text
// "target.txt" is kept, so the copy resolves beside itself, to a path where no file exists at that
// moment.
TEST_F(FileCopierCopyTest, TopLevelLinksAndFilesAreCopiedAsThemselves)
{
    temp.file("src/target.txt", "target data");
    ASSERT_EQ(::symlink("target.txt", native("src/shortcut").constData()), 0);

    copy("src/shortcut", "shortcut copy");
    EXPECT_EQ(QFileInfo(temp / "shortcut copy").symLinkTarget(), temp / "target.txt");
    EXPECT_TRUE(QFileInfo(temp / "shortcut copy").isSymLink());

    copy("src/target.txt", "target copy.txt");
    EXPECT_EQ(contents("target copy.txt"), "target data");
}

// Through open folders: each kind copied as copy() copies it, and the
// status answered is the copy's as its check read it; a name in use at the
// destination, a dangling link too, fails as copy() fails and stays.
TEST_F(FileCopierCopyTest, ACopyBetweenOpenFoldersAnswersTheCopysStatusAndReplacesNothing)
{
    temp.file("src/a.txt", "alpha");
    setTimes(temp / "src/a.txt", 1'600'000'000, 123'456'789);
    ASSERT_EQ(::symlink("a.txt", native("src/link").constData()), 0);
    temp.file("src/folder/inner.txt", "inner");
    temp.folder("dst");
    // A check that follows links would take this name for free, because /nowhere does not exist.
    ASSERT_EQ(::symlink("/nowhere", native("dst/taken").constData()), 0);
    // O_PATH yields a handle that serves as a starting point for calls relative to the folder but
    // cannot be used to read its entries.
    const FileDescriptor source(::open(native("src").constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const FileDescriptor destination(::open(native("dst").constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(source.isOpen() && destination.isOpen());
    // Each side is given as an open folder, a name in it and the full path, and the three have to
    // mean the same entry.
    const auto copyAt = [&](const QByteArray& from, const QByteArray& to) {
        return FileCopier::copyAt({source.get(), from, native("src/" + QString::fromUtf8(from))},
                                  {destination.get(), to, native("dst/" + QString::fromUtf8(to))}, true, {}, {});
    };

    // The file holds the 5 bytes of "alpha", and the size of a link is the length of its text,
    // "a.txt", also 5. A folder's size depends on the file system, so -1 leaves out the fixed
    // value and only the comparison with lstat remains.
    const struct {
        const char* name;
        EntryStatus::Type type;
        qint64 size;
    } kinds[] = {{"a.txt", EntryStatus::Type::file, 5},
                 {"link", EntryStatus::Type::link, 5},
                 {"folder", EntryStatus::Type::folder, -1}};
    for (const auto& [name, type, size] : kinds) {
        SCOPED_TRACE(name);
        const std::optional<EntryStatus> copied = copyAt(name, QByteArray(name) + " copy");
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->type, type);
        const QString made = QString("dst/%1 copy").arg(QString::fromUtf8(name));
        const struct stat status = lstatOf(temp / made);
        EXPECT_EQ(copied->size, qint64(status.st_size));
        // The answered time counts nanoseconds since the epoch: 1'600'000'000 s and 123'456'789 ns
        // make 1'600'000'000'123'456'789, which fits in 64 bits.
        EXPECT_EQ(copied->modified, qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec);
        if (size >= 0) {
            EXPECT_EQ(copied->size, size);
        }
    }
    EXPECT_EQ(contents("dst/a.txt copy"), "alpha");
    EXPECT_EQ(lstatOf(temp / "dst/a.txt copy").st_mtim.tv_nsec, 123'456'789);
    EXPECT_EQ(contents("dst/folder copy/inner.txt"), "inner");

    try {
        copyAt("a.txt", "taken");
        ADD_FAILURE() << "copied over a dangling link";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), EEXIST);
    }
    EXPECT_TRUE(QFileInfo(temp / "dst/taken").isSymLink());
    EXPECT_EQ(QFileInfo(temp / "dst/taken").symLinkTarget(), "/nowhere");
}

// Alias leads to Photos, so Alias/2024/Photos is really Photos/2024/Photos, inside the folder
// being copied. Comparing the two paths as text would not show this, and a copy that began anyway
// could keep finding its own output to copy.
TEST_F(FileCopierCopyTest, AFolderCopiedIntoItselfThroughALinkIsRefusedWithoutNestingItsCopy)
{
    temp.file("Photos/b.jpg", "b");
    temp.file("Photos/2024/a.jpg", "a");
    ASSERT_EQ(::symlink("Photos", native("Alias").constData()), 0);
    try {
        copy("Photos", "Alias/2024/Photos");
        ADD_FAILURE() << "the copy went into itself";
    } catch (const PosixError& failure) {
        EXPECT_EQ(failure.code(), EINVAL);
    }
    // Nothing of the copy is left, and no level of it was made below it.
    EXPECT_EQ(tree(temp / "Photos"), (QStringList{"2024/", "2024/a.jpg=a", "b.jpg=b"}));
}

TEST_F(FileCopierCopyTest, ProgressCountsEveryDataByteOnceAndNeverGoesDown)
{
    // An empty file, a single byte and sizes on both sides of 4096 are mixed with larger ones;
    // together they make 3'255'096 bytes. Even indexes go to sub0 and odd ones to sub1.
    const std::vector<int> sizes{0, 1, 999, 4096, 250'000, 3'000'000};
    qint64 total = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        temp.file(QString("src/Data/sub%1/f%2").arg(i % 2).arg(i),
                  QByteArray(sizes[i], char('a' + i)));
        total += sizes[i];
    }
    // The link sits beside f1 and adds nothing to the total, so a copier that counted its text or
    // followed it would report too much.
    ASSERT_EQ(::symlink("f1", native("src/Data/sub1/link").constData()), 0);

    struct Case {
        const char* name;
        qint64 transferLimit;
        bool clone;
    };
    // The second case does not clone, since shared data might need no transfers that the limit
    // could shorten.
    for (const Case& test : {Case{"whole chunks", kNoTransferLimit, true},
                             Case{"short writes", 7'000, false}}) {
        SCOPED_TRACE(test.name);
        ScriptedFaults faults;
        faults.limitTransfers(test.transferLimit);
        std::vector<qint64> reports;
        // Reports are running totals, not steps. The vector has no lock, so the test relies on the
        // copier making its progress calls one at a time, even when several threads copy.
        copy("src/Data", QString("dst %1").arg(test.name), test.clone,
             [&](qint64 bytes) { reports.push_back(bytes); });

        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        EXPECT_EQ(reports.back(), total);
        if (test.transferLimit != kNoTransferLimit) {
            // No transfer may exceed 7'000 bytes, so 3'255'096 bytes need at least 465 of them.
            // Fewer reports would mean that some short transfers were not reported.
            EXPECT_GE(qint64(reports.size()), total / test.transferLimit);
        }
        for (size_t i = 0; i < sizes.size(); ++i)
            EXPECT_EQ(contents(QString("dst %1/sub%2/f%3").arg(test.name).arg(i % 2).arg(i)),
                      QByteArray(sizes[i], char('a' + i)));
    }
}

// Tries a file, a folder and a dangling link as the entry in the way. The error and the text have
// to be the same for all three, and the entry must still be there afterwards.
TEST_F(FileCopierCopyTest, NameInUseBeforeTheCopyFailsAtOnceAndTouchesNothing)
{
    temp.file("src/Report.txt", "new");
    const QString message = "“Report.txt” can't be copied: something with the same name is already "
                            "there (this disk treats names that differ only in letter case as the "
                            "same). The original is untouched. Rename one of them and try again.";
    temp.file("file/Report.txt", "theirs");
    temp.folder("folder/Report.txt");
    temp.folder("dangling");
    ASSERT_EQ(::symlink("/nowhere", native("dangling/Report.txt").constData()), 0);

    for (const char* place : {"file", "folder", "dangling"}) {
        SCOPED_TRACE(place);
        const QString target = QString(place) + "/Report.txt";
        try {
            copy("src/Report.txt", target);
            ADD_FAILURE() << "copied over an existing entry";
        } catch (const PosixError& error) {
            EXPECT_EQ(error.code(), EEXIST);
            EXPECT_EQ(error.message(), message);
        }
        // exists() uses lstat, so the dangling link counts as present.
        EXPECT_TRUE(exists(target));
    }
    EXPECT_EQ(contents("file/Report.txt"), "theirs");
    EXPECT_TRUE(QFileInfo(temp / "dangling/Report.txt").isSymLink());
    EXPECT_EQ(contents("src/Report.txt"), "new");
}

// A name taken while the copy runs: at the destination itself the entry is
// someone else's and stays; below it the unfinished copy goes, and the
// message names the entry that clashed.
TEST_F(FileCopierCopyTest, NameTakenDuringTheCopyStopsItAndNamesTheClash)
{
    temp.file("src/Album/one.jpg", "1");
    temp.file("src/Album/Inner/two.jpg", "22");
    temp.file("src/Album/Inner/three.jpg", "333");

    struct Case {
        const char* taken;
        const char* named;
        bool destinationStays;
    };
    // In the first case the destination itself is taken and stays with the other party's data. In
    // the other two the clash lies inside the copy, so dst/Album has to go, and the message names
    // the entry that clashed instead of Album.
    for (const Case& test : {Case{"Album", "Album", true},
                             Case{"Album/Inner/two.jpg", "two.jpg", false},
                             Case{"Album/Inner", "Inner", false}}) {
        SCOPED_TRACE(test.taken);
        // The first case leaves a file at dst/Album, which would block the next copy before its
        // own clash came up.
        QDir(temp / "dst").removeRecursively();
        temp.folder("dst");
        ScriptedFaults faults;
        faults.fail(Call::create, temp / "dst/" + test.taken, EEXIST);
        // Someone else takes the name just as the copy wants it.
        faults.onFailure = [&](Call, const QString& path) {
            // Cuts the temporary folder and its slash off the absolute path, because temp.file
            // takes a relative one: with a temporary folder of /t, /t/dst/Album becomes dst/Album.
            temp.file(path.mid(temp.path().size() + 1), "theirs");
        };
        try {
            copy("src/Album", "dst/Album");
            ADD_FAILURE() << "the clash went unnoticed";
        } catch (const PosixError& error) {
            EXPECT_EQ(error.code(), EEXIST);
            EXPECT_TRUE(error.message().startsWith(
                QString("“%1” can't be copied: something with the same name").arg(test.named)))
                << error.message().toStdString();
        }
        EXPECT_EQ(exists("dst/Album"), test.destinationStays);
        if (test.destinationStays) {
            EXPECT_EQ(contents("dst/Album"), "theirs");
        }
    }
    EXPECT_EQ(contents("src/Album/Inner/three.jpg"), "333");
}

// A ._ name beside photo.jpg is the form of an AppleDouble companion, which some systems write by
// themselves along with the main file. Finding it already there must not stop the copy, unlike the
// clash over two.jpg in the test before; an exception from copy() would fail this test.
TEST_F(FileCopierCopyTest, CompanionNameTakenBelowTheTopIsPassedOver)
{
    temp.file("src/Pics/._photo.jpg", "resource fork");
    temp.file("src/Pics/photo.jpg", "pixels");
    ScriptedFaults faults;
    faults.fail(Call::create, temp / "dst/Pics/._photo.jpg", EEXIST);
    faults.onFailure = [&](Call, const QString&) {
        temp.file("dst/Pics/._photo.jpg", "resource fork");
    };
    temp.folder("dst");

    copy("src/Pics", "dst/Pics");
    EXPECT_EQ(contents("dst/Pics/photo.jpg"), "pixels");
}

TEST_F(FileCopierCopyTest, UnreadableEntryGivesTheIncompleteTextAndLeavesNothing)
{
    temp.file("src/Project/notes.txt", "n");
    temp.file("src/Project/Private/secret.key", "s");
    temp.file("src/Project/z.txt", "z");
    temp.file("src/alone.txt", "a");
    const QString hint =
        "Check that you may read it (file properties ▸ Permissions), then copy it again.";

    struct Case {
        const char* item;
        const char* refused;
        QString message;
    };
    // A refusal below the item, by a file or by a folder, gives the "completely" text with the
    // name of the refused entry. When the item itself is refused, there is no inner name to give
    // and the text differs.
    const Case cases[] = {
        {"Project", "Project/Private/secret.key",
         "“Project” couldn't be copied completely: “secret.key” failed (Permission denied). The "
         "original is untouched and the unfinished copy was removed. "
             + hint},
        {"Project", "Project/Private",
         "“Project” couldn't be copied completely: “Private” failed (Permission denied). The "
         "original is untouched and the unfinished copy was removed. "
             + hint},
        {"alone.txt", "alone.txt",
         "“alone.txt” couldn't be copied: it can't be read or written (Permission denied). The "
         "original is untouched and nothing was left at the destination. "
             + hint},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.refused);
        ScriptedFaults faults;
        // The refusal is scripted because root may read a file whatever its permission bits say.
        // It has no limit, so it also meets the second attempt that a cloning copy makes after
        // EACCES.
        faults.fail(Call::read, temp / "src/" + test.refused, EACCES);
        const QString destination = QString("dst/") + test.item;
        temp.folder("dst");
        try {
            copy(QString("src/") + test.item, destination);
            ADD_FAILURE() << "the refusal went unnoticed";
        } catch (const FileCopier::Incomplete& error) {
            EXPECT_EQ(error.code(), EACCES);
            // name() is the item the user asked to copy, while path() is the entry that was
            // refused, which may lie deep below it.
            EXPECT_EQ(error.name(), test.item);
            EXPECT_EQ(error.path(), temp / "src/" + test.refused);
            EXPECT_EQ(error.message(), test.message);
        }
        EXPECT_FALSE(exists(destination));
    }
}

// With one scripted failure the first attempt uses it up and the repeated copy gets through; with
// two the repeat fails as well and Incomplete reaches the caller. EPERM is not repeated, even when
// cloning.
TEST_F(FileCopierCopyTest, CloningCopyRefusedWithEaccesIsMadeOnceMoreWithoutSharing)
{
    const struct {
        bool clone;
        int error;
        int times;
        bool copied;
    } cases[] = {
        {true, EACCES, 1, true},   // the plain copy that follows works
        {true, EACCES, 2, false},  // only one more try
        {false, EACCES, 1, false}, // a plain copy has nothing to fall back to
        {true, EPERM, 1, false},
    };
    temp.file("src/Notes/a.txt", "alpha");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clone ? "cloning " : "plain ") + errorReason(c.error).toStdString()
                     + " " + std::to_string(c.times));
        temp.folder("dst");
        ScriptedFaults faults;
        faults.fail(Call::write, temp / "dst/Notes/a.txt", c.error, c.times);
        try {
            copy("src/Notes", "dst/Notes", c.clone);
            EXPECT_TRUE(c.copied);
        } catch (const FileCopier::Incomplete& error) {
            EXPECT_FALSE(c.copied) << error.message().toStdString();
            EXPECT_EQ(error.code(), c.error);
        }
        // contents() answers an empty array for a missing file, so the empty string stands for a
        // copy that was removed.
        EXPECT_EQ(contents("dst/Notes/a.txt"), c.copied ? "alpha" : "");
        EXPECT_EQ(exists("dst/Notes"), c.copied);
        // A round that succeeds leaves its copy behind, and the next one needs the name free.
        QDir(temp / "dst").removeRecursively();
    }
}

TEST_F(FileCopierCopyTest, FullDiskStopsTheCopyAndRemovesIt)
{
    temp.file("src/Backup/small.txt", "s");
    temp.file("src/Backup/big.bin", QByteArray(100'000, 'b'));
    temp.folder("dst");
    // EDQUOT means that the user's quota is used up, even if the disk has room. Both errors give
    // the same text, but code() keeps them apart. The folder dst/Backup exists when the write
    // fails, so there is something to remove.
    for (const int error : {ENOSPC, EDQUOT}) {
        ScriptedFaults faults;
        faults.fail(Call::write, temp / "dst/Backup/big.bin", error);
        try {
            copy("src/Backup", "dst/Backup");
            ADD_FAILURE() << "the full disk went unnoticed";
        } catch (const PosixError& failure) {
            EXPECT_EQ(failure.code(), error);
            EXPECT_EQ(failure.message(),
                      "“Backup” doesn't fit: there is not enough free space on the destination. The "
                      "original is untouched and nothing was left half-copied. Free some space or "
                      "choose another disk.");
        }
        EXPECT_FALSE(exists("dst/Backup"));
    }
}

TEST_F(FileCopierCopyTest, CancelStopsTheCopyAndRemovesWhatItMade)
{
    for (int i = 0; i < 5; ++i)
        temp.file(QString("src/Movies/part%1.bin").arg(i), QByteArray(50'000, 'm'));
    temp.folder("dst");
    int reports = 0;
    bool stop = false;
    // The second report sets stop, and a third would clear it again, so the copier has to ask the
    // probe between two reports to notice the cancel.
    EXPECT_THROW(copy("src/Movies", "dst/Movies", true, [&](qint64) { stop = ++reports == 2; },
                      [&] { return stop; }),
                 FileCopier::Cancelled);
    EXPECT_FALSE(exists("dst/Movies"));
    EXPECT_EQ(QDir(temp / "src/Movies").entryList(QDir::Files).size(), 5);
    // A cancel carries no text, so a caller has nothing to show for it.
    EXPECT_TRUE(FileCopier::Cancelled().message().isEmpty());
}

// The user is told when an unfinished copy could not be cleared away,
// instead of reading that nothing was left behind.
TEST_F(FileCopierCopyTest, UnfinishedCopyThatCannotBeRemovedIsReported)
{
    temp.file("src/Set/a.bin", QByteArray(10, 'a'));
    temp.file("src/Set/b.bin", QByteArray(10, 'b'));
    temp.folder("dst");
    ScriptedFaults faults;
    // This failure starts the clearing away, and the refusals below then stop it. Both files
    // refuse to go, so the folder cannot be emptied whichever of them was made first.
    faults.fail(Call::write, temp / "dst/Set/b.bin", ENOSPC);
    faults.fail(Call::remove, temp / "dst/Set/a.bin", EBUSY);
    faults.fail(Call::remove, temp / "dst/Set/b.bin", EBUSY);
    try {
        copy("src/Set", "dst/Set");
        ADD_FAILURE() << "the failed copy was reported as done";
    } catch (const FileCopier::UnfinishedCopyStays& error) {
        // The path is the top of the unfinished copy, not the file that refused. The text gives
        // the reason of the failed removal, EBUSY, and no longer the ENOSPC that ended the copy.
        EXPECT_EQ(error.path(), temp / "dst/Set");
        EXPECT_EQ(error.message(),
                  QString("“Set” couldn't be copied, and the unfinished copy at “%1” couldn't be "
                          "removed (Device or resource busy). The original is untouched. Delete the "
                          "unfinished copy, then copy it again.")
                      .arg(temp / "dst/Set"));
    }
    EXPECT_TRUE(exists("dst/Set"));
}

} // namespace
