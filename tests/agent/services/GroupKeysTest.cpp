/*
 * Checks which group a file falls into for each way of grouping: by extension, kind, size, date,
 * resolution or orientation. The tests write real files into a temporary folder and ask groupName
 * through one short helper, which also passes the set of cloud-only files. An empty optional means
 * that the file has no group of that sort, for instance because it is gone or cannot be read as a
 * picture. Groupings by content and document type give no name here by design of the function
 * under test. Video cases need ffmpeg, and the HEIC case runs only where the library can encode
 * one.
 */
#include "agent/services/GroupKeys.h"

#include "media/images/HeifImages.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

namespace tarnwick::Agent {
namespace {

// Gives the tests short ways to make files with a chosen content, length or date. Files live in
// the fixture's temporary folder, so their names need to be unique only within one test.
class GroupKeysTest : public test::TempFolderTest {
protected:
    QUrl file(const QString& name, const QByteArray& content = {}) { return fileURL(temp.file(name, content)); }

    // A file of `size` bytes that holds no data blocks.
    QUrl sized(const QString& name, qint64 size)
    {
        const QUrl url = file(name);
        // Growing the file with truncate leaves a hole, so even the case of 1,000,000,000 bytes
        // takes up almost no disk space. The check is an EXPECT because an ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_EQ(::truncate(nativePath(url).constData(), size), 0);
        return url;
    }

    // The file's modification time set to a fixed moment of 2001.
    static void datedIn2001(const QUrl& url)
    {
        const timespec times[2] = {{978'350'400, 0}, {978'350'400, 0}};  // 2001-01-01 12:00 UTC
        // The two times are access and modification. The creation time cannot be set this way and
        // stays at the moment the test made the file. A failing ASSERT leaves only this helper,
        // not the test that called it.
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(url).constData(), times, 0), 0);
    }

    std::optional<QString> name(const QUrl& url, Grouping grouping) { return groupName(url, grouping, local); }

    // Built without any files, so nothing counts as cloud-only. Tests that need a cloud-only file
    // build their own set and call the function directly.
    const test::CloudOnly local;
};

TEST_F(GroupKeysTest, ExtensionsAndKindsNameTheirGroups)
{
    // Extensions are shown in capitals whatever the file's spelling. An unknown extension still
    // names its own extension group but falls under "Other" as a kind. The files are empty, so
    // these answers come from the names alone.
    const struct {
        const char* file;
        const char* extension;
        const char* kind;
    } table[] = {
        {"photo.JPG", "JPG", "Images"},
        {"README", "No extension", "Other"},
        {"clip.mov", "MOV", "Video"},
        {"layers.psd", "PSD", "PSD"},
        {"backup.dmg", "DMG", "Disk Images"},
        {"render.exr", "EXR", "Images"},
        {"notes.unknownext", "UNKNOWNEXT", "Other"},
    };
    for (const auto& row : table) {
        const QUrl url = file(row.file);
        EXPECT_EQ(name(url, Grouping::extension), QString(row.extension)) << row.file;
        EXPECT_EQ(name(url, Grouping::kind), QString(row.kind)) << row.file;
    }
    // Neither needs the file to be there.
    EXPECT_EQ(name(fileURL(temp / "gone.txt"), Grouping::extension), QString("TXT"));
}

TEST_F(GroupKeysTest, SizesFallInDecimalBuckets)
{
    // A bucket includes its lower bound and excludes its upper one: 999,999 bytes are still under
    // 1 MB, and 1,000,000 already belong to the next bucket. With binary megabytes the row of
    // 1,000,000 would fail.
    const struct {
        qint64 size;
        const char* bucket;
    } table[] = {
        {0, "Under 1 MB"},
        {999'999, "Under 1 MB"},
        {1'000'000, "1–10 MB"},
        {9'999'999, "1–10 MB"},
        {10'000'000, "10–100 MB"},
        {100'000'000, "100 MB–1 GB"},
        {999'999'999, "100 MB–1 GB"},
        {1'000'000'000, "Over 1 GB"},
    };
    for (const auto& row : table)
        EXPECT_EQ(name(sized(QString("file-%1.bin").arg(row.size), row.size), Grouping::fileSize),
                  QString(row.bucket))
            << row.size;

    // A folder is measured by the files inside it.
    const QUrl folder = fileURL(temp.folder("album"));
    // Each file alone would be under 1 MB. Only their sum of 1,200,000 bytes reaches the next
    // bucket, which shows that the sizes are added up.
    file("album/a.bin", QByteArray(600'000, 'a'));
    file("album/b.bin", QByteArray(600'000, 'b'));
    EXPECT_EQ(name(folder, Grouping::fileSize), QString("1–10 MB"));

    const QUrl removed = sized("removed.bin", 5'000'000);
    // The file existed with a size that has a bucket, so the missing answer below can only come
    // from its removal.
    ASSERT_TRUE(QFile::remove(localPath(removed)));
    EXPECT_EQ(name(removed, Grouping::fileSize), std::nullopt);
}

TEST_F(GroupKeysTest, PhotosAreDatedByTheirExifDateAndOtherFilesByTheirOwn)
{
    // The photo carries three different dates: 2019 in its EXIF data, 2001 as its modification
    // time and the time of the test run as its creation time. An answer of 2019 can therefore only
    // come from the EXIF data.
    const QUrl photo = file("holiday.jpg", test::jpegWithExif(64, 48, Qt::red, 1, "2019:07:14 18:30:00"));
    datedIn2001(photo);
    EXPECT_EQ(name(photo, Grouping::year), QString("2019"));
    EXPECT_EQ(name(photo, Grouping::month), QString("2019-07"));
    EXPECT_EQ(name(photo, Grouping::date), QString("2019-07-14"));
    // This EXIF date names no time zone, and it is read as local time. Taking it for UTC could
    // move a photo to the neighbouring day.
    EXPECT_EQ(groupingDate(photo, local), QDateTime(QDate(2019, 7, 14), QTime(18, 30), Qt::LocalTime));

    // A PNG holds no EXIF date: its creation date counts, or its
    // modification date where the file system keeps no creation date.
    const QUrl png = file("screen.png", test::solidPicture(10, 10, Qt::red, "png"));
    datedIn2001(png);
    struct statx status {};
    ASSERT_EQ(::statx(AT_FDCWD, nativePath(png).constData(), 0, STATX_BTIME, &status), 0);
    // Whether a creation time exists depends on the file system, and the returned mask tells if
    // the field was filled. Without it the expected date falls back to the modification time set
    // above.
    const QDateTime created = (status.stx_mask & STATX_BTIME)
                                  ? QDateTime::fromSecsSinceEpoch(status.stx_btime.tv_sec)
                                  : QDateTime(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC);
    // Groups go by the local calendar day. A file created at 23:30 UTC belongs to the next day in
    // a zone two hours ahead, so the expected value is converted too.
    EXPECT_EQ(name(png, Grouping::date), created.toLocalTime().toString("yyyy-MM-dd"));
    EXPECT_NE(name(png, Grouping::year), QString("2019"));

    // A cloud-only photo is not read: its own dates count.
    const test::CloudOnly cloud({photo});
    // The same photo gave 2019 above, so a different year here shows that its EXIF data was left
    // alone. The test does not fix which of the file's own dates is used.
    EXPECT_NE(groupName(photo, Grouping::year, cloud), QString("2019"));

    // A text file with the photo's bytes is not a picture.
    const QUrl text = file("holiday.txt", test::jpegWithExif(64, 48, Qt::red, 1, "2019:07:14 18:30:00"));
    EXPECT_NE(name(text, Grouping::year), QString("2019"));
}

TEST_F(GroupKeysTest, ResolutionsAndOrientationsAreOfTheUprightPicture)
{
    const QString wide = temp / "phone.mp4";
    ASSERT_TRUE(test::makeWithFfmpeg(wide, {"-f", "lavfi", "-i", "testsrc=size=1920x1080:duration=1:rate=5", "-pix_fmt",
                                       "yuv420p"}));
    const QString upright = temp / "phone-upright.mp4";
    // The stream is copied and only the rotation note is added. The stored frames stay 1920×1080,
    // so a reader that ignores the note would report the wrong size and orientation.
    ASSERT_TRUE(test::makeWithFfmpeg(upright, {"-i", wide, "-c", "copy", "-metadata:s:v:0", "rotate=90"}));

    // EXIF orientation 6 means a quarter turn, so 4000×3000 is shown as 3000×4000. Sides that
    // differ by little count as square: 1019 to 1000 still does, and 1021 to 1000 does not. Files
    // without a readable picture have neither a resolution nor an orientation.
    const struct {
        QUrl url;
        std::optional<QString> resolution;
        std::optional<QString> orientation;
    } table[] = {
        {file("turned.jpg", test::jpegWithExif(4000, 3000, Qt::gray, 6, std::nullopt)), "3000×4000", "Portrait"},
        {file("level.jpg", test::jpegWithExif(4000, 3000, Qt::gray, 1, std::nullopt)), "4000×3000", "Landscape"},
        {file("nearly-square.png", test::solidPicture(1000, 1019, Qt::gray, "png")), "1000×1019", "Square"},
        {file("just-portrait.png", test::solidPicture(1000, 1021, Qt::gray, "png")), "1000×1021", "Portrait"},
        {file("banner.webp", test::solidPicture(600, 200, Qt::gray, "webp")), "600×200", "Landscape"},
        {fileURL(wide), "1920×1080", "Landscape"},
        {fileURL(upright), "1080×1920", "Portrait"},
        {file("broken.png", "not a picture"), std::nullopt, std::nullopt},
        {file("notes.txt", "words"), std::nullopt, std::nullopt},
        {fileURL(temp / "gone.jpg"), std::nullopt, std::nullopt},
    };
    for (const auto& row : table) {
        EXPECT_EQ(name(row.url, Grouping::resolution), row.resolution) << row.url.toString().toStdString();
        EXPECT_EQ(name(row.url, Grouping::orientation), row.orientation) << row.url.toString().toStdString();
    }

    // HEIC sizes come from libheif, already upright, where this machine can
    // write one.
    if (const auto heic = HeifImages::encode(QImage(300, 200, QImage::Format_RGB32), HeifImages::Codec::hevc, 50)) {
        const QUrl url = file("phone.heic", *heic);
        EXPECT_EQ(name(url, Grouping::resolution), QString("300×200"));
        EXPECT_EQ(name(url, Grouping::orientation), QString("Landscape"));
    } else {
        // A printed note is used instead of GTEST_SKIP, which would return from the test and leave
        // out the cloud checks below.
        std::cout << "[ SKIPPED  ] this libheif writes no HEIC; HEIC sizes are not tried\n";
    }

    // Both files gave a size above when they counted as local, so the missing sizes below come
    // from the cloud-only set and not from the files.
    const test::CloudOnly cloud({table[0].url, fileURL(upright)});
    EXPECT_EQ(pixelSize(table[0].url, cloud), std::nullopt);
    EXPECT_EQ(pixelSize(fileURL(upright), cloud), std::nullopt);
}

TEST_F(GroupKeysTest, ContentAndDocumentTypeAreNamedElsewhere)
{
    // A readable photo with a date and a size is used, so the missing names cannot be blamed on
    // the file.
    const QUrl photo = file("holiday.jpg", test::jpegWithExif(64, 48, Qt::red, 1, "2019:07:14 18:30:00"));
    EXPECT_EQ(name(photo, Grouping::content), std::nullopt);
    EXPECT_EQ(name(photo, Grouping::documentType), std::nullopt);
}

TEST_F(GroupKeysTest, EveryGroupingHasItsWord)
{
    // The words stand in the order of Grouping::allCases. A new or moved case must be given its
    // place here too, or the comparison fails.
    const QStringList words{"extension", "type", "year", "month", "date", "resolution", "orientation",
                            "file size", "document type", "content"};
    QStringList titles;
    for (Grouping grouping : Grouping::allCases)
        titles.append(groupingTitle(grouping));
    EXPECT_EQ(titles, words);
}

} // namespace
} // namespace tarnwick::Agent
