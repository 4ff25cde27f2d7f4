/*
 * Confronts the receiver with bad paths, short payloads, links, taken names and failing disks,
 * then checks both the failure it ends with and what is left on disk. Most tests follow one path:
 * prepare the folder, connect, offer, send pieces, then wait for the ending before looking at any
 * file. Successful runs wait for the ack and hang up first. The fault classes act on file system
 * calls while an object of them is in scope, so they are created before the run they are meant to
 * disturb.
 */
#include "ReceiveLoopback.h"

#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "remote/transfers/ReceiveRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <atomic>
#include <string>

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer::test {
namespace {

QByteArray bytesOf(const QString& path)
{
    // A file that cannot be opened gives the same empty result as an empty one, so only a
    // comparison with non-empty bytes proves that the file is there.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything below `folder`, links listed as links, sorted.
QStringList treeOf(const QString& folder)
{
    QStringList entries;
    // Without FollowSymlinks the walk does not enter linked folders, and the System filter is what
    // makes links with a missing target show up.
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        entries.append(walk.next().mid(folder.size() + 1));
    entries.sort();
    return entries;
}

// The target comes first, as with ln -s. A failed assertion leaves only this helper, not the
// calling test.
void link(const QString& target, const QString& at)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
}

// A receiving folder inside the temporary one, beside a folder outside it
// that nothing may reach.
class ReceiveSafety : public ReceiveTest {
protected:
    ReceiveSafety()
    {
        inside = temp.folder("in");
        outside = temp.folder("outside");
        temp.file("outside/keep.txt", "outside");
        // Replaces the temporary root that ReceiveTest had set, so that outside is a sibling of
        // the receiving folder and an escape would be visible there.
        acceptInto = fileURL(inside);
    }

    void expectOutsideUntouched()
    {
        EXPECT_EQ(treeOf(outside), QStringList{"keep.txt"});
        EXPECT_EQ(bytesOf(outside + "/keep.txt"), "outside");
    }

    QString inside;
    QString outside;
};

bool failedWith(const ReceiveEnding& ending, const Failure& failure)
{
    if (!ending.failure) {
        ADD_FAILURE() << "the receiver did not fail";
        return false;
    }
    // Comparing the messages first puts readable text in the test log; the returned value compares
    // the failures themselves.
    EXPECT_EQ(ending.failure->message().toStdString(), failure.message().toStdString());
    return *ending.failure == failure;
}

class BadPaths : public ReceiveTest, public testing::WithParamInterface<std::string> {};

TEST_P(BadPaths, AnUnsafePathStopsTheRunBeforeTheAnswerAndNothingIsWritten)
{
    // The explicit size keeps the zero byte in the three-byte case; reading up to the terminator
    // would turn it into the harmless name "a".
    const QString path = QString::fromUtf8(GetParam().data(), qsizetype(GetParam().size()));
    connect();
    // The good entry comes first, so the empty tree at the end also shows that it was not created
    // before the bad one was found. The offer is sent without the offer helper, which would demand
    // an answer.
    send(Kind::offer, offerJson({{{"fine.txt", 0, 0}, {path, 4, 0}}}));
    EXPECT_FALSE(next()) << "no answer";
    EXPECT_TRUE(failedWith(ending(), Failure::badPath(path)));
    EXPECT_TRUE(treeOf(temp.path()).isEmpty());
}

// The explicit length of 3 is needed here too, since a plain literal would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(ReceiveSafety, BadPaths,
                         testing::Values("../x", "/etc/x", std::string("a\0b", 3), "a//b", "a/./b", "a/..", "", "x/"));

TEST_F(ReceiveSafety, ANameOverTwoHundredFiftyFiveBytesIsABadPath)
{
    // Each U+00E9 takes two bytes in UTF-8, so 128 of them and one x make 257 bytes in only 129
    // characters: a limit counted in characters would let the name through.
    const QString longName = QString(128, QChar(0xe9)) + u'x'; // 257 bytes
    connect();
    send(Kind::offer, offerJson({{{"folder/" + longName, 1, 0}}}));
    EXPECT_FALSE(next());
    EXPECT_TRUE(failedWith(ending(), Failure::badPath("folder/" + longName)));
    EXPECT_TRUE(treeOf(inside).isEmpty());
}

TEST_F(ReceiveSafety, ShortPayloadsAreUnreadable)
{
    const struct {
        Kind kind;
        qsizetype length;
        // Both lengths are one byte short: a chunk header needs 13 bytes and a done needs 4.
        const char* detail;
    } cases[] = {{Kind::chunk, 12, "unreadable chunk"}, {Kind::done, 3, "unreadable done"}};
    for (const auto& item : cases) {
        // A protocol error ends the run, so each case needs a receiver of its own.
        ReceiveHarness run;
        run.acceptInto = fileURL(temp.path());
        run.connect();
        run.offer({{"a", 10, 0}});
        run.send(item.kind, QByteArray(item.length, '\0'));
        EXPECT_TRUE(failedWith(run.ending(), Failure::protocolError(item.detail))) << item.detail;
    }
}

TEST_F(ReceiveSafety, ALinkOrAFileWhereAFolderShouldBeIsABadPath)
{
    link(outside, inside + "/Shots");
    temp.file("in/Notes", "a file");
    for (const char* path : {"Shots/a.mov", "Notes/b.txt"}) {
        ReceiveHarness run;
        run.acceptInto = acceptInto;
        run.connect();
        run.send(Kind::offer, offerJson({{{path, 3, 0}}}));
        EXPECT_FALSE(run.next()) << path;
        EXPECT_TRUE(failedWith(run.ending(), Failure::badPath(path))) << path;
    }
    expectOutsideUntouched();
    // The link is listed but not entered, so two entries mean that nothing was added beside them.
    EXPECT_EQ(treeOf(inside), (QStringList{"Notes", "Shots"}));
}

TEST_F(ReceiveSafety, AFolderSwappedForALinkDuringTheRunNeverCarriesAWriteOut)
{
    connect();
    // The offer must be answered while the path is still free. That the link can be made
    // afterwards also shows that answering did not create the Shots folder.
    offer({{"Shots/a.mov", 3, 0}});
    // After the answer checked the path, before the first piece.
    link(outside, inside + "/Shots");
    chunk(0, 0, "abc");
    EXPECT_TRUE(failedWith(ending(), Failure::write("“Shots/a.mov” could not be created")));
    expectOutsideUntouched();
}

TEST_F(ReceiveSafety, WhatLiesAtAPartsPlaceGivesWayOnlyWhenItIsAnOldPartOfOurs)
{
    temp.file("in/a.mov.vlpart/inner.txt", "inner");
    link(outside + "/keep.txt", inside + "/b.mov.vlpart");
    link(outside + "/missing.txt", inside + "/c.mov.vlpart");
    temp.file("in/d.mov.vlpart", "the user's own");
    // An old part of ours, of another version of the file.
    temp.file("in/e.mov.vlpart", "old part");
    // An offer of 3 bytes with time 0 has the version "3:0.0", so this attribute marks the part as
    // ours but does not match the offered file.
    const QByteArray version = "9:1.0";
    ASSERT_EQ(::setxattr(QFile::encodeName(inside + "/e.mov.vlpart").constData(), "user.io.velloran.transfer.part",
                         version.constData(), size_t(version.size()), 0),
              0);
    connect();
    offer({{"a.mov", 3, 0}, {"b.mov", 3, 0}, {"c.mov", 3, 0}, {"d.mov", 3, 0}, {"e.mov", 3, 0}});
    // Three bytes are the whole of each file, so one piece completes it.
    for (int file = 0; file < 5; ++file)
        chunk(file, 0, "new");
    // The ack is awaited before hanging up, so that the connection does not close while files are
    // still being written.
    expectNext(Kind::ack);
    hangUp();
    ASSERT_TRUE(ending().saved);
    EXPECT_EQ(ending().saved->size(), 5);
    for (const char* name : {"a.mov", "b.mov", "c.mov", "d.mov", "e.mov"})
        EXPECT_EQ(bytesOf(inside + '/' + name), "new") << name;
    EXPECT_EQ(bytesOf(inside + "/a.mov.vlpart/inner.txt"), "inner");
    EXPECT_TRUE(QFileInfo(inside + "/b.mov.vlpart").isSymLink());
    EXPECT_TRUE(QFileInfo(inside + "/c.mov.vlpart").isSymLink());
    EXPECT_EQ(bytesOf(inside + "/d.mov.vlpart"), "the user's own");
    EXPECT_FALSE(QFileInfo::exists(inside + "/e.mov.vlpart")) << "the old part gave way";
    EXPECT_EQ(treeOf(inside), (QStringList{"a.mov", "a.mov.vlpart", "a.mov.vlpart/inner.txt", "b.mov", "b.mov.vlpart",
                                           "c.mov", "c.mov.vlpart", "d.mov", "d.mov.vlpart", "e.mov"}));
    expectOutsideUntouched();
}

TEST_F(ReceiveSafety, ANameTakenByALinkOrAFileMidRunIsKeptAndTheFileLandsBeside)
{
    link(outside + "/keep.txt", inside + "/link.mov");
    connect();
    offer({{"link.mov", 3, 0}, {"a.mov", 6, 0}});
    chunk(0, 0, "abc");
    chunk(1, 0, "one");
    // Waiting for the reports places the user's file between the two pieces of a.mov: the run has
    // begun, but the final name is not yet taken.
    ASSERT_TRUE(waitForReports(3));
    temp.file("in/a.mov", "mine");
    chunk(1, 3, "two");
    expectNext(Kind::ack);
    hangUp();
    const ReceiveEnding& ended = ending();
    ASSERT_TRUE(ended.saved);
    // The number goes before the extension, so link.mov becomes "link 2.mov". The list keeps the
    // order of the offer.
    EXPECT_EQ(*ended.saved, (QList<QUrl>{fileURL(inside + "/link 2.mov"), fileURL(inside + "/a 2.mov")}));
    EXPECT_EQ(bytesOf(inside + "/link 2.mov"), "abc");
    EXPECT_EQ(bytesOf(inside + "/a 2.mov"), "onetwo");
    EXPECT_EQ(bytesOf(inside + "/a.mov"), "mine");
    EXPECT_TRUE(QFileInfo(inside + "/link.mov").isSymLink());
    expectOutsideUntouched();
}

// Takes the final name in the moment between the look for a free name and
// the rename, as another program might.
class NameTakenBeforeTheRename : public FileSystemFaults {
public:
    explicit NameTakenBeforeTheRename(QString taken) : taken_(std::move(taken)) {}

    int error(Call call, const QString&) override
    {
        // The exchange lets only the first rename plant the file, so a later attempt under another
        // name meets no new obstacle. The file is closed at the end of this block, before the
        // rename goes ahead.
        if (call == Call::rename && !done_.exchange(true)) {
            QFile file(taken_);
            if (file.open(QIODevice::WriteOnly))
                file.write("theirs");
        }
        // Zero injects no error: the real rename runs and has to find the name taken by itself.
        return 0;
    }

private:
    QString taken_;
    std::atomic<bool> done_{false};
};

TEST_F(ReceiveSafety, ANameTakenJustBeforeTheRenameIsNeverReplaced)
{
    const NameTakenBeforeTheRename faults(inside + "/a.mov");
    connect();
    offer({{"a.mov", 3, 0}});
    chunk(0, 0, "abc");
    expectNext(Kind::ack);
    hangUp();
    const ReceiveEnding& ended = ending();
    ASSERT_TRUE(ended.saved);
    EXPECT_EQ(*ended.saved, QList<QUrl>{fileURL(inside + "/a 2.mov")});
    EXPECT_EQ(bytesOf(inside + "/a.mov"), "theirs");
    EXPECT_EQ(bytesOf(inside + "/a 2.mov"), "abc");
}

// A disk that fills up after some writes of part files.
class FullDisk : public FileSystemFaults {
public:
    explicit FullDisk(int writesLeft) : left_(writesLeft) {}

    int error(Call call, const QString& path) override
    {
        // The value before the subtraction decides: with 2 writes left the calls see 2, 1 and 0,
        // so the third fails, and so does each one after it. The path is tested first, so writes
        // to other files do not use up the count.
        if (call == Call::write && path.endsWith(".vlpart") && left_.fetch_sub(1) <= 0)
            return ENOSPC;
        return 0;
    }

private:
    std::atomic<int> left_;
};

TEST_F(ReceiveSafety, AFullDiskStopsTheRunWithTheSystemsSentenceAndKeepsThePrefix)
{
    const FullDisk faults(2);
    connect();
    offer({{"a.mov", 10, 0}});
    chunk(0, 0, "abc");
    chunk(0, 3, "def");
    chunk(0, 6, "ghi");
    const ReceiveEnding& ended = ending();
    EXPECT_TRUE(failedWith(ended, Failure::write(errorReason(ENOSPC))));
    EXPECT_TRUE(ended.failure->message().contains("No space left on device"));
    // Two of the three pieces were written, 3 + 3 = 6 bytes, and the third must not be counted in
    // the prefix.
    EXPECT_EQ(raw(inside + "/a.mov.vlpart", "user.io.velloran.transfer.prefix"), "6");
    EXPECT_EQ(treeOf(inside), QStringList{"a.mov.vlpart"});
    expectOutsideUntouched();
    EXPECT_FALSE(next()) << "a full disk is no cancel";
}

// A volume that refuses to make one part file.
class OnePartRefused : public FileSystemFaults {
public:
    explicit OnePartRefused(QString part) : part_(std::move(part)) {}

    // Only creating this exact path is refused; other files and other calls go on as usual.
    int error(Call call, const QString& path) override { return call == Call::create && path == part_ ? EACCES : 0; }

private:
    const QString part_;
};

// Forty small files handed over in one go, as the sender batches them,
// and written together: the one that cannot be made ends the run, the
// files before it are delivered whole and reported, a user's file of the
// same name as one of them stays, and nothing is made for those after it.
TEST_F(ReceiveSafety, AFileFailingInsideABatchKeepsTheFilesBeforeItAndMakesNothingAfterIt)
{
    temp.file("in/f05", "mine");
    const OnePartRefused faults(inside + "/f17.vlpart");
    QList<FileEntry> files;
    QList<QByteArray> contents;
    for (int index = 0; index < 40; ++index) {
        // Lengths run from 100 to 1543 bytes and no two are equal, so mixed-up contents show even
        // where the letter repeats, as for files 0 and 26.
        contents.append(QByteArray(100 + index * 37, char('a' + index % 26)));
        // The number is padded to two digits, giving f05 and f17, which must match the names
        // prepared above.
        files.append({QStringLiteral("f%1").arg(index, 2, 10, QChar(u'0')), contents.last().size(), 0});
    }
    connect();
    offer(files);
    wholeFiles(0, contents);
    const ReceiveEnding& ended = ending();
    ASSERT_TRUE(ended.failure);
    EXPECT_EQ(ended.failure->kind(), Failure::Case::write);
    EXPECT_TRUE(ended.failure->message().contains("f17")) << ended.failure->message().toStdString();
    // The loop adds f00 to f16, where f05 stands for the user's own file, so the received copy
    // needs this extra entry: 18 names in all.
    QStringList expected{"f05 2"};
    qint64 before = 0;
    for (int index = 0; index < 17; ++index) {
        expected.append(files[index].path);
        before += contents[index].size();
        const QString name = index == 5 ? QStringLiteral("f05 2") : files[index].path;
        EXPECT_EQ(bytesOf(inside + '/' + name), contents[index]) << name.toStdString();
    }
    expected.sort();
    EXPECT_EQ(treeOf(inside), expected);
    EXPECT_EQ(bytesOf(inside + "/f05"), "mine");
    ASSERT_FALSE(reports.isEmpty());
    // The last report must count the 17 files before the refused one and nothing more: 17 * 100 +
    // 37 * 136 = 6732 bytes.
    EXPECT_EQ(reports.last().done, before);
    expectOutsideUntouched();
}

// A small file is written whole at once, so its part carries only the
// part attribute; when that one write fails, the part left behind is still
// known as ours: a later run finds nothing to keep in it and replaces it.
TEST_F(ReceiveSafety, ThePartOfASmallFileWhoseWriteFailedIsReplacedByTheNextRun)
{
    {
        // The block ends the fault with the first run, so the second one can write again.
        const FullDisk faults(0);
        connect();
        offer({{"a.mov", 3, 0}});
        chunk(0, 0, "abc");
        EXPECT_TRUE(failedWith(ending(), Failure::write(errorReason(ENOSPC))));
    }
    const QString part = inside + "/a.mov.vlpart";
    EXPECT_EQ(raw(part, "user.io.velloran.transfer.part"), "3:0.0");
    EXPECT_EQ(raw(part, "user.io.velloran.transfer.prefix"), std::nullopt);
    // The second run uses ReceiveRun directly, without a channel, so what prepare finds in the old
    // part can be read from have().
    ReceiveRun again({{"a.mov", 3, 0}}, nativePath(inside));
    again.prepare();
    EXPECT_EQ(again.have(), QList<qint64>{0});
    EXPECT_EQ(again.writePiece(0, 0, "abc"), 3);
    EXPECT_EQ(again.saved(), QList<QUrl>{fileURL(inside + "/a.mov")});
    EXPECT_EQ(treeOf(inside), QStringList{"a.mov"});
    EXPECT_EQ(bytesOf(inside + "/a.mov"), "abc");
    // The attribute belongs to the part and must be gone once the file has its final name.
    EXPECT_EQ(raw(inside + "/a.mov", "user.io.velloran.transfer.part"), std::nullopt);
}

TEST_F(ReceiveSafety, AnOfferLargerThanTheFreeSpaceStopsBeforeTheAnswer)
{
    connect();
    // The cast comes before the shift because an int cannot be shifted by 62. The small entry
    // would fit by itself, so the empty tree shows that it was not started either.
    send(Kind::offer, offerJson({{{"small", 10, 0}, {"huge", qint64(1) << 62, 0}}}));
    EXPECT_FALSE(next()) << "no answer";
    EXPECT_TRUE(failedWith(ending(), Failure::write(errorReason(ENOSPC))));
    EXPECT_TRUE(treeOf(inside).isEmpty());
}

TEST_F(ReceiveSafety, AResumedPartNeverKeepsAnExecuteBit)
{
    const QString part = temp.file("in/tool.vlpart", "abc");
    // The version matches the offer below, 6 bytes with time 0, and the prefix says 3 bytes are
    // good; both are needed for the run to resume at 3 instead of starting over.
    setRaw(part, "user.io.velloran.transfer.part", "6:0.0");
    setRaw(part, "user.io.velloran.transfer.prefix", "3");
    ASSERT_EQ(::chmod(QFile::encodeName(part).constData(), 0755), 0);
    connect();
    EXPECT_EQ(offer({{"tool", 6, 0}}).have, QList<qint64>{3});
    chunk(0, 3, "def");
    expectNext(Kind::ack);
    hangUp();
    ASSERT_TRUE(ending().saved);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(inside + "/tool").constData(), &status), 0);
    // The mask 0111 covers the execute bits of owner, group and others, all of which the 0755
    // above had set on the part.
    EXPECT_EQ(status.st_mode & 0111, 0u);
    EXPECT_EQ(bytesOf(inside + "/tool"), "abcdef");
}

} // namespace
} // namespace tarnwick::DirectTransfer::test
