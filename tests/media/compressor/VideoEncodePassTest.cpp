/*
 * Checks one encoding pass of a video through ffmpeg, from the request to the finished file. Tests
 * of the result use the real program and probe what it wrote; tests of retries, stalls and errors
 * swap in a shell script that logs its arguments. A request copies the program's address when it
 * is built, so a script must be installed before that. Passes write to one fixed target in a work
 * folder, which must be empty again after a failure. The last tests check the watchdog and the
 * order of dropped options without running anything.
 */
#include "media/compressor/VideoEncodePass.h"

#include "media/compressor/CompressError.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "media/compressor/CompressFailure.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Compressor {
namespace {

using MediaProbe::Stream;

class VideoEncodePassTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test's body from running, so no test goes on without
        // the program.
        const std::optional<QUrl> found = MediaConvert::toolURL(u"ffmpeg"_s);
        ASSERT_TRUE(found) << "the tests need the ffmpeg program";
        ffmpeg = *found;
        work = temp.folder(u"work"_s);
    }

    // A moving picture, with a tone of `rate` Hz and `channels` when rate
    // is above 0, made by the real ffmpeg program.
    QString clip(const QString& name, QSize size, double seconds, int rate = 0, int channels = 2,
                 const QStringList& extra = {})
    {
        const QString path = temp / name;
        const QString length = QString::number(seconds);
        QStringList arguments{u"-f"_s, u"lavfi"_s, u"-i"_s,
                              u"testsrc2=size=%1x%2:rate=25:duration=%3"_s.arg(size.width()).arg(size.height()).arg(
                                  length)};
        // With a rate of 0 no audio input is added at all, so the file has no sound track rather
        // than a silent one.
        if (rate > 0)
            arguments << u"-f"_s << u"lavfi"_s << u"-i"_s
                      << u"sine=sample_rate=%1:duration=%2"_s.arg(rate).arg(length) << u"-c:a"_s << u"aac"_s
                      << u"-ac"_s << QString::number(channels);
        arguments << u"-c:v"_s << u"libx264"_s << u"-pix_fmt"_s << u"yuv420p"_s;
        // An EXPECT, because a function that returns a value cannot use ASSERT. `extra` goes last,
        // after the other options.
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments + extra));
        return path;
    }

    // Builds a pass for `source` with the planned size given by the caller. `seconds` is not read
    // from the file, so a test can state a length that differs from the real one.
    EncodeRequest request(const QString& source, qint64 width, qint64 height, double seconds = 1)
    {
        EncodeRequest made;
        made.source = fileURL(source);
        made.plan = {width, height, 300'000, 64'000, u"fair"_s};
        made.fps = 25;
        made.seconds = seconds;
        // Sound is requested only if the probe finds an audio stream; with none, or with a source
        // that cannot be probed, it stays unset.
        if (const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(source)))
            if (const Stream* audio = media->first(Stream::Type::audio))
                made.sound = EncodeSound{audio->sampleRate, audio->channels};
        // The same target for each request of a test, so a second pass meets the first one's file.
        made.target = nativePath(work + u"/pass.mp4"_s);
        made.name = lastPathComponent(made.source);
        made.program = ffmpeg;
        return made;
    }

    // A stand-in for ffmpeg that logs each run's arguments, one run a
    // line, before it does `body`; "$out" is the file it is to write.
    void fake(const QByteArray& body)
    {
        // The loop leaves the last argument in `last`, which is the output, and the next line
        // strips the "file:" prefix to get a path the shell can write to.
        const QString path = temp.file(u"bin/ffmpeg"_s, "#!/bin/sh\n"
                                                        "echo \"$*\" >> \"" + QFile::encodeName(temp / u"runs"_s) + "\"\n"
                                                        "for a; do last=$a; done\n"
                                                        "out=${last#file:}\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Requests made earlier keep the program they were built with.
        ffmpeg = fileURL(path);
    }

    // One entry for each time the script was started, with its arguments joined by spaces; empty
    // if it never ran.
    QStringList runs() const
    {
        QFile log(temp / u"runs"_s);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Includes hidden entries, so a partial file under a hidden name is noticed too.
    QStringList workEntries() const { return QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QUrl ffmpeg;
    QString work;
};

// Null both when the file could not be probed and when it has no such stream. A caller that keeps
// the pointer also keeps the probed media in a variable, as it may point into it.
const Stream* stream(const std::optional<MediaProbe::Media>& media, Stream::Type type)
{
    return media ? media->first(type) : nullptr;
}

TEST_F(VideoEncodePassTest, ASilentSourceGivesTheFileAtThePlannedSizeWithoutSound)
{
    const EncodeRequest pass = request(clip(u"clip.mp4"_s, {320, 240}, 1), 160, 120);
    // Makes sure that the source really is silent, or the last check would prove nothing.
    ASSERT_FALSE(pass.sound);
    encodePass(pass, {}, {});
    const std::optional<MediaProbe::Media> made = MediaProbe::probe(pass.target);
    ASSERT_TRUE(stream(made, Stream::Type::video));
    EXPECT_EQ(stream(made, Stream::Type::video)->size, QSize(160, 120));
    EXPECT_EQ(stream(made, Stream::Type::video)->codec, "h264");
    EXPECT_FALSE(made->hasAudio());
}

TEST_F(VideoEncodePassTest, SoundIsAacAtTheKeptRateAndChannels)
{
    struct Case {
        int rate;
        int channels;
        int expectedRate;
        int expectedChannels;
    };
    // 44100 Hz is kept along with its single channel, while 32000 and 96000 both become 48000: one
    // is raised, the other lowered.
    for (const Case& c : {Case{44100, 1, 44100, 1}, Case{32000, 2, 48000, 2}, Case{96000, 2, 48000, 2}}) {
        const QString name = u"tone-%1-%2.mp4"_s.arg(c.rate).arg(c.channels);
        const EncodeRequest pass = request(clip(name, {160, 120}, 1, c.rate, c.channels), 160, 120);
        // Each round writes over the file of the round before; if that failed, the second would
        // still show 44100 Hz and one channel.
        encodePass(pass, {}, {});
        const std::optional<MediaProbe::Media> made = MediaProbe::probe(pass.target);
        const Stream* sound = stream(made, Stream::Type::audio);
        ASSERT_TRUE(sound) << c.rate;
        EXPECT_EQ(sound->codec, "aac");
        EXPECT_EQ(sound->sampleRate, c.expectedRate) << c.rate;
        EXPECT_EQ(sound->channels, c.expectedChannels) << c.rate;
    }
}

TEST_F(VideoEncodePassTest, AQuarterTurnedRecordingComesOutUpright)
{
    // Stored 320 × 240 with a display turn: shown, and so planned, 240 × 320.
    const QString stored = clip(u"stored.mp4"_s, {320, 240}, 1);
    const QString source = temp / u"portrait.mp4"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(source, {u"-i"_s, stored, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                                              u"rotate=90"_s}));
    // Confirms that the turn survived the remux. Without it the source would be an ordinary 320 ×
    // 240 clip and the test would say nothing about turning.
    ASSERT_EQ(stream(MediaProbe::probe(nativePath(source)), Stream::Type::video)->size, QSize(240, 320));
    const EncodeRequest pass = request(source, 120, 160);
    encodePass(pass, {}, {});
    // Scaled after the turn and carrying no turn of its own, the stored
    // frames are 120 × 160 and shown as they are.
    EXPECT_EQ(stream(MediaProbe::probe(pass.target), Stream::Type::video)->size, QSize(120, 160));
}

TEST_F(VideoEncodePassTest, AnUnknownFrameRateIsWrittenAt25)
{
    EncodeRequest pass = request(clip(u"clip.mp4"_s, {160, 120}, 1), 160, 120);
    // 0 stands for a rate that is not known.
    pass.fps = 0;
    encodePass(pass, {}, {});
    EXPECT_DOUBLE_EQ(stream(MediaProbe::probe(pass.target), Stream::Type::video)->fps, 25);
    // Without a rate there is neither key-frame interval nor hint to give.
    const QStringList arguments = encodeArguments(pass, {}, false);
    EXPECT_FALSE(arguments.contains(u"-g"_s));
    EXPECT_FALSE(arguments.contains(u"-x264-params"_s));
}

TEST_F(VideoEncodePassTest, OddSidesAreWrittenWithFullColourPlanes)
{
    // 4:2:0 cannot hold an odd side; an unlocked plan that takes no step
    // keeps one.
    const EncodeRequest pass = request(clip(u"clip.mp4"_s, {160, 120}, 1), 161, 121);
    encodePass(pass, {}, {});
    EXPECT_EQ(stream(MediaProbe::probe(pass.target), Stream::Type::video)->size, QSize(161, 121));
}

TEST_F(VideoEncodePassTest, HevcIsTaggedForPlayers)
{
    EncodeRequest pass = request(clip(u"clip.mp4"_s, {160, 120}, 0.5), 160, 120, 0.5);
    pass.codec = VideoCodec::hevc;
    encodePass(pass, {}, {});
    const std::optional<MediaProbe::Media> made = MediaProbe::probe(pass.target);
    const Stream* video = stream(made, Stream::Type::video);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->codec, "hevc");
    // Apple's players expect HEVC in an MP4 to be tagged hvc1 and do not play the other common
    // tag, hev1. The codec check above would pass with either.
    EXPECT_EQ(video->fourCC.value_or("none").toStdString(), "hvc1");
}

TEST_F(VideoEncodePassTest, ProgressStaysBelowTheEndUntilTheFileIsComplete)
{
    const EncodeRequest pass = request(clip(u"clip.mp4"_s, {320, 240}, 2), 320, 240, 2);
    QList<double> seen;
    encodePass(pass, [&](double fraction) { seen.append(fraction); }, {});
    // At least one report while encoding and the final one; with fewer, the loop below would have
    // nothing to check.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.last(), 1.0);
    // Stops before the last entry, which is the only one allowed to be 1.0.
    for (qsizetype i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_LE(seen[i], 0.99);
        EXPECT_GE(seen[i], 0.0);
    }
}

TEST_F(VideoEncodePassTest, AShortSourceHoldsJustBelowTheEndUntilTheFileIsDone)
{
    // A duration at or below 0.1 s divides by 0.1 s: output times beyond it
    // hold at 0.99.
    fake("echo out_time_us=50000\necho out_time_us=400000\necho out_time_us=900000\n: > \"$out\"\n");
    // The stated length of 0.05 s is below the limit, so 0.1 s is used: 50000 µs gives 0.5, while
    // 400000 µs would give 4 and 900000 µs 9, both held at 0.99. The closing 1.0 comes from the
    // script's success, not from an output time.
    const EncodeRequest pass = request(clip(u"clip.mp4"_s, {160, 120}, 1), 160, 120, 0.05);
    QList<double> seen;
    encodePass(pass, [&](double fraction) { seen.append(fraction); }, {});
    EXPECT_EQ(seen, (QList<double>{0.5, 0.99, 0.99, 1.0}));
}

TEST_F(VideoEncodePassTest, ACancelWhileFramesFlowStopsTheChildAndLeavesNothing)
{
    // Twenty seconds of video keep ffmpeg busy long enough for the cancel to arrive in the middle.
    const EncodeRequest pass = request(clip(u"long.mp4"_s, {640, 480}, 20), 640, 480, 20);
    std::atomic_bool cancel = false;
    double reached = 0;
    const std::optional<CompressError> error = test::compressFailure([&] {
        // The first progress report sets the flag, so the cancel surely falls after encoding has
        // begun.
        encodePass(pass, [&](double fraction) {
            reached = fraction;
            cancel = true;
        }, [&] { return cancel.load(); });
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), CompressError::Reason::cancelled);
    // Shows that the pass ended early instead of running on and reporting the cancel afterwards.
    EXPECT_LT(reached, 0.5);
    EXPECT_EQ(workEntries(), QStringList());
}

TEST_F(VideoEncodePassTest, ACancelWhileTheChildWaitsEndsItsWholeGroup)
{
    // ffmpeg stuck before its first frame, with a child of its own that
    // holds the output pipe.
    fake(": > \"$out\"\nsleep 600 &\nwait\n");
    const EncodeRequest pass = request(clip(u"clip.mp4"_s, {160, 120}, 1), 160, 120);
    std::atomic_bool cancel = false;
    // No progress is ever reported here, so the cancel must be noticed while waiting for output;
    // the flag therefore comes from another thread.
    std::thread later([&] {
        std::this_thread::sleep_for(300ms);
        cancel = true;
    });
    const std::optional<CompressError> error = test::compressFailure([&] { encodePass(pass, {}, [&] { return cancel.load(); }); });
    // The thread must be joined before an assertion can return from the test.
    later.join();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), CompressError::Reason::cancelled);
    // The script had already created its output, so an empty folder means that it was removed.
    EXPECT_EQ(workEntries(), QStringList());
}

TEST_F(VideoEncodePassTest, AStalledChildIsStoppedByTheDeadline)
{
    // Reports progress once and then goes quiet. `exec` puts the sleep in the shell's own place,
    // so the stalled process is the child itself.
    fake("echo out_time_us=1000\n: > \"$out\"\nexec sleep 600\n");
    EncodeRequest pass = request(clip(u"clip.mp4"_s, {160, 120}, 1), 160, 120);
    // Shortens the wait for new progress so that the test need not sit through the usual limit.
    pass.deadlines.stall = 300ms;
    const std::optional<CompressError> error = test::compressFailure([&] { encodePass(pass, {}, {}); });
    ASSERT_TRUE(error);
    // A stall counts as a failure, not as a cancel, and the message names both the file and the
    // program.
    EXPECT_EQ(error->reason(), CompressError::Reason::failed);
    EXPECT_TRUE(error->message().startsWith(u"clip.mp4: ffmpeg made no progress"_s)) << error->message().toStdString();
    EXPECT_EQ(workEntries(), QStringList());
}

TEST_F(VideoEncodePassTest, AFailureAfterTheFirstFrameSaysFfmpegsWordsOrEncodingFailed)
{
    struct Case {
        QByteArray body;
        QString message;
    };
    // Each script reports an output time first, which marks the encoder as having accepted its
    // options. The first gives a reason, quoted without its outer spaces; the others leave only
    // the general message.
    for (const Case& c : {Case{"echo out_time_us=40000\n: > \"$out\"\necho '  No space left on device ' >&2\nexit 1\n",
                               u"clip.mp4: No space left on device"_s},
                          Case{"echo out_time_us=40000\n: > \"$out\"\nexit 1\n", u"clip.mp4: encoding failed"_s},
                          // A status of 0 without a file is no success.
                          Case{"echo out_time_us=40000\n", u"clip.mp4: encoding failed"_s}}) {
        fake(c.body);
        const EncodeRequest pass = request(clip(u"clip.mp4"_s, {160, 120}, 1), 160, 120);
        const std::optional<CompressError> error = test::compressFailure([&] { encodePass(pass, {}, {}); });
        ASSERT_TRUE(error) << c.body.constData();
        EXPECT_EQ(error->message(), c.message);
        EXPECT_EQ(workEntries(), QStringList());
        // A failure after frames were written is not a refusal: no second run.
        EXPECT_EQ(runs().size(), 1);
        // Clears the log, or the next round would count this round's run as well.
        QFile::remove(temp / u"runs"_s);
    }
}

TEST_F(VideoEncodePassTest, RefusedOptionsAreDroppedInOrder)
{
    // This encoder takes neither rate limits nor a profile.
    fake("case \"$*\" in *-maxrate*|*-profile:v*) echo refused >&2; exit 1;; esac\n: > \"$out\"\n");
    const EncodeRequest pass = request(clip(u"clip.mp4"_s, {160, 120}, 1), 160, 120);
    // The pass succeeds in the end: refusals along the way are not reported as errors.
    encodePass(pass, {}, {});
    const QStringList tried = runs();
    // The full set is refused for its rate limits, the second try for its profile, and the third
    // is accepted. A dropped option stays dropped, so the third try has neither.
    ASSERT_EQ(tried.size(), 3);
    EXPECT_TRUE(tried[0].contains(u"-maxrate"_s) && tried[0].contains(u"-profile:v"_s));
    EXPECT_TRUE(!tried[1].contains(u"-maxrate"_s) && tried[1].contains(u"-profile:v"_s));
    EXPECT_TRUE(!tried[2].contains(u"-maxrate"_s) && !tried[2].contains(u"-profile:v"_s));
    EXPECT_TRUE(tried[2].contains(u"fps=25"_s)) << "the hint goes last";
    EXPECT_TRUE(QFile::exists(QFile::decodeName(pass.target)));
}

TEST_F(VideoEncodePassTest, AnEncoderThatRefusesEverythingFailsAfterTheLastVariant)
{
    fake("echo refused >&2\nexit 1\n");
    const EncodeRequest pass = request(clip(u"clip.mp4"_s, {160, 120}, 1), 160, 120);
    const std::optional<CompressError> error = test::compressFailure([&] { encodePass(pass, {}, {}); });
    ASSERT_TRUE(error);
    // The encoder's own "refused" gives way to advice the user can act on.
    EXPECT_EQ(error->message(),
              u"clip.mp4: ffmpeg's video encoder doesn't accept these settings — choose H.264 and try again"_s);
    const QStringList tried = runs();
    // One try more than in the test above: after the rate limits and the profile, the hint is
    // dropped too, and then nothing is left to give up.
    ASSERT_EQ(tried.size(), 4);
    EXPECT_FALSE(tried[3].contains(u"fps=25"_s));
    EXPECT_EQ(workEntries(), QStringList());
}

TEST_F(VideoEncodePassTest, RefusedSoundGivesAFileWithoutSound)
{
    // Refuses any run with an audio codec and gives no reason, so the exit status alone has to
    // lead to the retry.
    fake("case \"$*\" in *-c:a*) exit 1;; esac\n: > \"$out\"\n");
    const EncodeRequest pass = request(clip(u"tone.mp4"_s, {160, 120}, 1, 48000), 160, 120);
    ASSERT_TRUE(pass.sound);
    encodePass(pass, {}, {});
    const QStringList tried = runs();
    // The sound is given up in a single step, without first trying fewer video options.
    ASSERT_EQ(tried.size(), 2);
    EXPECT_TRUE(tried[0].contains(u"-map 0:a:0"_s));
    // The log joins arguments with spaces, so an option and its value can be found as one text.
    EXPECT_FALSE(tried[1].contains(u"0:a:0"_s) || tried[1].contains(u"-c:a"_s));
    EXPECT_TRUE(tried[1].contains(u"-maxrate"_s)) << "the video's options stay";
}

TEST(EncodeWatchdogTest, TwoConsecutiveTroubledTicksStopTheChild)
{
    struct Case {
        std::vector<bool> ticks;
        std::vector<bool> stops;
    };
    // In the third case the first trouble is cancelled by the quiet tick after it, so counting
    // starts again and only the fourth tick, the second in a row, asks for a stop.
    for (const Case& c : {Case{{true, true}, {false, true}},
                          Case{{true, false, true}, {false, false, false}},
                          Case{{true, false, true, true}, {false, false, false, true}},
                          Case{{false, false}, {false, false}}}) {
        // A new watchdog for each case, as it remembers the tick before.
        EncodeWatchdog watchdog;
        std::vector<bool> stops;
        for (const bool troubled : c.ticks)
            stops.push_back(watchdog.tick(troubled));
        EXPECT_EQ(stops, c.stops);
    }
}

TEST(FitVideoSettingsTest, DropsTheOptionsOneByOneAndKeepsEachDrop)
{
    std::vector<VideoSettings> asked;
    // Records each combination it is offered and turns it down, which forces the search through to
    // its end.
    const auto refuseAll = [&](const VideoSettings& settings) {
        asked.push_back(settings);
        return false;
    };
    // Default settings have all three options on, as the first recorded combination shows. An
    // empty answer means that even the barest one was refused.
    EXPECT_EQ(fitVideoSettings({}, refuseAll), std::nullopt);
    EXPECT_EQ(asked, (std::vector<VideoSettings>{{true, true, true}, {false, true, true}, {false, false, true},
                                                 {false, false, false}}));

    // An option already absent is not asked for again.
    asked.clear();
    EXPECT_EQ(fitVideoSettings({true, true, false}, refuseAll), std::nullopt);
    EXPECT_EQ(asked, (std::vector<VideoSettings>{{true, true, false}, {false, true, false}, {false, false, false}}));

    // Accepts the first settings without a profile. That is the third combination, so the search
    // must stop there and keep the last option on.
    EXPECT_EQ(fitVideoSettings({}, [](const VideoSettings& settings) { return !settings.profile; }),
              (VideoSettings{false, false, true}));
}

} // namespace
} // namespace tarnwick::Compressor
