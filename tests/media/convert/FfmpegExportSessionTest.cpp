/*
 * Runs export sessions from start to end, some with the installed ffmpeg and some with a shell
 * script in its place, then checks the outcome, the destination folder and the files in it. The
 * fixture makes source clips, writes the scripts and fills in a Setup, which a test may still
 * change before it builds the session. The session then goes to runExport with a progress callback
 * and a poll that says whether to cancel. Sources, scripts and recordings lie beside the Out
 * folder, so a listing of Out shows what an export left there and the files a test put in its way.
 */
#include "media/convert/AudioTargets.h"
#include "media/convert/ExportRunner.h"
#include "media/convert/FfmpegExportSession.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QFile>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::MediaConvert {
namespace {

using Status = MediaExportSession::Status;

// A file that can't be opened reads as empty. Comparing with a text that isn't empty therefore
// also checks that the file exists.
QByteArray contents(const QByteArray& path)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FfmpegExportSessionTest : public test::TempFolderTest {
protected:
    // Made before each test, because outEntries reports a folder it can't open as an empty one,
    // and a check for no leftovers would then pass for the wrong reason.
    void SetUp() override { out = nativePath(temp.folder(u"Out"_s)); }

    // A clip made by the real ffmpeg program.
    QString clip(const QString& name, const QString& source, double seconds = 1)
    {
        // The clip gets a picture and a tone of the same length, so both streams can be checked
        // after a conversion. The duration is joined on with a colon, so `source` must already
        // carry an option: testsrc2=size=64x36 becomes testsrc2=size=64x36:duration=1.
        const QString path = temp / name;
        const QString length = QString::number(seconds);
        // With yuv420p, libx264 needs an even width and height, so sizes passed to this helper
        // must keep to that.
        test::makeWithFfmpeg(path, {u"-f"_s, u"lavfi"_s, u"-i"_s, source + u":duration="_s + length, u"-f"_s,
                                    u"lavfi"_s, u"-i"_s, u"sine=sample_rate=48000:duration="_s + length,
                                    u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s});
        return path;
    }

    // A stand-in for ffmpeg in a tool folder of its own.
    std::optional<QUrl> fake(const QByteArray& body)
    {
        // The script must be called ffmpeg, since it is looked up by that name. A second call in
        // the same test uses the same path, so one script stands at a time.
        const QString path = temp.file(u"bin/ffmpeg"_s, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return toolURL(u"ffmpeg"_s, {temp / u"bin"_s});
    }

    static std::optional<QUrl> realFfmpeg() { return toolURL(u"ffmpeg"_s); }

    // Profile and file type come from the one format and so agree with each other. The extension
    // in `outputName` is not derived from it; the caller has to choose one that fits.
    FfmpegExportSession::Setup setup(const QString& source, const QByteArray& outputName,
                                     std::optional<QUrl> program, VideoFormat format = VideoFormat::mp4H264)
    {
        FfmpegExportSession::Setup made;
        made.source = fileURL(source);
        // The path is joined as bytes because a name may hold a lone 0xE9, which QString::fromUtf8
        // would replace.
        made.output = fileURL(out + '/' + outputName);
        made.profile = format.exportPreset();
        made.fileType = format.fileType();
        made.program = std::move(program);
        return made;
    }

    // Every entry of the destination, hidden ones and names that are not
    // UTF-8 too (shown as text).
    QStringList outEntries() const
    {
        // readdir hands out raw names and filters nothing, so a hidden working folder left behind
        // is counted too. The order is whatever the file system gives, so compare against a single
        // name or a count, or sort first.
        QStringList names;
        DIR* folder = ::opendir(out.constData());
        if (!folder)
            return names;
        while (const dirent* entry = ::readdir(folder)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(QString::fromUtf8(name));
        }
        ::closedir(folder);
        return names;
    }

    QByteArray out;
};

// A leading dash could be taken for an option, and the byte 0xE9 alone is not valid UTF-8. The
// name has to reach the program as a file name, with its bytes unchanged, on the way in and on the
// way out.
TEST_F(FfmpegExportSessionTest, TheRealProgramConvertsAClipWhoseNameIsNotUtf8AndStartsWithADash)
{
    const QString made = clip(u"made.mp4"_s, u"testsrc2=size=320x240:rate=25"_s);
    const QByteArray source = nativePath(temp.path()) + "/-caf\xe9 take.mp4";
    // The clip is made under a plain name and then renamed by the system call, because the helper
    // takes names as text and not as raw bytes.
    ASSERT_EQ(::rename(nativePath(made).constData(), source.constData()), 0);
    FfmpegExportSession session(setup(pathText(source), "-caf\xe9 take.mp4", realFfmpeg()));
    // The lock lets progress arrive on a thread other than the test's. Once runExport has
    // returned, the vector is read without it.
    std::mutex lock;
    std::vector<double> seen;
    const ExportOutcome outcome = runExport(
        session,
        [&](double value) {
            const std::lock_guard hold(lock);
            seen.push_back(value);
        },
        [] { return false; });
    ASSERT_EQ(outcome, ExportOutcome::finished()) << outcome.message.toStdString();
    EXPECT_EQ(session.status(), Status::completed);
    EXPECT_EQ(session.progress(), 1);
    EXPECT_EQ(session.outputURL(), fileURL(out + "/-caf\xe9 take.mp4"));
    // The finished file is the one entry: no working folder may stay beside it.
    EXPECT_EQ(outEntries().size(), 1);
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(out + "/-caf\xe9 take.mp4");
    ASSERT_TRUE(media);
    ASSERT_TRUE(media->hasVideo());
    ASSERT_TRUE(media->hasAudio());
    EXPECT_EQ(media->first(MediaProbe::Stream::Type::video)->codec, "h264");
    EXPECT_EQ(media->first(MediaProbe::Stream::Type::video)->size, QSize(320, 240));
    // Encoders work in whole frames and blocks of sound, so the length can differ a little from
    // the second that was asked for.
    EXPECT_NEAR(media->duration, 1, 0.1);
    ASSERT_FALSE(seen.empty());
    // Equal values may follow each other, but progress must not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 1);
    // The temporary folder cannot name what is not UTF-8.
    ::unlink(source.constData());
    ::unlink((out + "/-caf\xe9 take.mp4").constData());
}

TEST_F(FfmpegExportSessionTest, EveryMovieTargetComesOutAsTheFormatItNames)
{
    // 128 × 72: x265 wants sides in whole blocks of 8.
    const QString source = clip(u"source.mov"_s, u"testsrc2=size=128x72:rate=10"_s, 0.5);
    for (const VideoFormat::Value value : {VideoFormat::mp4H264, VideoFormat::mp4HEVC, VideoFormat::movH264,
                                           VideoFormat::movProRes422, VideoFormat::movHEVC,
                                           VideoFormat::movProRes4444, VideoFormat::m4v, VideoFormat::audioOnly}) {
        const VideoFormat format(value);
        SCOPED_TRACE(format.rawValue().toStdString());
        // The raw value goes into the name because targets can share an extension. Under one
        // common name a later export would meet the file of an earlier one and be given another
        // name, and the probe would then read the wrong file.
        const QByteArray name = (format.rawValue() + u'.' + format.ext()).toUtf8();
        FfmpegExportSession session(setup(source, name, realFfmpeg(), format));
        const ExportOutcome outcome = runExport(session, {}, [] { return false; });
        ASSERT_EQ(outcome, ExportOutcome::finished()) << outcome.message.toStdString();
        const std::optional<MediaProbe::Media> media = MediaProbe::probe(out + '/' + name);
        ASSERT_TRUE(media);
        const MediaProbe::Stream* video = media->first(MediaProbe::Stream::Type::video);
        // This target has no picture, so it is judged by its sound alone and skips the video
        // checks below.
        if (format == VideoFormat::audioOnly) {
            EXPECT_FALSE(video);
            ASSERT_TRUE(media->hasAudio());
            EXPECT_EQ(media->first(MediaProbe::Stream::Type::audio)->codec, "aac");
            continue;
        }
        ASSERT_TRUE(video);
        // The format is worked out again from the extension and the fourCC found in the file. A
        // right codec in the wrong container, or under a tag that maps to another format, fails
        // here.
        EXPECT_EQ(videoFormat(format.ext(), video->fourCC), format) << video->fourCC.value_or("none").data();
        ASSERT_TRUE(media->hasAudio());
        const QByteArray sound = media->first(MediaProbe::Stream::Type::audio)->codec;
        // The two ProRes profiles carry uncompressed 16-bit sound, the other movie targets AAC.
        EXPECT_EQ(sound, format.exportPreset() == ExportProfile::proRes422
                                 || format.exportPreset() == ExportProfile::proRes4444
                             ? "pcm_s16le"
                             : "aac");
    }
}

TEST_F(FfmpegExportSessionTest, ANameTakenMeanwhileGivesTheNextFreeOneAndTheFileThereStays)
{
    const QString source = clip(u"clip.mov"_s, u"testsrc2=size=64x36"_s);
    // The name is still free when the session is set up; the other file appears between that and
    // the run. A check made only at setup would miss it.
    FfmpegExportSession session(setup(source, "clip.mp4", realFfmpeg()));
    QFile taken(pathText(out + "/clip.mp4"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("the user's film");
    taken.close();
    ASSERT_EQ(runExport(session, {}, [] { return false; }), ExportOutcome::finished());
    EXPECT_EQ(session.outputURL(), fileURL(out + "/clip (copy).mp4"));
    EXPECT_EQ(contents(out + "/clip.mp4"), "the user's film");
    EXPECT_TRUE(MediaProbe::probe(out + "/clip (copy).mp4"));
    // Discarding takes away only the file the session made.
    session.discardOutput();
    EXPECT_FALSE(QFile::exists(pathText(out + "/clip (copy).mp4")));
    EXPECT_EQ(contents(out + "/clip.mp4"), "the user's film");
}

// After publishing, the session's file is replaced by another under the same path. The name alone
// can't tell the two apart, so a discard that went by the path would delete a file that isn't the
// session's.
TEST_F(FfmpegExportSessionTest, AFileThatTookThePublishedNameIsNeverDiscarded)
{
    const QString source = clip(u"clip.mov"_s, u"testsrc2=size=64x36"_s);
    FfmpegExportSession session(setup(source, "clip.mp4", realFfmpeg()));
    ASSERT_EQ(runExport(session, {}, [] { return false; }), ExportOutcome::finished());
    // The old file has to be unlinked first. Opening it for writing would only empty and refill
    // the file the session made, and there would be no other file to protect.
    ASSERT_EQ(::unlink((out + "/clip.mp4").constData()), 0);
    QFile other(pathText(out + "/clip.mp4"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another file");
    other.close();
    session.discardOutput();
    EXPECT_EQ(contents(out + "/clip.mp4"), "another file");
}

TEST_F(FfmpegExportSessionTest, CancellingTheRealProgramLeavesNothingInTheDestination)
{
    // This clip is longer and larger than the others here, so that the program is still at work
    // when the cancel arrives. Had it ended before, the outcome would be finished.
    const QString source = clip(u"clip.mov"_s, u"testsrc2=size=640x360:rate=30"_s, 4);
    const QString before = temp.file(u"Out/already here.mov"_s, "the user's");
    FfmpegExportSession session(setup(source, "clip.mov", realFfmpeg(), VideoFormat::movProRes4444));
    // Set by the first progress above zero and never cleared, as the new value is or-ed with the
    // old one. The cancel thus comes after the conversion has got going, not before it starts.
    std::atomic_bool moving = false;
    const ExportOutcome outcome =
        runExport(session, [&](double value) { moving = moving || value > 0; }, [&] { return moving.load(); });
    EXPECT_EQ(outcome, ExportOutcome::cancelled());
    EXPECT_EQ(outEntries(), QStringList{u"already here.mov"_s});
    EXPECT_EQ(contents(nativePath(before)), "the user's");
}

TEST_F(FfmpegExportSessionTest, AFailureOfTheRealProgramSaysWhatItWroteAndLeavesTheFileThere)
{
    const QString source = temp.file(u"clip.mp4"_s, "this is no film at all");
    // The wanted name is already taken, so the check covers two things: the failed run leaves this
    // file as it was, and it adds no copy beside it.
    const QString before = temp.file(u"Out/clip.mp4"_s, "the user's");
    FfmpegExportSession session(setup(source, "clip.mp4", realFfmpeg()));
    const ExportOutcome outcome = runExport(session, {}, [] { return false; });
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::failed);
    // Only part of the message is compared, because ffmpeg may write more around it.
    EXPECT_TRUE(outcome.message.contains(u"Invalid data found when processing input"_s))
        << outcome.message.toStdString();
    EXPECT_EQ(outEntries(), QStringList{u"clip.mp4"_s});
    EXPECT_EQ(contents(nativePath(before)), "the user's");
}

// One failing script: `what` labels the case in a test failure, `script` is the shell text below
// the first line, and `outcome` is the exact result the session must report, message included.
struct Stand {
    const char* what;
    QByteArray script;
    ExportOutcome outcome;
};

TEST_F(FfmpegExportSessionTest, AStandInThatFailsLeavesNoStrayOutput)
{
    const QString source = temp.file(u"clip.mov"_s, "film");
    // `for last; do :; done` runs through the arguments and leaves the final one, the output, in
    // `last`; `${last#file:}` turns file:/a/clip.mp4 into /a/clip.mp4. The first case shows that
    // blanks around a message are trimmed. Two scripts exit with 0 and still count as failed,
    // because no output or a folder in its place is not a result; as they write no message, the
    // general text is used.
    const Stand stands[] = {
        {"fails with a message", "echo '  Invalid data found when processing input  ' >&2\nexit 1\n",
         ExportOutcome::failed(u"Invalid data found when processing input"_s)},
        {"ends well without output", "exit 0\n", ExportOutcome::failed(u"export failed"_s)},
        {"writes half a file and fails",
         "for last; do :; done\nprintf half > \"${last#file:}\"\necho 'Conversion failed!' >&2\nexit 1\n",
         ExportOutcome::failed(u"Conversion failed!"_s)},
        {"writes a folder instead", "for last; do :; done\nmkdir \"${last#file:}\"\nexit 0\n",
         ExportOutcome::failed(u"export failed"_s)},
    };
    for (const Stand& stand : stands) {
        SCOPED_TRACE(stand.what);
        FfmpegExportSession session(setup(source, "clip.mp4", fake(stand.script)));
        EXPECT_EQ(runExport(session, {}, [] { return false; }), stand.outcome);
        EXPECT_EQ(session.status(), Status::failed);
        // Checked in each round, since something left by one script would otherwise be blamed on
        // the next.
        EXPECT_TRUE(outEntries().isEmpty()) << outEntries().join(u", "_s).toStdString();
    }
}

TEST_F(FfmpegExportSessionTest, TheProgramGetsItsArgumentsItsLimitAndAPrivateOutput)
{
    const QString source = clip(u"-clip.mov"_s, u"testsrc2=size=64x36"_s);
    const QByteArray record = nativePath(temp / u"arguments"_s);
    const QByteArray limit = nativePath(temp / u"limit"_s);
    // The script records its arguments one to a line, then its memory limit, and writes the
    // output. The first position is not a number and must not disturb the one that follows. The
    // sleep keeps the program alive while the session takes in the progress lines.
    const QByteArray script = "printf '%s\\n' \"$@\" > '" + record + "'\nulimit -v > '" + limit
        + "'\nfor last; do :; done\nprintf film > \"${last#file:}\"\n"
          "echo out_time_us=N/A\necho out_time_us=500000\necho progress=continue\nsleep 0.5\nexit 0\n";
    FfmpegExportSession session(setup(source, "clip.mp4", fake(script)));
    std::atomic<double> highest = 0;
    ASSERT_EQ(runExport(session, [&](double value) { highest = std::max(highest.load(), value); },
                        [] { return false; }),
              ExportOutcome::finished());
    // 500000 microseconds of a one second clip make 0.5. As this is the highest value seen,
    // finishing does not send a 1 through the callback.
    EXPECT_NEAR(highest, 0.5, 0.05);
    EXPECT_EQ(contents(out + "/clip.mp4"), "film");
    // `ulimit -v` counts in units of 1024 bytes, so 8 * 1024 * 1024 = 8388608 units are 8 GiB of
    // address space.
    EXPECT_EQ(contents(limit).trimmed(), QByteArray::number(8 * 1024 * 1024));
    // Each argument was written with a newline after it, so the split adds an empty item: "a\nb\n"
    // gives a, b and an empty one.
    const QList<QByteArray> arguments = contents(record).split('\n');
    // Nine fixed arguments and an output make at least ten. Stopping here also keeps the index
    // used below inside the list.
    ASSERT_GE(arguments.size(), 10);
    const QList<QByteArray> head{"-nostdin", "-hide_banner", "-loglevel", "error", "-progress",
                                 "pipe:1",   "-nostats",     "-i",        "file:" + nativePath(source)};
    EXPECT_EQ(arguments.mid(0, head.size()), head);
    const QByteArray written = arguments.at(arguments.size() - 2);  // the last line ends the file
    // The program writes into a hidden folder inside the destination, so a half-written file does
    // not stand under the wanted path.
    EXPECT_TRUE(written.startsWith("file:" + out + "/.tarnwick-export-")) << written.data();
    EXPECT_TRUE(written.endsWith("/clip.mp4")) << written.data();
    EXPECT_TRUE(arguments.contains("libx264"));
    // With -y ffmpeg would overwrite an existing output without asking. Without it, and with
    // -nostdin, it gives up instead.
    EXPECT_FALSE(arguments.contains("-y"));
}

// A second input follows the first, and a name taken meanwhile gives the
// name the caller counts on to, not the copy rule.
TEST_F(FfmpegExportSessionTest, ASecondInputAndTheCallersNextFreeName)
{
    // The script doesn't read its inputs, so a word will do for each. The leading dashes check
    // that both inputs, not just the first, are passed as file names.
    const QString first = temp.file(u"-mic.m4a"_s, "mic");
    const QString second = temp.file(u"-system.m4a"_s, "system");
    const QByteArray record = nativePath(temp / u"arguments"_s);
    const QByteArray script = "printf '%s\\n' \"$@\" > '" + record
        + "'\nfor last; do :; done\nprintf call > \"${last#file:}\"\nexit 0\n";
    FfmpegExportSession::Setup made = setup(first, "call.m4a", fake(script));
    made.secondSource = fileURL(second);
    // The graph refers to inputs by position: [0:a:0] is sound from the first -i and [1:a:0] from
    // the second. The order of the inputs therefore matters to these arguments.
    made.encoding = QStringList{u"-filter_complex"_s, u"[0:a:0][1:a:0]amix=inputs=2[mixed]"_s};
    QStringList asked;
    // The number follows from how often the function was asked: after the first call `asked` holds
    // one name, which gives "call 2.m4a"; a second call would give "call 3.m4a". It keeps a
    // reference to `asked`, which must outlive the session.
    made.nextFreeName = [&](const QUrl& wanted) {
        asked << wanted.fileName();
        return fileURL(out + "/call " + QByteArray::number(asked.size() + 1) + ".m4a");
    };
    QFile taken(pathText(out + "/call.m4a"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("the first call");
    taken.close();
    FfmpegExportSession session(std::move(made));
    ASSERT_EQ(runExport(session, {}, [] { return false; }), ExportOutcome::finished());
    EXPECT_EQ(session.outputURL(), fileURL(out + "/call 2.m4a"));
    // Asked once, and with the name that turned out to be taken.
    EXPECT_EQ(asked, QStringList{u"call.m4a"_s});
    EXPECT_EQ(contents(out + "/call.m4a"), "the first call");
    EXPECT_EQ(contents(out + "/call 2.m4a"), "call");
    const QList<QByteArray> arguments = contents(record).split('\n');
    const qsizetype input = arguments.indexOf("file:" + nativePath(first));
    // A missing argument gives -1. The index must also be above 0, because the comparison starts
    // one item earlier, at the -i.
    ASSERT_GT(input, 0);
    EXPECT_EQ(arguments.mid(input - 1, 6),
              (QList<QByteArray>{"-i", "file:" + nativePath(first), "-i", "file:" + nativePath(second),
                                 "-filter_complex", "[0:a:0][1:a:0]amix=inputs=2[mixed]"}));
}

TEST_F(FfmpegExportSessionTest, ASilentProgramEndsAtTheStallDeadline)
{
    const QString source = temp.file(u"clip.mov"_s, "film");
    // exec puts sleep in the place of the shell, leaving a single process that prints nothing. It
    // would last 30 seconds, well past the deadline of 2.
    FfmpegExportSession::Setup made = setup(source, "clip.mp4", fake("exec sleep 30\n"));
    made.deadlines.stall = 2s;
    FfmpegExportSession session(made);
    EXPECT_EQ(runExport(session, {}, [] { return false; }),
              ExportOutcome::failed(u"ffmpeg made no progress for 2 seconds and was stopped."_s));
    EXPECT_TRUE(outEntries().isEmpty());
}

TEST_F(FfmpegExportSessionTest, AProgramThatGoesOnForTooLongIsStopped)
{
    const QString source = temp.file(u"clip.mov"_s, "film");
    // A new position comes about every 0.1 seconds, so the program never looks stalled and only
    // the limit on the whole run can end it.
    const QByteArray busy = "n=0\nwhile :; do n=$((n+1000)); echo out_time_us=$n; sleep 0.1; done\n";
    FfmpegExportSession::Setup made = setup(source, "clip.mp4", fake(busy));
    // The source is plain text with no length to read, and the limit named in the message is this
    // base alone.
    made.deadlines.base = 2s;
    FfmpegExportSession session(made);
    EXPECT_EQ(runExport(session, {}, [] { return false; }),
              ExportOutcome::failed(u"ffmpeg took longer than 2 seconds and was stopped."_s));
    EXPECT_TRUE(outEntries().isEmpty());
}

TEST_F(FfmpegExportSessionTest, CancelEndsAProgramThatIgnoresTermAndWhatItStarted)
{
    const QString source = temp.file(u"clip.mov"_s, "film");
    const QByteArray pidFile = nativePath(temp / u"helper.pid"_s);
    // An ignored signal stays ignored in the programs a shell starts, so TERM ends neither the
    // script nor its sleep. `$!` is the process number of that sleep, kept for the check below.
    // The loop holds the script open with half an output written.
    const QByteArray stubborn = "trap '' TERM\nsleep 1000 &\necho $! > '" + pidFile
        + "'\nfor last; do :; done\nprintf half > \"${last#file:}\"\nwhile :; do sleep 1; done\n";
    FfmpegExportSession session(setup(source, "clip.mp4", fake(stubborn)));
    std::atomic_int asked = 0;
    // The first three polls answer no and the fourth yes. The script needs that time to set its
    // trap and write the process number.
    EXPECT_EQ(runExport(session, {}, [&] { return ++asked > 3; }), ExportOutcome::cancelled());
    EXPECT_EQ(session.status(), Status::cancelled);
    EXPECT_TRUE(outEntries().isEmpty());
    // A missing or empty file gives 0. That must stop the test, because /proc/0/stat doesn't exist
    // and would pass for a process that has ended.
    const pid_t helper = contents(pidFile).trimmed().toInt();
    ASSERT_GT(helper, 0);
    // Gone, or dead and not yet collected by whoever adopted it. The kill
    // was sent to the whole group; a member still waiting for a processor
    // to die on may take a moment more, but one never killed would sleep on.
    QByteArray stat;
    // An empty read means the process is gone. In a line such as "1234 (sleep) Z 1" the letter
    // after the bracket is the state, and Z marks a dead process not yet collected.
    EXPECT_TRUE(test::spinUntil([&] {
        stat = contents("/proc/" + QByteArray::number(helper) + "/stat");
        return stat.isEmpty() || stat.contains(") Z ");
    })) << stat.data();
}

TEST_F(FfmpegExportSessionTest, ASessionCancelledBeforeItStartsRunsNothing)
{
    const QString source = temp.file(u"clip.mov"_s, "film");
    const QByteArray ran = nativePath(temp / u"ran"_s);
    // If the script were started it would create this file, so its absence shows that no process
    // ran.
    FfmpegExportSession session(setup(source, "clip.mp4", fake("touch '" + ran + "'\n")));
    session.cancelExport();
    session.exportToEnd();
    EXPECT_EQ(session.status(), Status::cancelled);
    EXPECT_FALSE(QFile::exists(pathText(ran)));
}

TEST_F(FfmpegExportSessionTest, WithoutTheProgramTheExportSaysHowToInstallIt)
{
    const QString source = temp.file(u"clip.mov"_s, "film");
    FfmpegExportSession session(setup(source, "clip.mp4", std::nullopt));
    EXPECT_EQ(runExport(session, {}, [] { return false; }),
              ExportOutcome::failed(u"ffmpeg is not installed — sudo apt install ffmpeg"_s));
    EXPECT_TRUE(outEntries().isEmpty());
}

TEST_F(FfmpegExportSessionTest, TheEstimateIsTheProfilesRateOverTheDuration)
{
    const QString source = clip(u"clip.mov"_s, u"testsrc2=size=64x36"_s);
    // The length is read from the file and not taken as 1, since the container may differ slightly
    // and the first two estimates must match exactly.
    const double duration = MediaProbe::probe(nativePath(source))->duration;
    const FfmpegExportSession h264(setup(source, "clip.mp4", realFfmpeg(), VideoFormat::mp4H264));
    // Bits per second times seconds, divided by 8, gives bytes: at exactly one second 8256000 / 8
    // = 1032000, and 256000 / 8 = 32000 for sound alone. The cast drops any fraction.
    EXPECT_EQ(estimatedOutputLength(h264), qint64(8'256'000 * duration / 8));
    const FfmpegExportSession sound(setup(source, "clip.m4a", realFfmpeg(), VideoFormat::audioOnly));
    EXPECT_EQ(estimatedOutputLength(sound), qint64(256'000 * duration / 8));
    // A pass-through copy is as large as its source.
    const FfmpegExportSession copy(setup(source, "clip.mov", realFfmpeg(), VideoFormat::subtitles));
    EXPECT_NEAR(double(estimatedOutputLength(copy)), double(QFile(source).size()), QFile(source).size() * 0.1);
    // Text has no length to multiply by, so the estimate is 0 and not an error.
    const FfmpegExportSession unknown(setup(temp.file(u"text.mov"_s, "words"), "x.mp4", realFfmpeg()));
    EXPECT_EQ(estimatedOutputLength(unknown), 0);
}

} // namespace
} // namespace tarnwick::MediaConvert
