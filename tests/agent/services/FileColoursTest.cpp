/*
 * These tests check how a picture or video file is reduced to named colour swatches, the largest
 * share first. fileSwatches may take colours stored in a VisualIndex while the file's time still
 * matches; otherwise it reads the file itself, a video through a single frame. A file that is only
 * in the cloud is not read, and neither that nor an unreadable file gives swatches. The tests
 * build real files in a temporary folder and mostly compare the first swatch's name.
 */
#include "agent/services/FileColours.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

class FileColoursTest : public test::TempFolderTest {
protected:
    QUrl file(const QString& name, const QByteArray& content) { return fileURL(temp.file(name, content)); }

    // The name of the main colour, or "<none>" when the file gives nothing.
    std::string mainColour(const QUrl& url, const CloudSync::CloudPlaceholders& placeholders)
    {
        const auto swatches = fileSwatches(url, placeholders);
        if (!swatches)
            return "<none>";
        return swatches->isEmpty() ? "<empty>" : swatches->first().name.toStdString();
    }

    // Built with no URLs, so no file counts as a placeholder and each is read from disk.
    const test::CloudOnly local;
};

TEST_F(FileColoursTest, PicturesAreNamedByTheirMainColour)
{
    // The rows also cover an upper-case extension, pictures of several megapixels and a JPEG with
    // an EXIF orientation, none of which may change the colour found.
    const struct {
        const char* name;
        QByteArray content;
        const char* colour;
    } table[] = {
        {"red.png", test::solidPicture(40, 30, QColor(255, 0, 0), "png"), "red"},
        {"sky.JPG", test::solidPicture(3000, 2000, QColor(30, 80, 220), "jpeg"), "blue"},
        {"leaf.tiff", test::solidPicture(300, 500, QColor(20, 160, 40), "tiff"), "green"},
        {"turned.jpg", test::jpegWithExif(4000, 3000, QColor(250, 220, 0), 6, std::nullopt), "yellow"},
        {"snow.bmp", test::solidPicture(64, 64, QColor(255, 255, 255), "bmp"), "white"},
    };
    for (const auto& row : table)
        EXPECT_EQ(mainColour(file(row.name, row.content), local), row.colour) << row.name;

    // Three quarters orange, a quarter black: both, the larger first.
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(QColor(255, 128, 0));
    // Rows 0 to 24 of 100 turn black, which leaves orange a share of 0.75.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 100; ++x)
            image.setPixelColor(x, y, Qt::black);
    const QString path = temp / "sunset.png";
    ASSERT_TRUE(image.save(path));
    const auto swatches = fileSwatches(fileURL(path), local);
    ASSERT_TRUE(swatches);
    ASSERT_EQ(swatches->size(), 2);
    EXPECT_EQ((*swatches)[0].name, "orange");
    EXPECT_NEAR((*swatches)[0].share, 0.75, 0.02);
    EXPECT_EQ((*swatches)[1].name, "black");
}

TEST_F(FileColoursTest, VideosAreNamedByTheFrameAtHalfTheirDuration)
{
    // A second of red, then two of blue: the middle frame is blue, the
    // first one red.
    const QString clip = temp / "clip.mp4";
    // The joined clip lasts three seconds, so its half is at 1.5 seconds, half a second into the
    // blue part. Measuring the first frame would answer red.
    ASSERT_TRUE(test::makeWithFfmpeg(clip, {"-f", "lavfi", "-i", "color=c=red:s=64x36:d=1", "-f", "lavfi", "-i",
                                       "color=c=blue:s=64x36:d=2", "-filter_complex", "concat=n=2", "-pix_fmt",
                                       "yuv420p"}));
    EXPECT_EQ(mainColour(fileURL(clip), local), "blue");

    // Without a duration the first frame is measured.
    const QString still = temp / "still.mts";
    ASSERT_TRUE(test::makeWithFfmpeg(still, {"-f", "lavfi", "-i", "color=c=0x10A020:s=64x36", "-frames:v", "1",
                                        "-pix_fmt", "yuv420p", "-f", "mpegts"}));
    EXPECT_EQ(mainColour(fileURL(still), local), "green");

    const QString pattern = temp / "pattern.mov";
    ASSERT_TRUE(test::makeWithFfmpeg(pattern, {"-f", "lavfi", "-i", "testsrc=size=64x36:duration=1", "-pix_fmt",
                                          "yuv420p"}));
    // The test pattern shows many colours at once, so a frame reduced to one or two names would
    // fail here.
    const auto swatches = fileSwatches(fileURL(pattern), local);
    ASSERT_TRUE(swatches);
    EXPECT_GE(swatches->size(), 3);
}

TEST_F(FileColoursTest, UnreadableAndCloudOnlyFilesGiveNothing)
{
    const QUrl red = file("red.png", test::solidPicture(40, 30, QColor(255, 0, 0), "png"));
    const QUrl redClip = fileURL(temp / "red.mp4");
    ASSERT_TRUE(test::makeWithFfmpeg(localPath(redClip), {"-f", "lavfi", "-i", "color=c=red:s=64x36:d=1", "-pix_fmt",
                                                     "yuv420p"}));
    const test::CloudOnly cloud({red, redClip});
    EXPECT_EQ(mainColour(red, cloud), "<none>");
    EXPECT_EQ(mainColour(redClip, cloud), "<none>");
    EXPECT_EQ(mainColour(red, local), "red");

    // Damaged content, a type that is neither picture nor video, a missing file and an EPS with no
    // drawing all end in no answer rather than an empty list.
    for (const QUrl& url : {file("broken.jpg", "not a picture"), file("broken.mp4", "not a video"),
                            file("notes.txt", "plain words"), fileURL(temp / "gone.png"),
                            file("vector.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n")})
        EXPECT_EQ(mainColour(url, local), "<none>") << url.toString().toStdString();
}

TEST_F(FileColoursTest, NamesThatAreNotUtf8AreRead)
{
    test::ByteFiles files(temp.folder("bytes"));
    // A lone byte E9 is not valid UTF-8, so the name would not survive an ordinary conversion to
    // text and back. The file is therefore written and looked up by its bytes.
    files.write("rouge\xe9.png", test::solidPicture(20, 20, QColor(255, 0, 0), "png"));
    EXPECT_EQ(mainColour(files.at("rouge\xe9.png"), local), "red");
}

TEST_F(FileColoursTest, TheIndexsColoursServeWhileTheFileIsUnchanged)
{
    VisualIndex index(temp / "visual-index.sqlite");
    const QUrl red = file("red.png", test::solidPicture(40, 30, QColor(255, 0, 0), "png"));
    // The file's time is divided by 1e9 to bring nanoseconds to the seconds that the asset's mtime
    // is stored in.
    const double mtime = double(targetStatus(nativePath(red))->modified.value()) / 1e9;
    const auto stored = [&](double time, QList<VisualAsset::Swatch> colours) {
        VisualAsset asset;
        asset.path = localPath(red);
        asset.mtime = time;
        asset.colors = std::move(colours);
        index.store(asset);
    };
    // The picture is red but the stored colour is purple, so the answer tells whether the index or
    // the file was used.
    const QList<VisualAsset::Swatch> purple{{"#800080", 1.0, "purple"}};
    // The stored time may differ by less than one second either way. At exactly 1.0 the entry is
    // stale and the file is measured.
    const struct {
        double offset;
        QList<VisualAsset::Swatch> colours;
        const char* colour;
    } table[] = {
        {0, purple, "purple"},
        {0.99, purple, "purple"},
        {-0.99, purple, "purple"},
        {1.0, purple, "red"}, // changed since it was indexed: measured again
        {0, {}, "red"},       // nothing stored to reuse
    };
    for (const auto& row : table) {
        stored(mtime + row.offset, row.colours);
        const auto swatches = fileSwatches(red, local, &index);
        ASSERT_TRUE(swatches && !swatches->isEmpty()) << row.offset;
        EXPECT_EQ(swatches->first().name, row.colour) << row.offset;
    }
    EXPECT_EQ(fileSwatches(file("other.png", test::solidPicture(8, 8, QColor(0, 0, 255), "png")), local, &index)
                  ->first()
                  .name,
              "blue")
        << "a file the index does not know";

    // Stored colours need no download: the placeholder's are reused.
    stored(mtime, purple);
    EXPECT_EQ(fileSwatches(red, test::CloudOnly({red}), &index), purple);
    // Without the index the same placeholder gives nothing, so the purple above can only have come
    // from the stored colours.
    EXPECT_EQ(fileSwatches(red, test::CloudOnly({red})), std::nullopt);
}

} // namespace
} // namespace tarnwick::Agent
