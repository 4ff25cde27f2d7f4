/*
 * Checks which picture a search result ends up showing: the video frame at the matched second, the
 * file's thumbnail or its icon. The fixture hands a ResultThumb services whose frame reader counts
 * its calls, so a test can tell a frame that was never tried from one that failed. A loading test
 * builds a thumb, waits until it has an image, then looks at pixels, showsFrame and the counter.
 * Two tests swap in a reader that returns drawn images, to control timing and colour exactly.
 */
#include "ui/visualsearch/ResultThumb.h"

#include "core/artwork/IconCache.h"
#include "core/files/FileItem.h"
#include "core/files/ThumbnailCache.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Thumbs over real files with their own thumbnail cache; the frame reader
// is the real one, counted.
class ResultThumbTest : public test::TempHomeTest {
protected:
    // Without an argument the placeholders stay null. The result points into the fixture, through
    // the cache address and the captured this, so it must not be used after the test ends.
    ResultThumb::Services services(std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders = {})
    {
        ResultThumb::Services made;
        made.placeholders = std::move(placeholders);
        made.thumbnails = &cache;
        made.frames = [this](const QUrl& file, double seconds) {
            // Atomic because a frame may be read on another thread than the one that checks the
            // count.
            ++frameReads;
            return ResultThumb::videoFrame(file, seconds);
        };
        return made;
    }

    QUrl picture(const QString& name, QColor colour)
    {
        const QString path = temp.file(name, test::solidPicture(120, 80, colour, "png"));
        return fileURL(path);
    }

    // Red for its first second, blue for the next.
    QUrl redThenBlue(const QString& name)
    {
        const QString path = temp / name;
        // Ten frames at 5 per second: 0.4 s falls in the red half, 1.6 s in the blue one. A failed
        // encode is reported with EXPECT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(test::makeWithFfmpeg(
            path, {u"-f"_s, u"lavfi"_s, u"-i"_s,
                   u"color=c=red:s=64x48:r=5:d=1[a];color=c=blue:s=64x48:r=5:d=1[b];[a][b]concat=n=2:v=1[out0]"_s,
                   u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s}));
        return fileURL(path);
    }

    static bool loaded(const ResultThumb& thumb)
    {
        // Any image counts, be it frame, thumbnail or icon. Once a thumb has a picture, this no
        // longer tells whether a newer load is done.
        return test::spinUntil([&] { return !thumb.image().isNull(); });
    }

    static QColor middle(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

    static QImage iconOf(const QUrl& url)
    {
        return IconCache::shared().icon(FileItem(url), false, ResultThumb::kThumbnailSize).pixmap(220, 220).toImage();
    }

    ThumbnailCache cache{ThumbnailGenerator::system()};
    std::atomic<int> frameReads = 0;
};

// A whole second keeps its decimal, so 3.0 ends in 3.0 and not 3, and a missing time is written as
// -1.0.
TEST_F(ResultThumbTest, TheLoadKeyIsThePathAndTheTimeInItsDecimalForm)
{
    const QUrl url = QUrl::fromLocalFile(u"/v/clip.mp4"_s);
    EXPECT_EQ(ResultThumb::loadKey(url, 12.5), u"/v/clip.mp4|12.5"_s);
    EXPECT_EQ(ResultThumb::loadKey(url, 3.0), u"/v/clip.mp4|3.0"_s);
    EXPECT_EQ(ResultThumb::loadKey(url, 0.1), u"/v/clip.mp4|0.1"_s);
    EXPECT_EQ(ResultThumb::loadKey(url, std::nullopt), u"/v/clip.mp4|-1.0"_s);
}

TEST_F(ResultThumbTest, APictureIsNeverOpenedAsMediaAndShowsItsThumbnail)
{
    ResultThumb thumb(picture(u"green.png"_s, Qt::green), std::nullopt, services());
    ASSERT_TRUE(loaded(thumb));
    EXPECT_EQ(frameReads, 0);
    EXPECT_FALSE(thumb.showsFrame());
    EXPECT_EQ(middle(thumb.image()), QColor(Qt::green));
}

TEST_F(ResultThumbTest, AVideoMatchedAsAWholeShowsItsThumbnailNotAFrame)
{
    const QUrl clip = redThenBlue(u"whole.mp4"_s);
    ResultThumb thumb(clip, std::nullopt, services());
    ASSERT_TRUE(loaded(thumb));
    EXPECT_EQ(frameReads, 0);
    EXPECT_FALSE(thumb.showsFrame());
}

TEST_F(ResultThumbTest, TwoTimesOfOneVideoGiveTwoFramesFittedInTheFrameSide)
{
    const QUrl clip = redThenBlue(u"two.mp4"_s);
    ResultThumb early(clip, 0.4, services());
    ResultThumb late(clip, 1.6, services());
    ASSERT_TRUE(loaded(early));
    ASSERT_TRUE(loaded(late));
    EXPECT_TRUE(early.showsFrame());
    EXPECT_TRUE(late.showsFrame());
    EXPECT_NE(early.key(), late.key());
    const QColor red = middle(early.image());
    const QColor blue = middle(late.image());
    // H.264 in yuv420p does not give back exact red and blue, so the channels are held to wide
    // limits.
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.blue(), 60);
    EXPECT_GT(blue.blue(), 200);
    EXPECT_LT(blue.red(), 60);
    EXPECT_LE(std::max(early.image().width(), early.image().height()), ResultThumb::kFrameSide);
}

TEST_F(ResultThumbTest, ADatalessVideoIsNeverReadAndShowsItsThumbnailOrIcon)
{
    const QUrl clip = redThenBlue(u"cloud.mp4"_s);
    // The time 0.4 would ask for a frame of a local file; here the clip is listed as cloud-only,
    // which has to win.
    ResultThumb thumb(clip, 0.4, services(std::make_shared<test::CloudOnly>(QSet<QUrl>{clip})));
    ASSERT_TRUE(loaded(thumb));
    EXPECT_EQ(frameReads, 0) << "reading a frame would download the file";
    EXPECT_FALSE(thumb.showsFrame());
}

TEST_F(ResultThumbTest, AnUndecodableOrMissingFileEndsWithItsIcon)
{
    const QUrl broken = fileURL(temp.file(u"broken.mp4"_s, QByteArray(4096, 'x')));
    const QUrl gone = fileURL(temp / u"gone.mp4"_s);
    for (const QUrl& url : {broken, gone}) {
        ResultThumb thumb(url, 2.0, services());
        ASSERT_TRUE(loaded(thumb)) << url.toString().toStdString();
        EXPECT_FALSE(thumb.showsFrame());
        EXPECT_EQ(thumb.image(), iconOf(url)) << url.toString().toStdString();
    }
    EXPECT_EQ(frameReads, 2) << "each tried its frame first";
}

TEST_F(ResultThumbTest, ANewKeyKeepsTheOldPictureAndDropsTheAnswerOfTheOldLoad)
{
    std::promise<void> release;
    // A shared future can be copied along with the lambda that captures it; a plain std::future
    // can only be moved.
    std::shared_future<void> released = release.get_future().share();
    ResultThumb::Services held = services();
    held.frames = [released](const QUrl&, double seconds) {
        QImage frame(40, 30, QImage::Format_RGB32);
        if (seconds < 5) {
            // The first load's frame comes only after the key changed.
            released.wait();
            frame.fill(Qt::red);
        } else {
            frame.fill(Qt::blue);
        }
        return frame;
    };
    const QUrl clip = QUrl::fromLocalFile(temp / u"any.mp4"_s);
    ResultThumb thumb(clip, 1.0, held);
    QSignalSpy changes(&thumb, &ResultThumb::changed);
    // 9.0 takes the branch that does not wait, so this load can finish while a load for 1.0 is
    // still held.
    thumb.setSource(clip, 9.0);
    ASSERT_TRUE(loaded(thumb));
    EXPECT_EQ(middle(thumb.image()), QColor(Qt::blue));
    release.set_value();
    // A dropped answer gives no signal to wait for, so the event loop simply runs long enough for
    // a wrong one to show.
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_EQ(middle(thumb.image()), QColor(Qt::blue)) << "the late frame of the old key is dropped";
    EXPECT_EQ(changes.size(), 1);

    thumb.setSource(clip, 1.0);
    thumb.setSource(clip, 1.0);
    // The blue picture stays up during the new load, so loaded would be true at once; only the
    // colour tells that the frame for 1.0 has come. The promise is already fulfilled, so that read
    // no longer blocks.
    ASSERT_TRUE(test::spinUntil([&] { return middle(thumb.image()) == QColor(Qt::red); }));
    EXPECT_EQ(changes.size(), 2) << "the same key twice loads once";
}

TEST_F(ResultThumbTest, TheFilledPictureCoversTheAskedSizeAndCutsTheOverflowEvenly)
{
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    for (int y = 0; y < 100; ++y) {
        for (int x = 50; x < 150; ++x)
            wide.setPixelColor(x, y, Qt::blue);
    }
    ResultThumb::Services given = services();
    given.frames = [wide](const QUrl&, double) { return wide; };
    ResultThumb thumb(QUrl::fromLocalFile(temp / u"w.mp4"_s), 1.0, given);
    ASSERT_TRUE(loaded(thumb));
    // Covering 50x50 scales 200x100 by half to 100x50 and cuts 25 columns from each side. What
    // remains is source columns 50 to 149, exactly the blue band, so an uneven cut would bring red
    // into one edge. The checks sit one pixel inside the edges, where scaling is less likely to
    // blend the colours.
    const QImage square = thumb.filled(QSize(50, 50));
    ASSERT_EQ(square.size(), QSize(50, 50));
    EXPECT_EQ(square.pixelColor(1, 25), QColor(Qt::blue)) << "the middle of a wide picture is kept";
    EXPECT_EQ(square.pixelColor(48, 25), QColor(Qt::blue));
}

} // namespace
} // namespace tarnwick
