/*
 * Builds a real ZIP for each test and asks archiveEntryArrived whether an entry named by a path
 * inside it is whole in the folder dst. A test first puts something into dst, either a copy of
 * what ArchiveBrowser::materialize extracted or a file written directly, and then checks the
 * answer. The third argument carries pairs of old and new names for entries that were kept under
 * another name. The tests leave Box.zip as SetUp made it, so its listing stays the fixed measure
 * while dst or the extracted copy changes.
 */
#include "actions/archives/ArchiveEntryArrival.h"

#include "actions/archives/ArchiveMembers.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

// Whether an entry moved out of a real ZIP archive is whole at the
// destination, so the archive may lose it.
class ArchiveEntryArrivalTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        // The length matters: the archive lists twelve bytes, so the eleven written by a later
        // test are a copy cut short by one.
        temp.file("src/photo.jpg", "twelve bytes");
        temp.file("src/docs/a.txt", "aaa");
        temp.file("src/docs/sub/b.txt", "bb");
        ProcessRunner::Options options;
        // zip stores names as they are given, relative to its working directory. Running it in src
        // makes the members photo.jpg and docs/sub/b.txt, with no src in front.
        options.directory = temp / "src";
        ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "Box.zip", "photo.jpg", "docs"}, options).status,
                  0);
        temp.folder("dst");
    }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    // Puts a copy of the entry's extracted file at `name` in the destination
    // with its date moved by `offset`.
    void copyFile(const QString& entry, const QString& name, std::chrono::milliseconds offset)
    {
        const QString extracted = localPath(ArchiveBrowser::materialize(url("Box.zip/" + entry)));
        const QString target = temp / ("dst/" + name);
        // QFile::copy refuses to overwrite, so the target name must be free before each call.
        ASSERT_TRUE(QFile::copy(extracted, target));
        struct stat original {};
        ASSERT_EQ(::stat(QFile::encodeName(extracted).constData(), &original), 0);
        // The offset is added before splitting because it can carry over a second in either
        // direction. Rounding down keeps tv_nsec between 0 and 999999999: from 0 ns, -2500 ms
        // becomes -3 s and 500000000 ns, where plain division would leave a negative rest that
        // utimensat rejects.
        const auto moved = std::chrono::nanoseconds(original.st_mtim.tv_nsec) + offset;
        timespec times[2];
        times[0] = original.st_atim;
        times[1].tv_sec = original.st_mtim.tv_sec + std::chrono::floor<std::chrono::seconds>(moved).count();
        times[1].tv_nsec = (moved - std::chrono::floor<std::chrono::seconds>(moved)).count();
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0), 0);
    }
};

TEST_F(ArchiveEntryArrivalTest, AFileArrivedWhenItHasTheSizeTheArchiveListsWhateverItsDate)
{
    for (const std::chrono::milliseconds offset : {0ms, 1500ms, -2500ms, 86400000ms}) {
        // Clears the copy of the round before, which would make the next QFile::copy fail.
        QFile::remove(temp / "dst/photo.jpg");
        copyFile("photo.jpg", "photo.jpg", offset);
        EXPECT_TRUE(archiveEntryArrived(url("Box.zip/photo.jpg"), url("dst"), {}))
            << "date off by " << offset.count() << " ms";
    }
    temp.file("dst/photo.jpg", "eleven byte");
    EXPECT_FALSE(archiveEntryArrived(url("Box.zip/photo.jpg"), url("dst"), {})) << "one byte less";
}

// The extracted copy may be partial or changed since (opened and edited):
// only the archive's own listing tells what the entry holds.
TEST_F(ArchiveEntryArrivalTest, TheCopyIsCheckedAgainstTheArchiveNeverAgainstTheExtractedCopy)
{
    const QString extractedFile = localPath(ArchiveBrowser::materialize(url("Box.zip/photo.jpg")));
    {
        // The inner block closes the file, so the new text is on disk before anything else reads
        // it.
        QFile edited(extractedFile);
        ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
        edited.write("edited, longer than before");
    }
    // The destination now equals the edited extracted file, 26 bytes each, while the archive lists
    // twelve. A check against the extracted file would say yes here.
    temp.file("dst/photo.jpg", "edited, longer than before");
    EXPECT_FALSE(archiveEntryArrived(url("Box.zip/photo.jpg"), url("dst"), {}));

    const QString extractedFolder = localPath(ArchiveBrowser::materialize(url("Box.zip/docs")));
    // The extracted folder loses a file before it is copied, so source and copy agree and only the
    // archive's listing shows the gap.
    ASSERT_TRUE(QFile::remove(extractedFolder + "/sub/b.txt"));
    ASSERT_EQ(ProcessRunner::run("/bin/cp", {"-r", "--", extractedFolder, temp / "dst/docs"}).status, 0);
    EXPECT_FALSE(archiveEntryArrived(url("Box.zip/docs"), url("dst"), {})) << "sub/b.txt is missing";
    // Completing dst alone is enough, although the extracted folder still lacks the file.
    temp.file("dst/docs/sub/b.txt", "bb");
    EXPECT_TRUE(archiveEntryArrived(url("Box.zip/docs"), url("dst"), {}));
}

TEST_F(ArchiveEntryArrivalTest, ARenamedEntryIsComparedUnderItsNewName)
{
    // Another file of that name was there first; the entry was kept beside it.
    temp.file("dst/photo.jpg", "something else entirely");
    copyFile("photo.jpg", "photo 2.jpg", 0ms);

    // With no pair for it, the entry is looked up under its own name and meets the unrelated file
    // of another size.
    EXPECT_FALSE(archiveEntryArrived(url("Box.zip/photo.jpg"), url("dst"), {}));
    EXPECT_TRUE(archiveEntryArrived(url("Box.zip/photo.jpg"), url("dst"),
                                    {{"other.jpg", "other 2.jpg"}, {"photo.jpg", "photo 2.jpg"}}));
    // Only the first pair naming the entry counts.
    EXPECT_FALSE(archiveEntryArrived(url("Box.zip/photo.jpg"), url("dst"),
                                     {{"photo.jpg", "photo 3.jpg"}, {"photo.jpg", "photo 2.jpg"}}));
}

TEST_F(ArchiveEntryArrivalTest, AFolderArrivedWhenItHoldsEveryMemberBelowWithItsSize)
{
    const QString extracted = localPath(ArchiveBrowser::materialize(url("Box.zip/docs")));
    // A plain cp gives every copy today's date.
    ASSERT_EQ(ProcessRunner::run("/bin/cp", {"-r", "--", extracted, temp / "dst/docs"}).status, 0);
    EXPECT_TRUE(archiveEntryArrived(url("Box.zip/docs"), url("dst"), {}));
    temp.file("dst/docs/extra.txt", "the user's own");
    EXPECT_TRUE(archiveEntryArrived(url("Box.zip/docs"), url("dst"), {})) << "more than the archive holds";

    temp.file("dst/docs/sub/b.txt", "bbb");
    EXPECT_FALSE(archiveEntryArrived(url("Box.zip/docs"), url("dst"), {})) << "one byte more";
    // The file has to go before a folder can take its name.
    ASSERT_TRUE(QFile::remove(temp / "dst/docs/sub/b.txt"));
    temp.folder("dst/docs/sub/b.txt");
    EXPECT_FALSE(archiveEntryArrived(url("Box.zip/docs"), url("dst"), {})) << "a folder for a file";
}

TEST_F(ArchiveEntryArrivalTest, WhatCannotBeListedOrReadHasNotArrived)
{
    // An empty file of the right name is put there, so the answer can only come from the archive
    // having no such member.
    temp.file("dst/missing.txt", "");
    EXPECT_FALSE(archiveEntryArrived(url("Box.zip/missing.txt"), url("dst"), {})) << "no such member";
    EXPECT_FALSE(archiveEntryArrived(url("Box.zip/photo.jpg"), url("dst"), {})) << "nothing at the destination";
    temp.file("Broken.zip", "not an archive");
    temp.file("dst/x.txt", "");
    EXPECT_FALSE(archiveEntryArrived(url("Broken.zip/x.txt"), url("dst"), {})) << "an unreadable archive";
}

} // namespace
} // namespace tarnwick::test
