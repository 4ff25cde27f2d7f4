/*
 * Tests how a video that cannot be played directly gets an MP4 preview: the cache name, the
 * reading of ffmpeg's output and progress, pruning, and prepare(), which ties them together. Most
 * prepare() tests run a shell script in place of ffmpeg that logs its arguments, so the log shows
 * which steps ran: a probe, a stream copy if both streams fit MP4, and an encode if no copy was
 * made. Within a test the calls share the fixture's cancel flag, list of progress values and cache
 * folder. One test uses the real ffmpeg and is skipped where there is none.
 */
#include "media/previews/VideoPreviewTranscode.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/TempHome.h"
#include "support/VideoClips.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreviewTranscode {
namespace {

// Sets a file's modification time to `seconds` since 1970 (fraction kept).
void setTime(const QString& path, double seconds)
{
    // The first entry is the access time and the second the modification time; both get the same
    // value. A time of 1700000000.25 becomes 1700000000 seconds and 250000000 nanoseconds.
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(seconds);
    times[0].tv_nsec = times[1].tv_nsec = long((seconds - double(time_t(seconds))) * 1e9);
    ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, 0), 0);
}

// Works out the expected cache name apart from cacheURL(): the first 12 bytes of the key's SHA-256
// as 24 hex digits, then ".mp4".
QString digestName(const QString& key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).first(12).toHex())
           + u".mp4"_s;
}

// Hidden and system entries are listed too, so a leftover work file shows up whatever its name. A
// folder that does not exist gives an empty list, and the names are sorted so that they can be
// compared with a fixed one.
QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The streams' codec names as ffprobe reads the file.
QString codecs(const QString& path)
{
    const std::optional<QUrl> ffprobe = MediaConvert::toolURL(u"ffprobe"_s);
    if (!ffprobe)
        return {};
    // ffprobe prints one codec a line. Trimming comes before the line breaks are replaced, so the
    // last one leaves no trailing comma: "h264\naac\n" becomes "h264,aac".
    return ProcessRunner::run(localPath(*ffprobe), {u"-v"_s, u"error"_s, u"-show_entries"_s, u"stream=codec_name"_s,
                                                    u"-of"_s, u"csv=p=0"_s, path})
        .outputText()
        .trimmed()
        .replace(u'\n', u',');
}

TEST(VideoPreviewNames, KeyIsPathSizeAndShortestTime)
{
    test::TempFolder temp;
    const QString clip = temp.file(u"a/clip.mkv"_s, QByteArray(1234, 'x'));
    struct Case {
        double time;
        QString printed;
    };
    // The times have fractions that a double holds exactly, so each has one shortest decimal form.
    // Whole seconds still keep their ".0".
    for (const Case& c : {Case{1700000000, u"1700000000.0"_s}, Case{1700000000.5, u"1700000000.5"_s},
                          Case{1700000000.25, u"1700000000.25"_s}}) {
        setTime(clip, c.time);
        // The path is standardized ("." and ".." gone), links not resolved.
        const QUrl named = cacheURL(fileURL(temp / u"a/./../a/clip.mkv"_s), temp / u"cache"_s);
        // The key joins path, byte size and time with bars, as in
        // "<folder>/a/clip.mkv|1234|1700000000.5". A change of size or time therefore leads to a
        // different preview file.
        EXPECT_EQ(localPath(named).toStdString(),
                  (temp / u"cache/"_s + digestName(clip + u"|1234|"_s + c.printed)).toStdString())
            << c.printed.toStdString();
    }
    // Attributes that cannot be read count as size 0 and time 0.0.
    const QString missing = temp / u"gone.webm"_s;
    EXPECT_EQ(cacheURL(fileURL(missing), temp.path()).fileName(), digestName(missing + u"|0|0.0"_s));
    EXPECT_EQ(digestName(u"x"_s).size(), 24 + 4);
}

TEST(VideoPreviewNames, ExtensionsInCapitalsNeedAPreview)
{
    for (const QString& name : {u"Clip.MKV"_s, u"a.webm"_s, u"b.M2TS"_s})
        EXPECT_TRUE(unplayableExtensions().contains(QFileInfo(name).suffix().toLower())) << name.toStdString();
    // A name without a dot has an empty suffix, which the set does not hold.
    for (const QString& name : {u"c.mp4"_s, u"d.MOV"_s, u"noextension"_s})
        EXPECT_FALSE(unplayableExtensions().contains(QFileInfo(name).suffix().toLower())) << name.toStdString();
}

TEST(VideoPreviewProbe, ReadsDurationCodecsAndHeight)
{
    // The cover picture comes first and is also listed as video, and each sort of stream appears
    // more than once, so the parser has to choose: the first video that is not an attached
    // picture, and the first audio.
    const QString text = uR"(Input #0, matroska,webm, from 'clip.mkv':
  Duration: 00:01:23.45, start: 0.000000, bitrate: 1000 kb/s
  Stream #0:0: Video: mjpeg (Baseline), yuvj420p, 600x600, 90k tbr (attached pic)
  Stream #0:1(eng): Video: h264 (High), yuv420p, 1920x1080, 25 fps
  Stream #0:2(eng): Audio: AAC (LC), 48000 Hz, stereo, fltp
  Stream #0:3: Video: vp9, yuv420p, 640x360
  Stream #0:4: Audio: opus, 48000 Hz
)"_s;
    const ProbeInfo info = probeInfo(text);
    ASSERT_TRUE(info.duration);
    // One minute and 23.45 seconds make 83.45.
    EXPECT_DOUBLE_EQ(*info.duration, 83.45);
    EXPECT_EQ(info.videoCodec, u"h264"_s);
    EXPECT_EQ(info.height, 1080);
    // The probe prints "AAC", so the codec name is lowered before it is returned.
    EXPECT_EQ(info.audioCodec, u"aac"_s);

    // Each fact is optional by itself: a duration of N/A and a stream without dimensions leave
    // those two empty, while the codec is still found.
    const ProbeInfo unknown = probeInfo(u"  Duration: N/A, bitrate: N/A\n  Stream #0:0: Video: hevc, yuv420p\n"_s);
    EXPECT_FALSE(unknown.duration);
    EXPECT_EQ(unknown.videoCodec, u"hevc"_s);
    EXPECT_FALSE(unknown.height);
    EXPECT_FALSE(unknown.audioCodec);

    const ProbeInfo nothing = probeInfo(u"clip.txt: Invalid data found when processing input"_s);
    EXPECT_FALSE(nothing.videoCodec);
    EXPECT_FALSE(nothing.duration);
}

TEST(VideoPreviewProbe, ProgressTimeIsTheLastReadableLine)
{
    struct Case {
        QString tail;
        std::optional<double> seconds;
    };
    // Both out_time_us and out_time_ms are read as microseconds, so 2500000 is 2.5 seconds under
    // either name. The last line with a usable number wins: N/A is passed over in favour of the
    // earlier 5000000, a negative number counts as unusable, and the clock form out_time is not
    // read.
    const Case cases[] = {
        {u"frame=10\nout_time_us=5000000\nprogress=continue\nout_time_us=N/A\n"_s, 5.0},
        {u"out_time_ms=2500000\n"_s, 2.5},
        {u"out_time_us=1000000\nout_time_ms=3000000\n\n"_s, 3.0},
        {u"out_time_us=-5\nprogress=end\n"_s, std::nullopt},
        {u"out_time=00:00:01.00\n"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outTime(c.tail), c.seconds) << c.tail.toStdString();
}

TEST(VideoPreviewProbe, TailIsTheLast2048Bytes)
{
    test::TempFolder temp;
    QByteArray big(5000, 'a');
    // The file is 2952 times "a" and then 2048 times "b", so a tail that starts one byte too early
    // would show an "a".
    big.replace(5000 - 2048, 2048, QByteArray(2048, 'b'));
    EXPECT_EQ(readTail(temp.file(u"big"_s, big)), QString(2048, u'b'));
    EXPECT_EQ(readTail(temp.file(u"small"_s, "out_time_us=1\n")), u"out_time_us=1\n"_s);
    // A byte that is not valid UTF-8 turns into the replacement character, and the rest of the
    // tail stays readable.
    EXPECT_EQ(readTail(temp.file(u"bad"_s, "a\xff")), u"a\uFFFD"_s);
    EXPECT_FALSE(readTail(temp / u"missing"_s));
}

TEST(VideoPreviewCache, PruneKeepsTheNewest)
{
    test::TempFolder temp;
    const QString folder = temp.folder(u"cache"_s);
    // The eight files are ten seconds apart, from 1000 to 1070, and the newest is the hidden one.
    // Keeping six drops "0" and "1", which also shows that hidden files are counted.
    for (int index = 0; index < 8; ++index)
        setTime(temp.file(u"cache/"_s + (index == 7 ? u".hidden"_s : QString::number(index)), "x"), 1000 + index * 10);
    prune(folder, 6);
    EXPECT_EQ(entries(folder), (QStringList{u".hidden"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
    // Pruning a folder that does not exist must simply return.
    prune(temp / u"no such folder"_s, 6);
}

// A stand-in for ffmpeg: the probe run (no "-y") prints `probe` to standard
// error; a conversion run has `part` and `report` (the paths it was given)
// and runs `conversion`. Every run's arguments are logged, one run a line.
class VideoPreviewPrepareTest : public test::TempHomeTest {
protected:
    // Each call rewrites the probe text and the script at the same paths, so a later fake replaces
    // an earlier one within a test.
    QUrl fake(const QByteArray& probe, const QByteArray& conversion)
    {
        temp.file(u"probe.txt"_s, probe);
        // The spaces around the joined arguments make "-y" match as a whole word. The loop takes
        // the argument after -progress as the report and, by overwriting part on every round, ends
        // with the last argument as the output; a leading "file:" is cut from both so that the
        // shell can write to them. The probe branch exits before the conversion text is reached,
        // and otherwise that text decides the exit status.
        const QByteArray script = "#!/bin/sh\n"
                                  "echo \"$*\" >> '" + nativePath(temp / u"runs.log"_s) + "'\n"
                                  "case \" $* \" in *' -y '*) ;; *) cat '" + nativePath(temp / u"probe.txt"_s) + "' >&2; exit 1;; esac\n"
                                  "report=; next=\n"
                                  "for a; do if [ \"$next\" = 1 ]; then report=${a#file:}; next=; fi;"
                                  " [ \"$a\" = -progress ] && next=1; part=${a#file:}; done\n"
                                  + conversion + "\n";
        const QString path = temp.file(u"bin/ffmpeg"_s, script);
        // Without the owner's execute permission the script could not be started as a program.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return fileURL(path);
    }
    // One entry per run, oldest first, with the arguments joined by spaces. No log means that
    // nothing ran, which gives an empty list.
    QStringList runs() const
    {
        QFile log(temp / u"runs.log"_s);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                             : QStringList();
    }
    // The content does not matter, because the fake program takes its facts from the probe text
    // and does not open the clip.
    QString source(const QString& name = u"clip.mkv"_s) { return temp.file(name, "not really a video"); }

    QString cache() const { return temp / u"cache"_s; }
    CancelFlag cancel;
    std::vector<double> seen;
    // The callback holds this, so it must not outlive the fixture. The tests look at the collected
    // values after prepare() has returned or thrown.
    std::function<void(double)> progress = [this](double value) { seen.push_back(value); };
};

// HEVC and AAC can both go into MP4 unchanged, so a copy is tried first. The height of 1201 is one
// above the last that gets the lower bit rate.
constexpr const char* kHevcTall = "  Duration: 00:00:10.00, start: 0\n"
                                  "  Stream #0:0: Video: hevc (Main), yuv420p, 2560x1201, 25 fps\n"
                                  "  Stream #0:1: Audio: aac (LC), 48000 Hz\n";

TEST_F(VideoPreviewPrepareTest, CopyThenEncodeAndTheCopysErrorLineIsKept)
{
    // The copy run ends with an error line, the encode run with none.
    const QUrl ffmpeg = fake(kHevcTall, "case \" $* \" in *' -c copy '*) echo junk >&2;"
                                        " echo 'Could not write header: hvc1 refused' >&2;; esac\n"
                                        "echo partial > \"$part\"; echo out_time_us=1 > \"$report\"; exit 1");
    try {
        prepare(fileURL(source()), ffmpeg, cache(), progress, cancel);
        FAIL() << "prepared";
    } catch (const PrepareError& error) {
        EXPECT_EQ(error.kind(), PrepareError::Kind::failed);
        // Of the copy's two error lines the last one is kept, and the encode that fails in silence
        // does not replace it with an empty message.
        EXPECT_EQ(error.message(), u"Could not write header: hvc1 refused"_s);
    }
    const QStringList logged = runs();
    // One line each for the probe, the copy and the encode after it.
    ASSERT_EQ(logged.size(), 3);
    EXPECT_TRUE(logged[0].endsWith(u"-i file:"_s + temp / u"clip.mkv"_s));
    EXPECT_TRUE(logged[1].contains(u" -c copy -tag:v hvc1 -movflags +faststart"_s)) << logged[1].toStdString();
    // The question mark makes the audio stream optional, so a clip without sound does not fail on
    // the mapping.
    EXPECT_TRUE(logged[1].contains(u"-map 0:v:0 -map 0:a:0? -sn -dn"_s));
    EXPECT_TRUE(logged[2].contains(u"-c:v libx264"_s));
    EXPECT_TRUE(logged[2].contains(u"-b:v 25M"_s));
    // The width is capped at 3840 and a smaller one is kept; -2 derives the height from it and
    // keeps it even, as yuv420p needs.
    EXPECT_TRUE(logged[2].contains(u"-vf scale='min(3840,iw)':-2 -pix_fmt yuv420p -c:a copy"_s));
    EXPECT_TRUE(logged[2].contains(u"-loglevel error file:"_s));
    // Neither work file is left behind.
    EXPECT_EQ(entries(cache()), QStringList());
}

TEST_F(VideoPreviewPrepareTest, EncodeRateAndSoundFollowTheProbe)
{
    struct Case {
        QByteArray stream;
        QByteArray sound;
        QString expected;
    };
    // The first two rows stand on either side of the limit: 1200 lines get 10M and 1201 get 25M.
    // An unknown height gets 10M as well. The rest show that sound is decided apart from the
    // picture: MP3 is copied beside an encoded video, Opus becomes AAC, and no audio stream gives
    // -an.
    const Case cases[] = {
        {"Video: h264 (High), yuv420p, 1600x1200", "Audio: opus, 48000 Hz", u"-b:v 10M"_s},
        {"Video: h264 (High), yuv420p, 1600x1201", "Audio: opus, 48000 Hz", u"-b:v 25M"_s},
        {"Video: vp9, yuv420p", "Audio: vorbis", u"-b:v 10M"_s},
        {"Video: mpeg4, yuv420p, 640x480", "Audio: mp3, 44100 Hz", u"-c:a copy"_s},
        {"Video: h264, yuv420p, 640x480", "Audio: opus", u"-c:a aac -b:a 256k"_s},
        {"Video: vp8, yuv420p, 640x480", "Data: none", u"-an"_s},
    };
    for (const Case& c : cases) {
        // The script appends to its log, so the runs of the previous case have to go before this
        // one is counted.
        QFile::remove(temp / u"runs.log"_s);
        // The conversion fails at once, since the arguments in the log are all that is checked. It
        // also leaves no finished preview for the next case to find under the same clip name.
        const QUrl ffmpeg = fake("  Stream #0:0: " + c.stream + "\n  Stream #0:1: " + c.sound + "\n", "exit 1");
        EXPECT_THROW(prepare(fileURL(source()), ffmpeg, cache(), progress, cancel), PrepareError);
        const QStringList logged = runs();
        // Nothing is copied unless both streams fit MP4 as they are.
        ASSERT_EQ(logged.size(), 2) << c.stream.toStdString();
        EXPECT_TRUE(logged[1].contains(c.expected)) << logged[1].toStdString();
    }
}

TEST_F(VideoPreviewPrepareTest, NoVideoOrNoProgramSaysSo)
{
    // The second program does not exist, and its run gives the same message as a probe that lists
    // audio alone.
    for (const QUrl& ffmpeg : {fake("  Stream #0:0: Audio: flac, 44100 Hz\n", "exit 0"), fileURL(temp / u"none/ffmpeg"_s)}) {
        try {
            prepare(fileURL(source()), ffmpeg, cache(), progress, cancel);
            FAIL() << "prepared";
        } catch (const PrepareError& error) {
            EXPECT_EQ(error.message(), u"ffmpeg found no video in this file."_s);
        }
    }
    // Progress is reported for a conversion, and neither case gets that far.
    EXPECT_TRUE(seen.empty());
}

TEST_F(VideoPreviewPrepareTest, ProgressThenOneAndTheSecondPreparationRunsNothing)
{
    // With a length of 4 seconds, 1000000 microseconds is 0.25, and 9000000 would be 2.25 but is
    // held at 1. The pauses leave time for each report to be read while the program is still
    // running.
    const QUrl ffmpeg = fake("  Duration: 00:00:04.00\n  Stream #0:0: Video: vp9, yuv420p, 320x240\n",
                             "printf 'out_time_us=1000000\\nprogress=continue\\n' > \"$report\"; sleep 0.6\n"
                             "printf 'out_time_us=9000000\\nprogress=end\\n' >> \"$report\"; sleep 0.6\n"
                             "echo preview > \"$part\"");
    const QUrl clip = fileURL(source());
    const QUrl made = prepare(clip, ffmpeg, cache(), progress, cancel);
    EXPECT_EQ(made, cacheURL(clip, cache()));
    // One entry under its final name means that the work files are gone.
    EXPECT_EQ(entries(cache()), QStringList{made.fileName()});
    // The count is a lower bound because one report may be read more than once; the checks use the
    // first value and the last two.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_DOUBLE_EQ(seen.front(), 0.25);
    EXPECT_DOUBLE_EQ(seen[seen.size() - 2], 1.0);  // beyond the length reads as done
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);

    // The preview is made to look old so that a fresh time after the second call can be noticed.
    // Its name depends on the clip's attributes and not on its own, so it is still found.
    setTime(localPath(made), 1000);
    seen.clear();
    const qsizetype ran = runs().size();
    EXPECT_EQ(prepare(clip, ffmpeg, cache(), progress, cancel), made);
    // Not even the probe runs again when the preview is already in the cache.
    EXPECT_EQ(runs().size(), ran);
    EXPECT_TRUE(seen.empty());
    // Reuse renews the modification time, and as pruning goes by that time, a preview in use
    // counts as new.
    EXPECT_GT(QFileInfo(localPath(made)).lastModified().toSecsSinceEpoch(), 1000);
}

TEST_F(VideoPreviewPrepareTest, CancelStopsTheRunAndRemovesTheWorkFiles)
{
    // The marker file is created after both work files are written, so the cancel arrives when
    // there is something to remove.
    const QUrl ffmpeg = fake("  Stream #0:0: Video: vp9, yuv420p, 320x240\n",
                             "echo partial > \"$part\"; echo out_time_us=1 > \"$report\"; "
                             "touch '" + nativePath(temp / u"started"_s) + "'; sleep 30");
    // Cancelling has to come from a second thread, because prepare() keeps this one until the run
    // ends.
    std::thread canceller([&] {
        while (!QFileInfo::exists(temp / u"started"_s))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cancel.cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    try {
        prepare(fileURL(source()), ffmpeg, cache(), progress, cancel);
        // ADD_FAILURE lets the test go on to join(). FAIL would return from here and destroy a
        // thread that can still be joined, which ends the whole program.
        ADD_FAILURE() << "prepared";
    } catch (const PrepareError& error) {
        EXPECT_EQ(error.kind(), PrepareError::Kind::cancelled);
        EXPECT_EQ(error.message(), u"Cancelled."_s);
    }
    canceller.join();
    // The script sleeps for 30 seconds, so finishing in under 20 means that the run was stopped
    // and not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(entries(cache()), QStringList());
}

TEST_F(VideoPreviewPrepareTest, TheSeventhPreviewPrunesTheOldest)
{
    const QUrl ffmpeg = fake("  Stream #0:0: Video: vp9, yuv420p, 320x240\n", "echo preview > \"$part\"");
    QStringList made;
    // Each clip has its own name and so its own cache file. The set times make the first preview
    // the oldest, while the seventh still carries its real, far newer time when the pruning inside
    // prepare() takes place.
    for (int index = 0; index < 7; ++index) {
        made << prepare(fileURL(source(u"clip%1.webm"_s.arg(index))), ffmpeg, cache(), progress, cancel).fileName();
        setTime(cache() + u'/' + made.last(), 1000 + index);
    }
    // All but the first are expected. Digest names do not follow the order of making, so they are
    // sorted like the listing.
    QStringList expected = made.mid(1);
    expected.sort();
    EXPECT_EQ(entries(cache()), expected);
}

// The real ffmpeg: an MKV of H.264 and AAC is copied, a WebM of VP9 and
// Opus is encoded, and both previews hold H.264.
TEST_F(VideoPreviewPrepareTest, RealFfmpegCopiesOrEncodes)
{
    const std::optional<QUrl> ffmpeg = MediaConvert::toolURL(u"ffmpeg"_s);
    if (!ffmpeg)
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        QString name;
        test::Clip clip;
        QString codecs;
    };
    // This clip is made without sound, which is why its preview is expected to hold a single
    // stream.
    test::Clip webm{.size = {160, 90}, .sound = false, .codec = u"libvpx-vp9"_s};
    webm.extra = {u"-deadline"_s, u"realtime"_s};
    const Case cases[] = {
        {u"h264.mkv"_s, test::Clip{.size = {160, 90}, .seconds = 2, .sound = true}, u"h264,aac"_s},
        {u"vp9.webm"_s, webm, u"h264"_s},
    };
    for (const Case& c : cases) {
        const QString path = temp / c.name;
        ASSERT_TRUE(test::makeClip(path, c.clip));
        seen.clear();
        const QUrl made = prepare(fileURL(path), *ffmpeg, cache(), progress, cancel);
        EXPECT_EQ(codecs(localPath(made)), c.codecs) << c.name.toStdString();
        ASSERT_FALSE(seen.empty());
        EXPECT_DOUBLE_EQ(seen.back(), 1.0);
    }
    // The clips have different paths, so the second preview stands beside the first.
    EXPECT_EQ(entries(cache()).size(), 2);
}

} // namespace
} // namespace tarnwick::VideoPreviewTranscode
