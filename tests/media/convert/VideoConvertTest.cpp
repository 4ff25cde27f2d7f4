/*
 * Runs convertVideo end to end on small clips generated into a temporary folder and looks at what
 * lands on disk or at the ConvertError thrown. Tests go through run(), which turns the exception
 * into an optional and leaves the result's address in `made`, so a result has to be asserted
 * before `made` is read. Refusals and cancellations are paired with a listing of the output
 * folder, because a failed conversion must leave nothing behind. Picture sizes are read back with
 * two independent probes, so that rotation kept as metadata can be told from rotated pixels.
 */
#include "media/convert/VideoConvert.h"

#include "core/jobs/CancelFlag.h"

#include "media/convert/ConvertError.h"
#include "media/convert/MediaProbe.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

using Reason = ConvertError::Reason;
using Type = MediaProbe::Stream::Type;

// Goes along with every conversion here, whatever its target, because convertVideo takes the GIF
// options as a plain parameter.
const GIFOptions kGif{10, 0.5};

class VideoConvertTest : public test::TempFolderTest {
protected:
    // A clip that can't be made is only a non-fatal failure and its path is returned all the same,
    // so the conversion that follows will probably fail too; look at the first failure in the log.
    QString clip(const QString& name, const test::Clip& made = {})
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeClip(path, made));
        return path;
    }

    QString out() { return temp.folder(u"out"_s); }

    // Hidden entries are listed as well, so a leftover under a dot name would be noticed, and "."
    // and ".." are left out, so an empty folder gives an empty list.
    QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The error of a conversion into `folder`, none when it worked (`made`
    // is then what it wrote).
    std::optional<ConvertError> run(const QString& source, VideoFormat format, VideoSize size = VideoSize::source,
                                    std::optional<QString> folder = std::nullopt,
                                    const std::function<bool()>& isCancelled = [] { return false; })
    {
        // Only ConvertError becomes a return value; any other exception passes through and fails
        // the test by itself. A null `folder` reaches convertVideo as no folder at all, which
        // places the output beside the source.
        try {
            made = convertVideo(fileURL(source), format, size, kGif,
                                folder ? std::optional(fileURL(*folder)) : std::nullopt, {}, isCancelled);
            return std::nullopt;
        } catch (const ConvertError& failure) {
            return failure;
        }
    }

    // The stored (coded) picture size of the made file's first picture track
    // and its displayed one.
    static std::pair<QSize, QSize> pictureOf(const QUrl& file)
    {
        QProcess probe;
        // ffprobe reports width and height as coded, before any rotation is applied; `csv=p=0`
        // drops the section name, which leaves just "1920,1080" to split.
        probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-select_streams"_s, u"v:0"_s, u"-show_entries"_s,
                                   u"stream=width,height"_s, u"-of"_s, u"csv=p=0"_s, localPath(file)});
        probe.waitForFinished(30'000);
        const QList<QByteArray> sides = probe.readAllStandardOutput().trimmed().split(',');
        // Output that isn't exactly two fields gives an invalid QSize, which equals none of the
        // expected sizes, so a failed probe shows up as a mismatch and not as a crash.
        const QSize stored = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
        const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(file));
        const MediaProbe::Stream* video = media ? media->first(Type::video) : nullptr;
        return {stored, video ? video->size : QSize()};
    }

    // Written only when convertVideo returns, so after a failure it still holds the address from
    // the last success.
    QUrl made;
};

TEST_F(VideoConvertTest, TheSourceIsCheckedBeforeAnythingElse)
{
    // 2048 bytes of 'x' are no movie in any container. The three files differ only in their
    // extension, so the extension decides which error comes out, and the upper-case MKV shows that
    // its case doesn't matter.
    temp.file(u"clip.MKV"_s, QByteArray(2048, 'x'));
    temp.file(u"clip.avi"_s, QByteArray(2048, 'x'));
    temp.file(u"clip.mov"_s, QByteArray(2048, 'x'));
    // An empty message means that only the reason is compared.
    struct Case {
        QString name;
        Reason reason;
        QString message;
    };
    const Case cases[] = {
        {u"gone.mov"_s, Reason::missing, u"gone.mov isn’t there any more — it was moved, renamed or deleted."_s},
        {u"clip.MKV"_s, Reason::foreignContainer, {}},
        {u"clip.avi"_s, Reason::failed,
         u"clip.avi: Tarnwick reads only some AVI files, and not this one — its video codec isn’t supported. "
         "Re-save it as MP4 in HandBrake or VLC first."_s},
        {u"clip.mov"_s, Reason::unreadable, {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name.toStdString());
        // A sound target would fail for the missing sound, were the source looked at later.
        const std::optional<ConvertError> failure = run(temp / item.name, VideoFormat::wav);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reason(), item.reason);
        if (!item.message.isEmpty()) {
            EXPECT_EQ(failure->message(), item.message);
        }
        // The spaces matter: the file name "clip.MKV" has a dot before the letters, so only the
        // container named in the sentence itself can match.
        if (item.reason == Reason::foreignContainer) {
            EXPECT_TRUE(failure->message().contains(u" MKV "_s)) << failure->message().toStdString();
        }
    }
}

TEST_F(VideoConvertTest, ASilentClipHasNoSoundToSaveButConvertsAsAMovie)
{
    // The clip is made without sound, so the audio targets have nothing to work on while the movie
    // target still has a picture.
    const QString silent = clip(u"silent.mp4"_s, {.seconds = 0.2});
    for (const VideoFormat::Value format : {VideoFormat::wav, VideoFormat::aiff, VideoFormat::mp3,
                                            VideoFormat::audioOnly}) {
        SCOPED_TRACE(VideoFormat(format).rawValue().toStdString());
        const std::optional<ConvertError> failure = run(silent, format, VideoSize::source, out());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message(), u"silent.mp4: it has no sound track — there is nothing to save as audio."_s);
    }
    // Has to come before the successful conversion below, which puts a file into the same folder.
    EXPECT_TRUE(entries(out()).isEmpty());
    ASSERT_FALSE(run(silent, VideoFormat::mp4H264, VideoSize::source, out()));
    // The source lies in another folder, so its name is free here and no "(copy)" is added.
    EXPECT_EQ(made, fileURL(out() + u"/silent.mp4"_s));
    EXPECT_TRUE(MediaProbe::probe(nativePath(made))->hasVideo());
}

TEST_F(VideoConvertTest, AProtectedMovieIsRefusedForEveryMovieTarget)
{
    // ffmpeg encrypts the tracks while it writes the file, which gives a real protected MP4
    // without a stored sample. Sound is included because audioOnly is also of the Movie kind, and
    // a silent clip could be refused for its missing sound instead.
    const QString locked = clip(u"locked.mp4"_s,
                                {.seconds = 0.2, .sound = true,
                                 .extra = {u"-encryption_scheme"_s, u"cenc-aes-ctr"_s, u"-encryption_key"_s,
                                           u"76a6c65c5ea762046bd749a2e632ccbb"_s, u"-encryption_kid"_s,
                                           u"a7e61c373e219033c21091fa607bf3b8"_s}});
    for (const VideoFormat::Value format : VideoFormat::allCases) {
        // Picks targets by kind and not by name, so a movie target added later is covered without
        // touching this test.
        if (!std::holds_alternative<VideoFormat::Movie>(VideoFormat(format).kind()))
            continue;
        SCOPED_TRACE(VideoFormat(format).rawValue().toStdString());
        const std::optional<ConvertError> failure = run(locked, format, VideoSize::source, out());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message(), u"locked.mp4: it is protected from copying (DRM), so Tarnwick won’t re-save it."_s);
    }
    EXPECT_TRUE(entries(out()).isEmpty());
}

TEST_F(VideoConvertTest, ResizableTargetsShrinkToTheSizeAndProResKeepsIt)
{
    // Clips of 0.08 seconds keep the encoding of large pictures short; only the size of the
    // picture matters here.
    const QString uhd = clip(u"uhd.mp4"_s, {.size = {3840, 2160}, .seconds = 0.08, .codec = u"libx265"_s});
    const QString hd = clip(u"hd.mp4"_s, {.size = {1280, 720}, .seconds = 0.08});
    const QString stored = clip(u"stored.mp4"_s, {.size = {1920, 1080}, .seconds = 0.08});
    const QString phone = temp / u"phone.mp4"_s;
    // Copies the stream without encoding it again, so the picture stays stored as 1920 × 1080 and
    // only the metadata asks for a quarter turn.
    ASSERT_TRUE(test::makeWithFfmpeg(phone, {u"-i"_s, stored, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                                             u"rotate=90"_s}));
    struct Case {
        QString source;
        VideoFormat format;
        VideoSize size;
        QSize picture;
    };
    // A size limits the shorter side and never enlarges. The phone clip is shown as 1080 × 1920,
    // so p720 gives 720 × 1280; hd at p540 gives 1280 · 540 / 720 = 960 by 540; hd at uhd stays as
    // it is.
    const Case cases[] = {
        {uhd, VideoFormat::mp4HEVC, VideoSize::p1080, {1920, 1080}},
        {uhd, VideoFormat::movProRes422, VideoSize::p1080, {3840, 2160}},
        {phone, VideoFormat::mp4H264, VideoSize::p720, {720, 1280}},   // stored upright
        {hd, VideoFormat::mp4H264, VideoSize::uhd, {1280, 720}},
        {hd, VideoFormat::movH264, VideoSize::p1080, {1280, 720}},
        {hd, VideoFormat::m4v, VideoSize::p720, {1280, 720}},
        {hd, VideoFormat::movHEVC, VideoSize::p540, {960, 540}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.source.toStdString() + " " + item.format.rawValue().toStdString() + " "
                     + item.size.rawValue().toStdString());
        ASSERT_FALSE(run(item.source, item.format, item.size, out()));
        const auto [storedSize, shown] = pictureOf(made);
        // Stored and shown size must both match: had the turn been kept as metadata, the phone
        // clip would be stored as 1280 × 720 and only shown upright.
        EXPECT_EQ(storedSize, item.picture);
        EXPECT_EQ(shown, item.picture);
    }
    // A picture that already fits gets no filter at all, not a scale to its own size.
    EXPECT_EQ(movieEncoding(VideoFormat::mp4H264, {1280, 720}, VideoSize::p720).indexOf(u"-vf"_s), -1);
}

TEST_F(VideoConvertTest, OutputsTakeFreeNamesBesideTheSource)
{
    // The order of the conversions below matters, since each one finds the files of those before
    // it in the folder.
    const QString source = clip(u"clip.mov"_s, {.size = {64, 48}, .seconds = 0.2, .sound = true});
    ASSERT_FALSE(run(source, VideoFormat::movH264));
    // The plain name would be the source itself, so the output has to step aside instead of
    // overwriting it.
    EXPECT_EQ(made, fileURL(temp / u"clip (copy).mov"_s));
    ASSERT_FALSE(run(source, VideoFormat::pngFrames));
    EXPECT_EQ(made, fileURL(temp / u"clip frames"_s));
    ASSERT_FALSE(run(source, VideoFormat::pngFrames));
    EXPECT_EQ(made, fileURL(temp / u"clip frames 2"_s));
    // 0.2 seconds at 25 frames a second make five images, and nothing else may lie in the folder.
    EXPECT_EQ(entries(temp / u"clip frames 2"_s).size(), 5);
    ASSERT_FALSE(run(source, VideoFormat::gif));
    EXPECT_EQ(made, fileURL(temp / u"clip.gif"_s));
    ASSERT_FALSE(run(source, VideoFormat::wav));
    EXPECT_EQ(made, fileURL(temp / u"clip.wav"_s));
    const std::optional<MediaProbe::Media> sound = MediaProbe::probe(nativePath(made));
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->hasVideo());
    EXPECT_TRUE(sound->hasAudio());
    ASSERT_FALSE(run(source, VideoFormat::audioOnly));
    EXPECT_EQ(made, fileURL(temp / u"clip.m4a"_s));
}

TEST_F(VideoConvertTest, TheMp3SoundTargetGoesThroughDebiansLame)
{
    // Checked first, so that a machine without the tool fails with a hint on how to install it and
    // not with a conversion error.
    ASSERT_TRUE(AudioTools::found().lame) << "lame is not installed (scripts/install-deps)";
    const QString source = clip(u"talk.mp4"_s, {.size = {64, 48}, .seconds = 1, .sound = true});
    ASSERT_FALSE(run(source, VideoFormat::mp3, VideoSize::source, out()));
    EXPECT_EQ(made, fileURL(out() + u"/talk.mp3"_s));
    const std::optional<test::PlayedSound> played = test::playWithFfmpeg(localPath(made));
    ASSERT_TRUE(played);
    EXPECT_EQ(played->codec, "mp3");
    EXPECT_EQ(played->sampleRate, 48000);
    // An MP3 frame at 48 kHz holds 1152 samples, or 24 ms, so the tolerance leaves room for about
    // two frames of padding.
    EXPECT_NEAR(played->decodedSeconds, 1, 0.05);
    // Also shows that no intermediate sound file stays in the output folder.
    EXPECT_EQ(entries(out()), QStringList{u"talk.mp3"_s});
}

TEST_F(VideoConvertTest, CancellingAMovieLeavesNoFile)
{
    // Long enough that its conversion is still going at the fourth look at
    // the flag; coded at x264's fastest, which makes it in a fifth of the
    // time of its default on a loaded machine.
    const QString source =
        clip(u"long.mp4"_s, {.size = {1920, 1080}, .seconds = 20, .extra = {u"-preset"_s, u"ultrafast"_s}});
    // Counts the looks at the flag: the first three answer false and the fourth and later ones
    // true, so the conversion is stopped after it has begun. Being atomic, it may be counted up
    // from any thread.
    std::atomic_int asked = 0;
    const std::optional<ConvertError> failure =
        run(source, VideoFormat::mp4HEVC, VideoSize::source, out(), [&asked] { return ++asked > 3; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason(), Reason::cancelled);
    EXPECT_TRUE(entries(out()).isEmpty()) << entries(out()).join(u", "_s).toStdString();
}

TEST_F(VideoConvertTest, AJobsFlagStopsEveryKindOfTarget)
{
    const QString source = clip(u"clip.mp4"_s, {.seconds = 0.2, .sound = true});
    CancelFlag cancel;
    // Set before any conversion starts, so each target has to notice it without finishing its
    // work.
    cancel.cancel();
    // One target each for the movie, GIF, frames and audio kinds.
    for (const VideoFormat::Value format : {VideoFormat::mp4H264, VideoFormat::gif, VideoFormat::pngFrames,
                                            VideoFormat::wav}) {
        SCOPED_TRACE(VideoFormat(format).rawValue().toStdString());
        try {
            // Called directly and not through run(), to show that a CancelFlag can itself be
            // passed as the cancel check.
            convertVideo(fileURL(source), format, VideoSize::source, kGif, fileURL(out()), {}, cancel);
            // A normal return would skip the catch and pass unnoticed; the failure is non-fatal,
            // so the remaining targets are still tried.
            ADD_FAILURE() << "converted";
        } catch (const ConvertError& failure) {
            EXPECT_EQ(failure.reason(), Reason::cancelled);
        }
    }
    EXPECT_TRUE(entries(out()).isEmpty()) << entries(out()).join(u", "_s).toStdString();
}

} // namespace
} // namespace tarnwick::MediaConvert
