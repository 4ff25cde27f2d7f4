/*
 * Runs real GIF exports on clips made on the spot and reads the results back with Qt's GIF reader.
 * The fixture's run() turns a thrown ConvertError into a returned reason, so success and failure
 * are compared in the same way. On success it leaves the result's address in written, which the
 * tests open through localPath() and readGif(). Exports go to the folder "out" while the source
 * clips lie outside it, so outEntries() shows what an export left there, finished or not.
 */
#include "media/convert/GifExport.h"

#include "media/convert/ConvertError.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <numeric>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

using Reason = ConvertError::Reason;

// What a GIF reader makes of a file.
struct ReadGif {
    QSize size;
    int loops = 0;  // Qt's reader: -1 for ever
    QList<int> delays;  // milliseconds, one per frame
};

// Reads frames until the reader gives a null image. That happens at the end and also at a frame
// that cannot be decoded, so a broken GIF shows up as too few delays rather than as an error.
ReadGif readGif(const QString& path)
{
    QImageReader reader(path, "gif");
    ReadGif read;
    read.size = reader.size();
    read.loops = reader.loopCount();
    while (true) {
        const QImage frame = reader.read();
        if (frame.isNull())
            break;
        // Asked after read(), the reader tells the delay that belongs to the frame just read.
        read.delays.append(reader.nextImageDelay());
    }
    return read;
}

class GifExportTest : public test::TempFolderTest {
protected:
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. The path comes
    // back even when making the clip failed, and the test then goes on with a file that may not
    // exist.
    QString clip(const QString& name, const test::Clip& made = {})
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeClip(path, made));
        return path;
    }

    // Exports `source` into "out/clip.gif"; the error's reason, none when it
    // worked.
    std::optional<Reason> run(const QString& source, const GIFOptions& options,
                              const std::function<bool()>& isCancelled = [] { return false; },
                              QString* message = nullptr)
    {
        try {
            // Assigned only when exportGIF returns. After a failure written still holds what it
            // held before, so check run()'s result before using it.
            written = exportGIF(fileURL(source), fileURL(out() + u"/clip.gif"_s), options, {}, isCancelled);
            return std::nullopt;
        } catch (const ConvertError& failure) {
            if (message)
                *message = failure.message();
            return failure.reason();
        }
    }

    QString out() { return temp.folder(u"out"_s); }
    // Hidden entries are listed too, so a work folder or partial file with a leading dot counts as
    // left behind.
    QStringList outEntries() { return QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    QUrl written;
};

TEST_F(GifExportTest, TenSecondsAtTwelveFramesLoopForEverWithDelaysThatAddUpToTheClip)
{
    const QString source = clip(u"clip.mp4"_s, {.size = {320, 180}, .seconds = 10, .sound = true});
    ASSERT_EQ(run(source, {12, 0.5}), std::nullopt);
    EXPECT_EQ(written, fileURL(out() + u"/clip.gif"_s));
    const ReadGif gif = readGif(localPath(written));
    EXPECT_EQ(gif.size, QSize(160, 90));
    EXPECT_EQ(gif.loops, -1);
    ASSERT_EQ(gif.delays.size(), 120);
    // Each delay is the gap between frame ends rounded to hundredths of a second. At 12 fps the
    // ends 8.33, 16.67, 25, 33.33, 41.67 and 50 become 8, 17, 25, 33, 42 and 50, which gives 8, 9,
    // 8, 8, 9, 8 hundredths, or 80, 90, 80 ms and so on.
    EXPECT_EQ(gif.delays.mid(0, 6), (QList<int>{80, 90, 80, 80, 90, 80}));
    EXPECT_EQ(std::accumulate(gif.delays.begin(), gif.delays.end(), 0), 10'000);
    EXPECT_EQ(outEntries(), QStringList{u"clip.gif"_s});
}

TEST_F(GifExportTest, AHalfSecondClipAtOneFrameASecondGivesOneFrame)
{
    // Half a second at one frame a second is half a frame by arithmetic, yet the GIF must still
    // hold one.
    const QString source = clip(u"short.mp4"_s, {.seconds = 0.5});
    ASSERT_EQ(run(source, {1, 1}), std::nullopt);
    EXPECT_EQ(readGif(localPath(written)).delays.size(), 1);
}

TEST_F(GifExportTest, AQuarterTurnedClipComesOutUpright)
{
    const QString stored = clip(u"stored.mp4"_s, {.size = {320, 180}, .seconds = 0.5});
    const QString turned = temp / u"turned.mp4"_s;
    // Copies the stream without encoding it again and only adds the rotation. The stored picture
    // stays 320 × 180, so the 180 × 320 below can come only from the export applying the turn.
    ASSERT_TRUE(test::makeWithFfmpeg(turned, {u"-i"_s, stored, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                                              u"rotate=90"_s}));
    ASSERT_EQ(run(turned, {10, 1}), std::nullopt);
    EXPECT_EQ(readGif(localPath(written)).size, QSize(180, 320));
}

TEST_F(GifExportTest, AFileAtTheNameIsNeverReplaced)
{
    const QString source = clip(u"clip.mp4"_s, {.seconds = 0.5});
    temp.file(u"out/clip.gif"_s, "earlier");
    // A taken name is no failure: the export succeeds under another name, and written tells which
    // one.
    ASSERT_EQ(run(source, {10, 0.5}), std::nullopt);
    EXPECT_EQ(written, fileURL(out() + u"/clip (copy).gif"_s));
    QFile earlier(out() + u"/clip.gif"_s);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
}

TEST_F(GifExportTest, FailuresLeaveNothingBehind)
{
    const QString source = clip(u"clip.mp4"_s, {.seconds = 0.5});
    const QString sound = temp / u"sound.m4a"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(sound, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=duration=1"_s, u"-c:a"_s,
                                             u"aac"_s}));
    // Decodes nothing: the picture's bytes are gone, its index is left.
    const QString damaged = clip(u"damaged.mp4"_s, {.seconds = 2, .extra = {u"-movflags"_s, u"+faststart"_s}});
    {
        // With faststart the index lies ahead of "mdat", so zeroing from 20 bytes past that word
        // to the end spares it. The length stays the same, so the file still opens as a video and
        // fails only when frames are decoded.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype media = bytes.indexOf("mdat");
        ASSERT_GT(media, 0);
        bytes.replace(media + 20, bytes.size() - media - 20, QByteArray(bytes.size() - media - 20, '\0'));
        file.seek(0);
        file.write(bytes);
    }
    QString message;
    // A frame rate of 0 allows no plan, so the source itself is not at fault and the reason is
    // unsupported.
    EXPECT_EQ(run(source, {0, 0.5}), Reason::unsupported);
    EXPECT_EQ(run(sound, {12, 0.5}), Reason::unreadable);
    EXPECT_EQ(run(temp / u"gone.mp4"_s, {12, 0.5}), Reason::unreadable);
    EXPECT_EQ(run(damaged, {12, 0.5}, [] { return false; }, &message), Reason::failed);
    EXPECT_EQ(message, u"damaged.mp4: no frames could be read"_s);
    // Cancelled at the very first question.
    EXPECT_EQ(run(source, {12, 0.5}, [] { return true; }), Reason::cancelled);
    // Checked once for the five failures above, since they share the same output folder.
    EXPECT_TRUE(outEntries().isEmpty()) << outEntries().join(u", "_s).toStdString();
}

TEST_F(GifExportTest, AGifWithoutFramesNeverStandsUnderItsName)
{
    const QString source = clip(u"clip.mp4"_s, {.seconds = 0.5});
    // A program that ends well having written no GIF at all.
    const QString fake = temp.file(u"bin/ffmpeg"_s, "#!/bin/sh\n"
                                                    "for last; do :; done\n"
                                                    "printf 'not a picture' > \"${last#file:}\"\n");
    // The script's empty loop leaves the last argument in $last, and ${last#file:} drops a leading
    // "file:" to get a plain path. It writes text there and ends with status 0, so the exit code
    // alone would pass for success. Without the execute bit it could not be run.
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AudioTools tools;
    tools.ffmpeg = toolURL(u"ffmpeg"_s, {temp / u"bin"_s});
    // Every name that comes into the folder, in the order the kernel saw.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch has to stand before the export starts, or early arrivals are missed. IN_MOVED_TO
    // is needed beside IN_CREATE because a file renamed into place is not reported as created.
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, nativePath(out()).constData(), IN_CREATE | IN_MOVED_TO), 0);
    try {
        // Called directly because run() has no way to pass other tools.
        exportGIF(fileURL(source), fileURL(out() + u"/clip.gif"_s), {12, 0.5}, {}, [] { return false; }, tools);
        ADD_FAILURE() << "a GIF without frames was made";
    } catch (const ConvertError& failure) {
        EXPECT_EQ(failure.message(), u"clip.mp4: no frames could be read"_s);
    }
    QStringList arrived;
    alignas(inotify_event) char buffer[16384];
    // The descriptor is non-blocking, so read() gives -1 once the queue is drained and the loop
    // ends instead of waiting for more events.
    for (ssize_t length; (length = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0)
                arrived.append(QString::fromUtf8(event->name));
            // Records vary in length: a fixed header, then len bytes of name with its padding.
            // Stepping by the header alone would land inside the name.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    // Had the watch seen nothing, the next check would pass without proving anything.
    EXPECT_FALSE(arrived.isEmpty()) << "the private work folder is seen coming";
    EXPECT_FALSE(arrived.contains(u"clip.gif"_s)) << arrived.join(u", "_s).toStdString();
    EXPECT_TRUE(outEntries().isEmpty()) << outEntries().join(u", "_s).toStdString();
}

TEST_F(GifExportTest, CancellingWhileFfmpegRunsLeavesNothingBehind)
{
    const QString source = clip(u"long.mp4"_s, {.size = {1280, 720}, .seconds = 20});
    // Questions one to three are answered with no and the fourth with yes. The clip is large and
    // long so that ffmpeg is still at work by then, and the counter is atomic so that it holds
    // whichever thread asks.
    std::atomic_int asked = 0;
    // The first question comes before ffmpeg starts; a later one while it runs.
    EXPECT_EQ(run(source, {24, 1}, [&asked] { return ++asked > 3; }), Reason::cancelled);
    EXPECT_TRUE(outEntries().isEmpty()) << outEntries().join(u", "_s).toStdString();
}

TEST_F(GifExportTest, TheEstimateEncodesThreeSamplesForThePlannedFrames)
{
    const QString source = clip(u"clip.mp4"_s, {.size = {320, 180}, .seconds = 10});
    const std::optional<qint64> estimate = estimateGIFSize(fileURL(source), {10, 0.5});
    ASSERT_TRUE(estimate);
    ASSERT_EQ(run(source, {10, 0.5}), std::nullopt);
    const qint64 made = QFile(localPath(written)).size();
    // Three frames stand for a hundred: the same order of size, no more.
    EXPECT_GT(*estimate, made / 3);
    EXPECT_LT(*estimate, made * 3);

    // Where exportGIF throws, the estimate gives no value, for a plan that cannot be made as for a
    // file that is gone.
    EXPECT_EQ(estimateGIFSize(fileURL(source), {0, 0.5}), std::nullopt);
    EXPECT_EQ(estimateGIFSize(fileURL(temp / u"gone.mp4"_s), {10, 0.5}), std::nullopt);
}

} // namespace
} // namespace tarnwick::MediaConvert
