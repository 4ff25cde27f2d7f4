/*
 * Checks how files are made ready for sending: one regular file goes as it is, while a folder or
 * several files are zipped into a private folder that lives as long as the returned package. The
 * fixture runs the packing to its end, collects the status texts and lists what is left in the
 * parent folder, so successes and failures alike can be checked for leftovers. Some tests call the
 * zip step directly, to reach failures that the earlier look for missing files would hide. The
 * queue of files to share is tested at the end.
 */
#include "remote/sharing/ShareError.h"
#include "remote/sharing/SharePacking.h"
#include "remote/sharing/ShareQueue.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using ShareService::ShareError;
using ShareService::SharePackage;

// A fixed moment makes the archive name known in advance: 14 March 2025 at 9:05:33 gives Transfer
// 2025-03-14 09-05-33.zip.
const QDateTime kMoment(QDate(2025, 3, 14), QTime(9, 5, 33));

// The members unzip lists in the archive, by name.
QStringList members(const QUrl& archive)
{
    QProcess unzip;
    // The option -Z1 prints bare member names, one per line, without a header or totals.
    unzip.start(u"/usr/bin/unzip"_s, {u"-Z1"_s, localPath(archive)});
    unzip.waitForFinished();
    QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Sorted so that the comparison does not depend on the order in which zip stored the members.
    // A space sorts before a slash, which is why Photos 2 is expected ahead of Photos/.
    names.sort();
    return names;
}

class SharePackTest : public TempFolderTest {
protected:
    // Runs the packing to completion and returns the package, or lets its ShareError through to
    // the test. The status callback appends to a member of the fixture. Without a cancel argument
    // the flag is a null pointer.
    SharePackage pack(const QList<QUrl>& files, std::shared_ptr<CancelFlag> cancel = {})
    {
        return runTask(ShareService::pack(files, fileURL(parent), [this](const QString& text) { statuses << text; },
                                          std::move(cancel), kMoment));
    }
    // What the parent holds besides nothing: packing folders left behind.
    QStringList leftOver() const { return QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    // The base class is built before this member, so temp is ready when the initialiser runs.
    QString parent = temp.folder(u"tmp"_s);
    QStringList statuses;
};

TEST_F(SharePackTest, OneRegularFileIsSentAsItIsWithoutPacking)
{
    const QUrl report = fileURL(temp.file(u"in/report.pdf"_s, "pdf"));
    const SharePackage package = pack({report});
    EXPECT_EQ(package.file(), report);
    // No folder is reported, since the package points at the user's own file and has nothing of
    // its own to remove.
    EXPECT_EQ(package.folder(), std::nullopt);
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(leftOver().isEmpty());
}

TEST_F(SharePackTest, AFolderOrSeveralFilesBecomeOneArchiveInAPrivateFolderThatGoesWithThePackage)
{
    // One input, the single status text it should announce, and the sorted names its archive
    // should hold.
    struct Case {
        QList<QUrl> files;
        QString status;
        QStringList members;
    };
    temp.file(u"in/Photos/a.jpg"_s, "a");
    temp.file(u"in/Photos/sub/b.jpg"_s, "b");
    // A plain file named like the folder above, so that two top-level names clash when both are
    // packed. The folder keeps Photos and the file becomes Photos 2.
    temp.file(u"other/Photos"_s, "a file of the same name");
    const QList<Case> cases{
        {{fileURL(temp / u"in/Photos"_s)}, u"Packing Photos…"_s,
         {u"Photos/"_s, u"Photos/a.jpg"_s, u"Photos/sub/"_s, u"Photos/sub/b.jpg"_s}},
        {{fileURL(temp / u"in/Photos/a.jpg"_s), fileURL(temp / u"in/Photos/sub/b.jpg"_s)}, u"Packing 2 items…"_s,
         {u"a.jpg"_s, u"b.jpg"_s}},
        // Two folders: the clashing names are staged apart, the user's
        // files stay where they are.
        {{fileURL(temp / u"in/Photos"_s), fileURL(temp / u"other/Photos"_s)}, u"Packing 2 items…"_s,
         {u"Photos 2"_s, u"Photos/"_s, u"Photos/a.jpg"_s, u"Photos/sub/"_s, u"Photos/sub/b.jpg"_s}},
    };
    for (const Case& each : cases) {
        statuses.clear();
        // Declared outside the inner block so that the path is still known once the package has
        // ended.
        std::optional<QUrl> folder;
        {
            const SharePackage package = pack(each.files);
            folder = package.folder();
            // A fatal check, because the lines below dereference the value.
            ASSERT_TRUE(folder);
            EXPECT_EQ(lastPathComponent(package.file()), u"Transfer 2025-03-14 09-05-33.zip"_s);
            // Taking off the file name and the trailing slash gives the parent, which shows that
            // the archive lies directly in the private folder.
            EXPECT_EQ(package.file().adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash), *folder);
            EXPECT_TRUE(lastPathComponent(*folder).startsWith(u"Tarnwick-share-"_s));
            struct stat status {};
            ASSERT_EQ(::stat(QFile::encodeName(localPath(*folder)).constData(), &status), 0);
            // The mask keeps the permission bits and drops the file type. With 0700 the owner
            // alone may list, change or enter the folder.
            EXPECT_EQ(status.st_mode & 0777, 0700u);
            EXPECT_EQ(members(package.file()), each.members) << qPrintable(each.status);
            EXPECT_EQ(statuses, QStringList{each.status});
        }
        EXPECT_FALSE(QFileInfo::exists(localPath(*folder))) << "the package removes its folder, success included";
        EXPECT_TRUE(leftOver().isEmpty());
    }
    EXPECT_TRUE(QFile::exists(temp / u"in/Photos/sub/b.jpg"_s));
    EXPECT_TRUE(QFile::exists(temp / u"other/Photos"_s));
}

TEST_F(SharePackTest, MissingFilesAreNamedAndNothingIsMade)
{
    QList<QUrl> files;
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s})
        files.append(fileURL(temp / name));
    // This sixth file exists and must appear neither by name nor in the count: five are missing,
    // three are named, and the other two give +2.
    files.append(fileURL(temp.file(u"kept"_s, "x")));
    try {
        pack(files);
        // FAIL records the failure and returns without throwing, so the handler below does not
        // swallow it.
        FAIL() << "missing files were packed";
    } catch (const ShareError& error) {
        EXPECT_EQ(error.kind(), ShareError::Kind::missing);
        EXPECT_EQ(error.detail(), u"“a”, “b”, “c” +2"_s);
        EXPECT_EQ(error.message(), u"Nothing was sent: “a”, “b”, “c” +2 is no longer where it was. Put it back or "
                                   u"drop it on the shelf again."_s);
    }
    // The absence of a status text shows that files are looked for before packing is announced.
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(leftOver().isEmpty());
}

TEST(ShareNames, TheListQuotesThreeNamesAndCountsTheRest)
{
    // Up to three names get no count; with four, one is left over, hence +1.
    const QList<std::pair<QStringList, QString>> cases{
        {{u"a"_s}, u"“a”"_s},
        {{u"a"_s, u"b"_s, u"c"_s}, u"“a”, “b”, “c”"_s},
        {{u"a"_s, u"b"_s, u"c"_s, u"d"_s}, u"“a”, “b”, “c” +1"_s},
    };
    for (const auto& [names, expected] : cases)
        EXPECT_EQ(ShareService::nameList(names), expected);
}

TEST_F(SharePackTest, AFileGoneBeforeZipRunsIsNamedAndTheFolderIsRemoved)
{
    const QUrl kept = fileURL(temp.file(u"in/kept.txt"_s, "k"));
    const QUrl gone = fileURL(temp.file(u"in/gone.txt"_s, "g"));
    // Gone between the look of the share and the zip run: staged as a name
    // of its own folder, then no longer there.
    QFile::remove(localPath(gone));
    try {
        // Called directly, because pack looks for missing files before zip gets to run. The last
        // argument is asked whether to stop, and here it says no.
        ShareService::zip({kept, gone}, fileURL(parent + u"/out.zip"_s), [] { return false; });
        FAIL() << "a gone file was packed";
    } catch (const ShareError& error) {
        EXPECT_EQ(error.kind(), ShareError::Kind::missing);
        EXPECT_EQ(error.detail(), u"“gone.txt”"_s);
    }
    // Neither a partial archive nor a staging folder may remain in the parent.
    EXPECT_TRUE(leftOver().isEmpty());
}

TEST(ShareZip, TheFailureGivesTheCodeAndWhatZipSaid)
{
    // Without output from zip the sentence ends after the code; otherwise a colon and zip's own
    // words follow.
    EXPECT_EQ(ShareService::zipFailure(12, {}), u"zip stopped with code 12."_s);
    EXPECT_EQ(ShareService::zipFailure(18, u"zip warning: could not open x"_s),
              u"zip stopped with code 18: zip warning: could not open x"_s);
    // The detail already ends in a full stop, so the advice follows it without a second one.
    EXPECT_EQ(ShareError::packFailed(ShareService::zipFailure(12, {})).message(),
              u"Could not pack the files for sending, nothing was sent: zip stopped with code 12. Check that every "
              u"file is still in place and try again."_s);
}

TEST_F(SharePackTest, ZipThatCannotWriteItsArchiveFailsWithItsCodeAndWords)
{
    const QUrl file = fileURL(temp.file(u"in/a.txt"_s, "a"));
    try {
        // The input file is readable, so what fails is creating the archive in a folder that is
        // not there.
        ShareService::zip({file}, fileURL(temp / u"no/such/folder/out.zip"_s), [] { return false; });
        FAIL() << "zip wrote into a missing folder";
    } catch (const ShareError& error) {
        EXPECT_EQ(error.kind(), ShareError::Kind::packFailed);
        // zip tells why on standard output, which is not read: its
        // standard error stayed empty.
        EXPECT_EQ(error.detail(), u"zip stopped with code 15."_s);
    }
}

TEST_F(SharePackTest, AFailedZipRunGivesItsCodeAndTheAdviceAndLeavesNoFolder)
{
    // zip cannot read the file, says so and fails.
    const QUrl locked = fileURL(temp.file(u"in/locked.txt"_s, "secret"));
    const QUrl other = fileURL(temp.file(u"in/other.txt"_s, "o"));
    QFile::setPermissions(localPath(locked), {});
    // Root is not held back by permission bits, so zip would succeed and the test would prove
    // nothing. Opening the file finds this out directly, without asking who the user is.
    if (QFile(localPath(locked)).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as a user who reads every file";
    try {
        pack({locked, other});
        FAIL() << "an unreadable file was packed";
    } catch (const ShareError& error) {
        EXPECT_EQ(error.kind(), ShareError::Kind::packFailed);
        // The rest is zip's own wording, so just the start is compared. The space after the colon
        // shows that some text was captured.
        EXPECT_TRUE(error.detail().startsWith(u"zip stopped with code 18: "_s)) << qPrintable(error.detail());
        EXPECT_TRUE(error.message().endsWith(u" Check that every file is still in place and try again."_s));
    }
    EXPECT_TRUE(leftOver().isEmpty());
}

TEST_F(SharePackTest, ACancelWhileZipRunsEndsAsCancelledAndLeavesNoFolder)
{
    temp.file(u"in/a"_s, "a");
    temp.file(u"in/b"_s, "b");
    auto cancel = std::make_shared<CancelFlag>();
    // Set before packing starts, so the result does not depend on how fast zip gets through two
    // tiny files.
    cancel->cancel();
    try {
        pack({fileURL(temp / u"in/a"_s), fileURL(temp / u"in/b"_s)}, cancel);
        FAIL() << "a cancelled packing sent something";
    } catch (const ShareError& error) {
        EXPECT_EQ(error.kind(), ShareError::Kind::cancelled);
        EXPECT_EQ(error.message(), u"Sharing stopped."_s);
    }
    EXPECT_TRUE(leftOver().isEmpty());
}

TEST_F(SharePackTest, TheQueueKnowsAPathUnderEveryFormAndPutsFailedFilesBackInFront)
{
    const QUrl a = fileURL(temp.file(u"q/a"_s, "a"));
    const QUrl b = fileURL(temp.file(u"q/b"_s, "b"));
    const QUrl c = fileURL(temp.file(u"q/c"_s, "c"));
    const QUrl gone = fileURL(temp / u"q/gone"_s);
    ShareQueue queue;
    // Four addresses go in and two are taken: the second a is a repeat and gone does not exist.
    // The flag picks the list, with false meaning ready.
    EXPECT_EQ(queue.add({a, b, a, gone}, false), 2);
    // The same paths written otherwise are already there, in either list.
    EXPECT_EQ(queue.add({fileURL(temp / u"q/./a"_s), fileURL(temp / u"q/b/"_s)}, true), 0);
    EXPECT_EQ(queue.add({c}, true), 1);
    // The first list holds what was added with true, the second is ready.
    EXPECT_EQ(queue, (ShareQueue{{c}, {a, b}}));

    // c and gone go to the front in the order given, b is ready already and keeps its place behind
    // a, and the second c is dropped as a repeat.
    queue.putBack({c, gone, b, c});
    EXPECT_EQ(queue.ready, (QList<QUrl>{c, gone, a, b})) << "a file put back need not exist; one ready stays put";

    // The detour through x resolves to the path of c, which afterwards is in neither list.
    queue.remove(fileURL(temp / u"q/x/../c"_s));
    EXPECT_EQ(queue, (ShareQueue{{}, {gone, a, b}}));
}

} // namespace
} // namespace tarnwick::test
