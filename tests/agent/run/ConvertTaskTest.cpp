/*
 * Follows convertTask from a source and a chosen target to the files it writes, for sounds,
 * videos, subtitles, models, pictures and documents. convertTarget turns a source and an extension
 * into a target, and the kind of target decides which engine runs. Some tests replace single
 * engine functions to record what they are given or to throw; the others run the standard engine
 * and inspect the real output. Throughout, results must land beside the source without overwriting
 * a file already there. The last test stops a running office conversion from another thread.
 */
#include "agent/run/ConvertTask.h"

#include "core/jobs/CancelFlag.h"
#include "media/scene/SceneLoader.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/OfficeRuns.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class ConvertTaskTest : public tarnwick::test::TempFolderTest {
protected:
    // Unwraps a success. On a failure it records the sentence and returns an empty list, so the
    // caller's comparison fails too but the test goes on.
    QList<QUrl> ok(const StepResult<QList<QUrl>>& result)
    {
        if (!result.value()) {
            ADD_FAILURE() << result.failure()->toStdString();
            return {};
        }
        return *result.value();
    }
};

TEST_F(ConvertTaskTest, ASoundGoesToAFreeNameBesideItsSource)
{
    const QString song = temp / u"song.flac"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(song, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=0.2"_s}));
    // Takes the plain name, so the first result has to be called "song (copy).mp3".
    temp.file(u"song.mp3"_s, "earlier");
    const std::optional<ConvertTarget> target = convertTarget(fileURL(song), u"mp3"_s);
    ASSERT_TRUE(target);
    ConvertEngine engine = ConvertEngine::standard();
    QStringList asked;
    engine.sound = [&](const QUrl& source, const QUrl& output, MediaConvert::AudioFormat format,
                       const ConvertEngine::Cancel&) {
        asked.append(source.fileName() + u" → "_s + output.fileName() + u" as "_s + format.rawValue());
        // NewOnly refuses an existing file, which proves that the name handed to the engine was
        // free. Creating the file also matters for the second run: it takes "(copy)", so that run
        // moves on to "(copy 2)".
        QFile written(localPath(output));
        ASSERT_TRUE(written.open(QIODevice::NewOnly));
    };
    EXPECT_EQ(ok(convertTask(fileURL(song), *target, engine)), QList<QUrl>{fileURL(temp / u"song (copy).mp3"_s)});
    EXPECT_EQ(ok(convertTask(fileURL(song), *target, engine)), QList<QUrl>{fileURL(temp / u"song (copy 2).mp3"_s)});
    EXPECT_EQ(asked, (QStringList{u"song.flac → song (copy).mp3 as mp3"_s, u"song.flac → song (copy 2).mp3 as mp3"_s}));
}

TEST_F(ConvertTaskTest, EachFamilyReachesItsOwnEngine)
{
    const QString clip = temp / u"clip.mov"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(
        clip, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=64x48:rate=10:duration=0.3"_s, u"-pix_fmt"_s, u"yuv420p"_s}));
    const QUrl subtitles = fileURL(temp.file(u"talk.srt"_s, "1\n00:00:01,000 --> 00:00:02,000\nHello\n"));
    const std::optional<ConvertTarget> toMp4 = convertTarget(fileURL(clip), u"mp4"_s);
    const std::optional<ConvertTarget> toVtt = convertTarget(subtitles, u"vtt"_s);
    ASSERT_TRUE(toMp4 && toVtt);
    // The extension mp4 alone doesn't name a codec; convertTarget settles on H.264.
    EXPECT_EQ(std::get<MediaConvert::VideoFormat>(*toMp4), MediaConvert::VideoFormat::mp4H264);

    EXPECT_EQ(ok(convertTask(subtitles, *toVtt, ConvertEngine::standard())),
              QList<QUrl>{fileURL(temp / u"talk.vtt"_s)});
    QFile vtt(temp / u"talk.vtt"_s);
    ASSERT_TRUE(vtt.open(QIODevice::ReadOnly));
    // The cue number is dropped, the comma before the milliseconds becomes a dot and the WEBVTT
    // header is added.
    EXPECT_EQ(vtt.readAll(), "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHello\n");
    // The clip has a picture and nothing else.
    const ConvertTarget toTracks = MediaConvert::VideoFormat::subtitles;
    EXPECT_EQ(*convertTask(fileURL(clip), toTracks, ConvertEngine::standard()).failure(),
              u"clip.mov has no subtitle track (burned-in subtitles are part of the picture and can't be taken out)."_s);

    ConvertEngine engine = ConvertEngine::standard();
    QList<QUrl> folders;
    // The return type has to be written out: a lambda that does nothing but throw would otherwise
    // be deduced to return void. The thrown message comes back as the failure.
    engine.video = [](const QUrl&, MediaConvert::VideoFormat, const ConvertEngine::Cancel&) -> QUrl {
        throw Error(u"The video is damaged."_s);
    };
    // This engine gets a folder and chooses the file itself, unlike the sound engine above, which
    // gets a finished output name. Returning the source shows that convertTask reports the
    // engine's URL and doesn't work out its own.
    engine.subtitle = [&](const QUrl& source, SubtitleConvert::Format, const QUrl& folder) {
        folders.append(folder);
        return source;
    };
    EXPECT_EQ(*convertTask(fileURL(clip), *toMp4, engine).failure(), u"The video is damaged."_s);
    EXPECT_EQ(ok(convertTask(subtitles, *toVtt, engine)), QList<QUrl>{subtitles});
    EXPECT_EQ(folders, QList<QUrl>{fileURL(temp.path())});
}

TEST_F(ConvertTaskTest, TheStandardEngineExportsAModelBesideItsSource)
{
    // Four corners joined by four faces make a closed tetrahedron, so the exported file must load
    // with 4 triangles.
    const QUrl model = fileURL(temp.file(u"a.obj"_s, "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                                     "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n"));
    const std::optional<ConvertTarget> toStl = convertTarget(model, u"stl"_s);
    ASSERT_TRUE(toStl);
    EXPECT_EQ(ok(convertTask(model, *toStl, ConvertEngine::standard())), QList<QUrl>{fileURL(temp / u"a.stl"_s)});
    EXPECT_EQ(sceneCounts(loadScene(fileURL(temp / u"a.stl"_s))).triangles, 4);

    // Two points and no face leave nothing to export. The loader's own sentence comes back as the
    // failure.
    const QUrl empty = fileURL(temp.file(u"points.obj"_s, "v 0 0 0\nv 1 0 0\n"));
    EXPECT_EQ(*convertTask(empty, *toStl, ConvertEngine::standard()).failure(), u"FBX file has no meshes"_s);
}

TEST_F(ConvertTaskTest, TheStandardEngineConvertsAVideoBesideItsSource)
{
    const QString clip = temp / u"clip.mov"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(
        clip, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=64x48:rate=10:duration=0.3"_s, u"-pix_fmt"_s, u"yuv420p"_s}));
    // This earlier file must keep both its name and its contents, so the new video goes to "clip
    // (copy).mp4".
    temp.file(u"clip.mp4"_s, "earlier");
    const std::optional<ConvertTarget> toMp4 = convertTarget(fileURL(clip), u"mp4"_s);
    ASSERT_TRUE(toMp4);
    EXPECT_EQ(ok(convertTask(fileURL(clip), *toMp4, ConvertEngine::standard())),
              QList<QUrl>{fileURL(temp / u"clip (copy).mp4"_s)});
    QFile earlier(temp / u"clip.mp4"_s);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    // The options make ffprobe print just the codec name of the first video stream, without
    // section headers or keys, so the trimmed output can be compared as a whole.
    QProcess probe;
    probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-select_streams"_s, u"v:0"_s, u"-show_entries"_s,
                               u"stream=codec_name"_s, u"-of"_s, u"default=nw=1:nk=1"_s, temp / u"clip (copy).mp4"_s});
    ASSERT_TRUE(probe.waitForFinished(30'000));
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "h264");
}

TEST_F(ConvertTaskTest, TheStandardEngineConvertsASoundThroughTheAudioConverter)
{
    const QString song = temp / u"song.wav"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(song, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=0.3"_s}));
    const std::optional<ConvertTarget> target = convertTarget(fileURL(song), u"flac"_s);
    ASSERT_TRUE(target);
    EXPECT_EQ(ok(convertTask(fileURL(song), *target, ConvertEngine::standard())),
              QList<QUrl>{fileURL(temp / u"song.flac"_s)});
    QProcess probe;
    probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"stream=codec_name"_s, u"-of"_s,
                               u"default=nw=1:nk=1"_s, temp / u"song.flac"_s});
    ASSERT_TRUE(probe.waitForFinished(30'000));
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "flac");

    // This file is never created. The target worked out for song.wav is used again, so it is
    // convertTask that has to notice the missing source.
    const QString gone = temp / u"gone.wav"_s;
    EXPECT_EQ(*convertTask(fileURL(gone), *target, ConvertEngine::standard()).failure(),
              u"gone.wav isn’t there any more — it was moved, renamed or deleted."_s);
}

TEST_F(ConvertTaskTest, APictureIsWrittenByTheImageConverter)
{
    QFile file(temp / u"shot.png"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::solidPicture(8, 8, Qt::blue, "png"));
    // Closing flushes the buffered bytes to disk before the converter reads the file.
    file.close();
    const QUrl source = fileURL(temp / u"shot.png"_s);
    // The extension comes from the format: jpeg gives .jpg.
    EXPECT_EQ(ok(convertTask(source, ImageFormat(ImageFormat::jpeg), ConvertEngine::standard())),
              QList<QUrl>{fileURL(temp / u"shot.jpg"_s)});
}

TEST_F(ConvertTaskTest, ADocumentIsWrittenByTheDocumentConverter)
{
    const QUrl source = fileURL(temp.file(u"notes.md"_s, "# Notes\n\nSome *text*.\n"));
    const std::optional<ConvertTarget> toPdf = convertTarget(source, u"pdf"_s);
    ASSERT_TRUE(toPdf);
    EXPECT_EQ(ok(convertTask(source, *toPdf, ConvertEngine::standard())), QList<QUrl>{fileURL(temp / u"notes.pdf"_s)});
    QFile written(temp / u"notes.pdf"_s);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Every PDF starts with this signature; the rest of the contents isn't checked here.
    EXPECT_TRUE(written.read(5).startsWith("%PDF-"));
}

TEST_F(ConvertTaskTest, TheRunsStopEndsARealOfficeConversionAndLeavesNothing)
{
    // Long enough that the office program is still at work when the stop arrives.
    const QUrl letter = fileURL(temp.file(u"letter.rtf"_s, test::longRichText(20000)));
    // The letter's path tells the office process of this test from others on the machine.
    const QByteArray marker = nativePath(letter);
    const std::optional<ConvertTarget> toDocx = convertTarget(letter, u"docx"_s);
    ASSERT_TRUE(toDocx);
    const auto cancel = std::make_shared<CancelFlag>();
    std::optional<StepResult<QList<QUrl>>> result;
    // convertTask blocks until the conversion is over, so it needs a thread of its own for the
    // stop to come from outside. result is written there and read only after the join, so it needs
    // no lock.
    std::thread step([&] { result = convertTask(letter, *toDocx, ConvertEngine::standard(), cancel); });
    // Stop is pressed once the office program is at work on the letter.
    bool officeSeen = false;
    // Looks up to 3000 times, 10 milliseconds apart, so it gives up after about 30 seconds.
    for (int look = 0; look < 3000 && !officeSeen; ++look) {
        officeSeen = !test::processesMentioning(marker).isEmpty();
        if (!officeSeen)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Cancelling and joining come before the first ASSERT, even when no office process was seen. A
    // failed ASSERT returns at once, and destroying a thread that hasn't been joined ends the
    // whole program.
    cancel->cancel();
    step.join();
    ASSERT_TRUE(officeSeen) << "LibreOffice (scripts/install-deps) never ran";
    EXPECT_TRUE(test::processesMentioning(marker).isEmpty()) << "an office process outlived the step";
    ASSERT_TRUE(result && result->failure());
    EXPECT_EQ(*result->failure(), u"Cancelled."_s);
    // Hidden entries are included so that a leftover lock file or working folder would show up
    // too.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"letter.rtf"_s});
}

} // namespace
} // namespace tarnwick::Agent
