/*
 * Checks the whole measurement of a media file, from its name and size to its streams, tags,
 * timecode and progress reports. Most tests build a small file with ffmpeg, run it through
 * measureNow and compare the resulting record; the last one runs the two asynchronous measure
 * entries and expects the same record from them. Kind, extension and container follow the file's
 * name, while the stream counts and the video record follow its contents, and several cases set
 * the two against each other.
 */
#include "checks/video/VideoPreflight.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QMutex>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

// Two seconds of a moving test picture at `rate` frames a second.
QStringList picture(const QString& rate = u"25"_s, const QString& size = u"320x180"_s)
{
    // The two-argument arg() puts the size in %1 and the rate in %2, the reverse of the
    // parameters. The rate is text so that a fraction such as 30000/1001 reaches ffmpeg exactly.
    return {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=%1:rate=%2:duration=2"_s.arg(size, rate)};
}

// Two seconds of a tone at 48 kHz.
QStringList tone(int hertz = 440)
{
    return {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=%1:sample_rate=48000:duration=2"_s.arg(hertz)};
}

class VideoPreflightTest : public test::TempFolderTest {
protected:
    // A file made by the ffmpeg program; an empty URL when it fails.
    QUrl made(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        return test::makeWithFfmpeg(path, arguments) ? fileURL(path) : QUrl();
    }

    // Runs the measurement directly on the calling thread, ignoring progress and never cancelling.
    static Preflight::Measurements measured(const QUrl& file)
    {
        return measureNow(file, [](double) {}, [] { return false; });
    }

    // The QuickTime movie of the cases: one video track, two sound tracks,
    // a drop-frame timecode track and a subtitle track.
    QUrl movie()
    {
        const QString subtitles = temp.file(u"lines.srt"_s, "1\n00:00:00,000 --> 00:00:01,000\nHello\n");
        // Inputs are numbered in the order given: picture 0, tones 1 and 2, subtitles 3. Each
        // needs its own map, since ffmpeg by default takes just one stream of a type and would
        // drop the second tone. The semicolon in the timecode asks for drop-frame counting, which
        // needs the 30000/1001 rate.
        return made(u"Clip.MOV"_s, picture(u"30000/1001"_s) + tone(440) + tone(880)
                                       + QStringList{u"-i"_s, subtitles, u"-map"_s, u"0"_s, u"-map"_s, u"1"_s,
                                                     u"-map"_s, u"2"_s, u"-map"_s, u"3"_s, u"-c:v"_s, u"libx264"_s,
                                                     u"-c:a"_s, u"aac"_s, u"-c:s"_s, u"mov_text"_s,
                                                     u"-timecode"_s, u"01:00:00;00"_s});
    }
};

TEST_F(VideoPreflightTest, AMissingFileIsUnreadableWithWhatItsNameTells)
{
    // Nothing is created at this path. The name alone must supply kind, extension and container,
    // while everything read from contents stays zero or absent.
    const Preflight::Measurements m = measured(fileURL(temp / u"gone.mov"_s));
    EXPECT_EQ(m.kind, Preflight::Kind::video);
    EXPECT_FALSE(m.file.readable);
    EXPECT_EQ(m.file.name, u"gone.mov"_s);
    EXPECT_EQ(m.file.ext, u"mov"_s);
    EXPECT_EQ(m.file.container, u"QuickTime MOV"_s);
    EXPECT_EQ(m.file.sizeBytes, 0);
    EXPECT_EQ(m.file.duration, 0);
    EXPECT_EQ(m.file.videoStreams + m.file.audioStreams + m.file.timecodeStreams + m.file.otherStreams, 0);
    EXPECT_FALSE(m.video);
    EXPECT_TRUE(m.audio.isEmpty());
    EXPECT_FALSE(m.timecode);
}

TEST_F(VideoPreflightTest, TextNamedLikeAMovieIsUnreadableButKeepsItsSize)
{
    // The text is 19 bytes long with its line break. The size comes from the file system, so it
    // survives the failure to open the file as media.
    const Preflight::Measurements m = measured(fileURL(temp.file(u"clip.mov"_s, "not a movie at all\n")));
    EXPECT_FALSE(m.file.readable);
    EXPECT_EQ(m.file.sizeBytes, 19);
    EXPECT_EQ(m.file.container, u"QuickTime MOV"_s);
    EXPECT_FALSE(m.video);
}

TEST_F(VideoPreflightTest, TheQuickTimeMovieGivesItsFactsCountsAndTimecode)
{
    const QUrl file = movie();
    // The name keeps its capitals, but the extension is expected in lower case.
    const Preflight::Measurements m = measured(file);
    EXPECT_EQ(m.kind, Preflight::Kind::video);
    EXPECT_TRUE(m.file.readable);
    EXPECT_EQ(m.file.name, u"Clip.MOV"_s);
    EXPECT_EQ(m.file.ext, u"mov"_s);
    EXPECT_EQ(m.file.container, u"QuickTime MOV"_s);
    EXPECT_EQ(m.file.sizeBytes, QFileInfo(localPath(file)).size());
    // The tolerance is needed because tracks end on whole frames or packets: 60 pictures at
    // 30000/1001 last 2.002 seconds, and sound has its own packet length.
    EXPECT_NEAR(m.file.duration, 2.0, 0.05);
    EXPECT_EQ(m.file.videoStreams, 1);
    EXPECT_EQ(m.file.audioStreams, 2);
    EXPECT_EQ(m.file.timecodeStreams, 1);
    EXPECT_EQ(m.file.otherStreams, 1) << "the subtitles";
    // The assertion stops the test before the optional is dereferenced; the same holds for the
    // video and timecode records below.
    ASSERT_TRUE(m.file.encoder);
    EXPECT_TRUE(m.file.encoder->startsWith(u"Lavf"_s)) << "the muxer's own name";
    EXPECT_EQ(m.file.decodeErrors, 0);
    ASSERT_TRUE(m.video);
    EXPECT_EQ(m.video->codec, u"H.264"_s);
    EXPECT_EQ(m.video->codecID, u"h264"_s);
    EXPECT_EQ(m.video->storedWidth, 320);
    EXPECT_EQ(m.video->storedHeight, 180);
    EXPECT_EQ(m.video->displayWidth, 320);
    EXPECT_EQ(m.video->displayHeight, 180);
    EXPECT_EQ(m.video->rotation, 0);
    EXPECT_NEAR(m.video->fpsNominal, 29.97, 0.001);
    EXPECT_GT(m.video->bitrate, 0);
    ASSERT_TRUE(m.timecode);
    EXPECT_EQ(m.timecode->start, u"01:00:00;00"_s);
    // 30 × 3600 numbers less the 2 × 54 that drop-frame counting skips in an hour.
    EXPECT_EQ(m.timecode->startFrames, 107892) << "an hour of drop-frame timecode";
    EXPECT_TRUE(m.timecode->dropFrame);
    EXPECT_NEAR(m.timecode->fps, 29.97, 0.001);
    EXPECT_FALSE(m.image);
}

TEST_F(VideoPreflightTest, ANonDropTimecodeAtTwentyFiveFramesReadsItsStart)
{
    const Preflight::Measurements m =
        measured(made(u"slate.mov"_s, picture() + QStringList{u"-c:v"_s, u"libx264"_s, u"-timecode"_s,
                                                              u"00:00:10:05"_s}));
    ASSERT_TRUE(m.timecode);
    EXPECT_EQ(m.timecode->start, u"00:00:10:05"_s);
    // 10 seconds of 25 frames and 5 more make 255.
    EXPECT_EQ(m.timecode->startFrames, 255);
    EXPECT_FALSE(m.timecode->dropFrame);
    EXPECT_EQ(m.timecode->fps, 25);
}

TEST_F(VideoPreflightTest, MaterialExchangeTimecodeIsATagWithoutATrack)
{
    // The same option that gives a MOV file a timecode track leaves no such stream here, so
    // neither the count nor the record may appear.
    const Preflight::Measurements m =
        measured(made(u"master.mxf"_s, picture() + QStringList{u"-c:v"_s, u"mpeg2video"_s, u"-timecode"_s,
                                                               u"10:00:00:00"_s}));
    EXPECT_TRUE(m.file.readable);
    EXPECT_EQ(m.file.timecodeStreams, 0);
    EXPECT_FALSE(m.timecode);
}

TEST_F(VideoPreflightTest, NamesGiveKindExtensionAndContainer)
{
    // The container is expected from the extension and not from the contents: README holds a
    // QuickTime movie, yet has no extension and so no container name. Its arguments name the
    // format because ffmpeg could not choose one from that file name.
    const struct {
        QString name;
        QStringList arguments;
        Preflight::Kind kind;
        QString ext;
        QString container;
    } cases[] = {
        {u"track.AIFF"_s, tone(), Preflight::Kind::audio, u"aiff"_s, u"AIFF"_s},
        {u"master.mxf"_s, picture() + tone() + QStringList{u"-c:v"_s, u"mpeg2video"_s, u"-c:a"_s, u"pcm_s16le"_s},
         Preflight::Kind::video, u"mxf"_s, u"MXF"_s},
        {u"show.ts"_s, picture() + QStringList{u"-c:v"_s, u"libx264"_s}, Preflight::Kind::video, u"ts"_s, u"TS"_s},
        {u"README"_s, picture() + QStringList{u"-c:v"_s, u"libx264"_s, u"-f"_s, u"mov"_s}, Preflight::Kind::video,
         QString(), QString()},
        {u"voice.opus"_s, tone(), Preflight::Kind::audio, u"opus"_s, u"OPUS"_s},
        {u"take.wav"_s, tone(), Preflight::Kind::audio, u"wav"_s, u"WAV"_s},
    };
    for (const auto& each : cases) {
        const Preflight::Measurements m = measured(made(each.name, each.arguments));
        EXPECT_EQ(m.kind, each.kind) << each.name.toStdString();
        EXPECT_EQ(m.file.ext, each.ext) << each.name.toStdString();
        EXPECT_EQ(m.file.container, each.container) << each.name.toStdString();
        EXPECT_TRUE(m.file.readable) << each.name.toStdString() << ": FFmpeg reads them all";
        // Slightly under two seconds, as encoders may trim or pad the ends.
        EXPECT_GT(m.file.duration, 1.9) << each.name.toStdString();
    }
}

TEST_F(VideoPreflightTest, SoundFilesHaveNoVideoRecord)
{
    const Preflight::Measurements wav = measured(made(u"take.wav"_s, tone()));
    EXPECT_EQ(wav.kind, Preflight::Kind::audio);
    EXPECT_EQ(wav.file.audioStreams, 1);
    EXPECT_FALSE(wav.video);
    // Without a video duration there is nothing to compare the sound with, so the value is absent
    // and not zero.
    EXPECT_FALSE(wav.avDurationMismatch);

    // Its cover art is a picture stream, but no video track.
    const QUrl cover = made(u"cover.png"_s, picture() + QStringList{u"-frames:v"_s, u"1"_s});
    // Input 0 is the tone and input 1 the picture. The attached_pic disposition marks the picture
    // as cover art, which moves it from the video count to the other streams and keeps the video
    // record absent.
    const Preflight::Measurements song = measured(
        made(u"song.mp3"_s, tone() + QStringList{u"-i"_s, localPath(cover), u"-map"_s, u"0"_s, u"-map"_s, u"1"_s,
                                                 u"-c:a"_s, u"libmp3lame"_s, u"-c:v"_s, u"png"_s,
                                                 u"-disposition:v"_s, u"attached_pic"_s}));
    EXPECT_EQ(song.file.videoStreams, 0);
    EXPECT_EQ(song.file.audioStreams, 1);
    EXPECT_EQ(song.file.otherStreams, 1);
    EXPECT_FALSE(song.video);
}

TEST_F(VideoPreflightTest, ASoundNameHoldingVideoIsAudioWithAVideoRecord)
{
    // The name decides the kind and the contents decide the video record, so an audio kind does
    // not imply that the video record is empty.
    const Preflight::Measurements m =
        measured(made(u"interview.m4a"_s, picture() + tone() + QStringList{u"-c:v"_s, u"libx264"_s, u"-f"_s,
                                                                            u"mp4"_s}));
    EXPECT_EQ(m.kind, Preflight::Kind::audio);
    EXPECT_EQ(m.file.container, u"M4A"_s);
    ASSERT_TRUE(m.video);
    EXPECT_EQ(m.video->codec, u"H.264"_s);
}

TEST_F(VideoPreflightTest, AMovieWithoutSoundHasNoSoundRecordsAndNoMismatch)
{
    const Preflight::Measurements m = measured(made(u"silent.mov"_s, picture() + QStringList{u"-c:v"_s, u"libx264"_s}));
    EXPECT_EQ(m.kind, Preflight::Kind::video);
    ASSERT_TRUE(m.video);
    EXPECT_TRUE(m.audio.isEmpty());
    // A missing sound track must not read as a sound length of zero, which would report a mismatch
    // of the full two seconds.
    EXPECT_FALSE(m.avDurationMismatch);
    EXPECT_FALSE(m.timecode);
}

TEST_F(VideoPreflightTest, TheMismatchNeedsTheVideoDurationAndASoundTrack)
{
    // The result is the distance between the two lengths, without a sign. These values are exact
    // in binary, so they can be compared without a tolerance.
    EXPECT_EQ(avDurationMismatch(2.0, 1.5), 0.5);
    EXPECT_EQ(avDurationMismatch(1.0, 1.5), 0.5);
    EXPECT_EQ(avDurationMismatch(std::nullopt, 1.5), std::nullopt) << "no time range";
    EXPECT_EQ(avDurationMismatch(2.0, std::nullopt), std::nullopt) << "no sound, or its length unknown";
}

TEST_F(VideoPreflightTest, TagsGiveTheFirstSoftwareAndTheCreationDate)
{
    // The first file carries both a plain date and a creation time, and the plain date wins. The
    // second has only the creation time, so that one is used.
    const QStringList video = picture() + QStringList{u"-c:v"_s, u"libx264"_s};
    const Preflight::Measurements text =
        measured(made(u"text.mov"_s, video + QStringList{u"-metadata"_s, u"date=2021-06-01"_s, u"-metadata"_s,
                                                         u"creation_time=2024-03-01T09:30:00Z"_s}));
    EXPECT_EQ(text.file.created, u"2021-06-01"_s) << "a date kept as text is passed through";
    const Preflight::Measurements value = measured(
        made(u"value.mov"_s, video + QStringList{u"-metadata"_s, u"creation_time=2024-03-01T09:30:00Z"_s}));
    EXPECT_EQ(value.file.created, u"2024-03-01T09:30:00Z"_s) << "a date value in ISO 8601";

    // With both a software and an encoder tag set, the software tag supplies the name. No date was
    // given, so the creation date stays absent.
    const Preflight::Measurements two =
        measured(made(u"two.mkv"_s, video + QStringList{u"-metadata"_s, u"software=First"_s, u"-metadata"_s,
                                                        u"encoder=Second"_s}));
    EXPECT_EQ(two.file.encoder, u"First"_s);
    EXPECT_EQ(two.file.created, std::nullopt);
}

TEST_F(VideoPreflightTest, BothEntriesGiveTheSameRecordAndTheSecondScalesProgress)
{
    const QUrl file = movie();
    // Progress may arrive on another thread than the test's, so each append takes the lock. The
    // lists are read without it further down, which relies on no report coming after runTask has
    // returned.
    QMutex lock;
    QList<double> plain;
    const Preflight::Measurements first = test::runTask(measure(
        file,
        [&](double fraction) {
            QMutexLocker locked(&lock);
            plain.append(fraction);
        },
        [] { return false; }));
    QList<double> scaled;
    // This entry takes the callbacks in the opposite order, and the lambdas' signatures select the
    // overload. The last argument is the share of the progress range the measurement may fill, so
    // a finished run reports 1.0 × 0.85.
    const Preflight::Measurements second = test::runTask(measure(
        file, [] { return false; },
        [&](double fraction) {
            QMutexLocker locked(&lock);
            scaled.append(fraction);
        },
        0.85));
    // The whole records are compared, so a field that differed between the two entries or the
    // direct call would fail here.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, measured(file));
    // last() must not be called on an empty list, so the assertion comes first.
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(plain.last(), 1.0);
    ASSERT_FALSE(scaled.isEmpty());
    EXPECT_EQ(scaled.last(), 0.85);
    // The final value alone would not show a report that overshot the share earlier on.
    for (double fraction : scaled)
        EXPECT_LE(fraction, 0.85);
}

} // namespace
} // namespace tarnwick::VideoPreflight
