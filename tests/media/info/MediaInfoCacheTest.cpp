/*
 * Checks that cached facts about pictures, videos and documents hang on a file's path and
 * modification date. Each test makes files in a temporary folder, describes them as a FileItem and
 * asks the cache in two ways: image(), video() and doc() are tasks driven to their end by runTask
 * and may read the file, while cachedImage() and cachedDoc() answer at once from what is already
 * known. Modification dates are set by hand, because a rewritten file would otherwise take the
 * current time and count as a new version.
 */
#include "media/info/MediaInfoCache.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Builds the files and the items that describe them. Helpers that return a value report trouble
// with EXPECT, since gtest's ASSERT macros can only be used in functions returning void.
class MediaInfoCacheTest : public test::TempFolderTest {
protected:
    // Takes the date from the disk at the moment of the call, so an item made before setModified()
    // goes on describing the old version. The date holds whole seconds only, in UTC.
    static FileItem itemAt(const QString& path)
    {
        FileItem item;
        item.url = fileURL(path);
        item.name = path.section(u'/', -1);
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        item.dateModified = QDateTime::fromSecsSinceEpoch(status.st_mtime, Qt::UTC);
        item.isImage = true;
        return item;
    }

    // Sets access and modification time alike. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    static void setModified(const QString& path, qint64 seconds)
    {
        const utimbuf times{seconds, seconds};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }

    // The width is the mark by which tests tell one picture from another; the height is 10
    // throughout. Writing over an existing file also renews its modification date.
    QString png(const QString& name, int width)
    {
        QImage image(width, 10, QImage::Format_RGB32);
        image.fill(Qt::gray);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // The tests never clear this shared instance, so they use file names of their own to keep one
    // test's entries from answering another's questions.
    MediaInfoCache& cache = MediaInfoCache::shared();
};

TEST_F(MediaInfoCacheTest, AFileThatGaveNothingIsNotReadAgainUntilItChanges)
{
    const QString path = temp.file("later.png", "no picture yet");
    setModified(path, 1'700'000'000);
    const FileItem first = itemAt(path);
    EXPECT_FALSE(test::runTask(cache.image(first)));

    // Now a picture, under the same date: the remembered nothing stands.
    png("later.png", 30);
    // Saving the picture moved the date to now, so it is put back. Path and date then match the
    // first item although the content differs, which shows that content plays no part in the
    // lookup.
    setModified(path, 1'700'000'000);
    EXPECT_FALSE(test::runTask(cache.image(itemAt(path))));
    EXPECT_FALSE(cache.cachedImage(itemAt(path)));

    // Touched, it is a new version and is read.
    setModified(path, 1'700'000'100);
    // The item must be built again to carry the new date, 100 seconds later; `first` still carries
    // the old one.
    const FileItem touched = itemAt(path);
    EXPECT_FALSE(cache.cachedImage(touched)) << "nothing is known of the new version before it is read";
    const std::optional<ImageInfo> read = test::runTask(cache.image(touched));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixelWidth, 30);
    // After the read, the immediate lookup must give the same record as the task did.
    EXPECT_EQ(cache.cachedImage(touched), read);
    EXPECT_FALSE(cache.cachedImage(first)) << "the old version keeps its entry";
}

TEST_F(MediaInfoCacheTest, AStoredEntryIsServedWithoutReadingTheFile)
{
    const QString path = png("kept.png", 12);
    setModified(path, 1'600'000'000);
    // The item is made while the file still exists, because itemAt() needs a successful stat.
    const FileItem item = itemAt(path);
    ASSERT_TRUE(test::runTask(cache.image(item)));
    // With the file gone, a width of 12 can only come from the entry stored by the first call.
    ASSERT_TRUE(QFile::remove(path));
    const std::optional<ImageInfo> again = test::runTask(cache.image(item));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelWidth, 12);
}

TEST_F(MediaInfoCacheTest, ADocumentAlwaysGivesARecordAndKeysCountTheirDate)
{
    FileItem item = itemAt(temp.file("notes.pptx", "not an archive"));
    // Empty here means not read yet. After doc() has run, the lookup holds a default DocInfo
    // instead, so an unreadable document can be told from an unread one.
    EXPECT_FALSE(cache.cachedDoc(item));
    EXPECT_EQ(test::runTask(cache.doc(item)), DocInfo());
    EXPECT_EQ(cache.cachedDoc(item), DocInfo());

    EXPECT_TRUE(MediaInfoCache::key(item).startsWith(item.path() + "|"));
    // itemAt() gives whole seconds, so adding 250 ms changes nothing but the fraction; a key cut
    // to seconds would still find the old entry.
    item.dateModified = item.dateModified.addMSecs(250);
    EXPECT_FALSE(cache.cachedDoc(item)) << "a quarter second later is another version";
}

TEST_F(MediaInfoCacheTest, FilesWhoseNamesAreNotUtf8HaveTheirFacts)
{
    // Made under plain names, then given names of bytes that are no UTF-8.
    const auto renamed = [&](const QString& made, const QByteArray& name) {
        // The path is joined as bytes, since passing such a name through QString could replace the
        // invalid byte and lose the real name.
        const QByteArray path = nativePath(temp.path()) + '/' + name;
        EXPECT_EQ(::rename(nativePath(made).constData(), path.constData()), 0) << name.constData();
        return FileItem(fileURL(path));
    };
    // Two names apart only by such a byte are two files with their own facts.
    const FileItem wide = renamed(png("a.png", 30), "caf\xe9.png");
    const FileItem narrow = renamed(png("b.png", 20), "caf\xe8.png");
    ASSERT_TRUE(test::makeWithFfmpeg(temp / "clip.mp4", {"-f", "lavfi", "-i", "testsrc=size=64x36:duration=1:rate=25",
                                                         "-c:v", "libx264", "-pix_fmt", "yuv420p"}));
    const FileItem clip = renamed(temp / "clip.mp4", "clip \xff.mp4");
    {
        // The block ends the painter first and then the writer, which finishes the PDF before it
        // is renamed. Starting to paint opens page one and newPage() adds the second, hence the 2
        // expected below.
        QPdfWriter writer(temp / "brief.pdf");
        QPainter painter(&writer);
        writer.newPage();
    }
    const FileItem brief = renamed(temp / "brief.pdf", "brief \xe9.pdf");

    const std::optional<ImageInfo> wideInfo = test::runTask(cache.image(wide));
    const std::optional<ImageInfo> narrowInfo = test::runTask(cache.image(narrow));
    ASSERT_TRUE(wideInfo && narrowInfo);
    EXPECT_EQ(wideInfo->pixelWidth, 30);
    EXPECT_EQ(narrowInfo->pixelWidth, 20);
    const std::optional<VideoInfo> clipInfo = test::runTask(cache.video(clip));
    ASSERT_TRUE(clipInfo);
    EXPECT_EQ(clipInfo->width, 64);
    EXPECT_EQ(test::runTask(cache.doc(brief)).pages, 2);
}

} // namespace
} // namespace tarnwick
