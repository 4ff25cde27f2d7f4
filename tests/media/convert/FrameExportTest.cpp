/*
 * Exports the frames of generated clips as picture files and checks the folder, file names,
 * picture sizes and codecs that come out. The run helper calls exportFrames and turns a thrown
 * ConvertError into a return value, so an empty result means success. After such a run `made` is
 * the new folder, which the tests list and read. A failed run leaves `made` as it was, so those
 * tests look into the out folder directly.
 */
#include "media/convert/FrameExport.h"

#include "media/convert/ConvertError.h"
#include "media/convert/MediaTools.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <atomic>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

using Reason = ConvertError::Reason;

// std::get throws if the kind holds something other than Frames. As this is set up before the
// tests run, such a change would end the whole program and not fail a single test.
const VideoFormat::Frames kPng = std::get<VideoFormat::Frames>(VideoFormat(VideoFormat::pngFrames).kind());

class FrameExportTest : public test::TempFolderTest {
protected:
    QString clip(const QString& name, const test::Clip& made = {})
    {
        // ASSERT can't be used in a function that returns a value, so a failed clip is noted here
        // and the test goes on with a path that may not exist.
        const QString path = temp / name;
        EXPECT_TRUE(test::makeClip(path, made));
        return path;
    }

    // Called repeatedly within a test, also once exports have filled the folder. Callers count on
    // its contents staying.
    QString out() { return temp.folder(u"out"_s); }

    static QStringList entries(const QString& folder)
    {
        // Hidden entries count, so leftovers show up. Sorting by name puts frames in order,
        // because their numbers are padded to one width.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The error of an export, none when it worked (`made` is then the folder).
    std::optional<ConvertError> run(const QString& source, const VideoFormat::Frames& target = kPng,
                                    VideoSize size = VideoSize::source,
                                    const std::function<bool()>& isCancelled = [] { return false; },
                                    const AudioTools& tools = AudioTools::found())
    {
        try {
            made = exportFrames(fileURL(source), fileURL(out()), target, size, [this](double fraction) {
                reached = fraction;
            }, isCancelled, tools);
            return std::nullopt;
        } catch (const ConvertError& failure) {
            return failure;
        }
    }

    QUrl made;
    // Atomic, so that the progress callback may run on a thread other than the test's.
    std::atomic<double> reached = 0;
};

TEST_F(FrameExportTest, EveryFrameBecomesANumberedFileInAFreshFolder)
{
    const QString source = clip(u"clip.mov"_s, {.size = {192, 108}, .seconds = 10});
    ASSERT_FALSE(run(source));
    EXPECT_EQ(made, fileURL(out() + u"/clip frames"_s));
    const QStringList frames = entries(localPath(made));
    // 10 seconds at 25 frames a second make 250 files, numbered from 1 and not from 0.
    ASSERT_EQ(frames.size(), 250);
    EXPECT_EQ(frames.first(), u"clip_00001.png"_s);
    EXPECT_EQ(frames.last(), u"clip_00250.png"_s);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(QImageReader(localPath(made) + u"/clip_00250.png"_s).size(), QSize(192, 108));

    // A second run, and a run where a file took the name, each get a folder of their own.
    ASSERT_FALSE(run(clip(u"short.mov"_s, {.seconds = 0.2})));
    temp.file(u"out/short frames 2"_s, "a file");
    ASSERT_FALSE(run(temp / u"short.mov"_s));
    // The first short run took "short frames" and the plain file holds "short frames 2", so 3 is
    // the next free number. 0.2 seconds at 25 a second give the 5 frames.
    EXPECT_EQ(made, fileURL(out() + u"/short frames 3"_s));
    EXPECT_EQ(entries(localPath(made)).size(), 5);
}

TEST_F(FrameExportTest, FramesShrinkToTheSizeKeepingOddSidesAndComeOutUpright)
{
    // 0.04 seconds at 25 frames a second is a single frame, which is enough to measure.
    const QString wide = clip(u"wide.mp4"_s, {.size = {1920, 1080}, .seconds = 0.04});
    // The test picture has even sides; x264 keeps odd ones in 4:4:4.
    const QString odd = clip(u"odd.mp4"_s, {.size = {1000, 564}, .seconds = 0.04, .pixelFormat = u"yuv444p"_s,
                                            .extra = {u"-vf"_s, u"format=yuv444p,crop=1000:563"_s}});
    const QString stored = clip(u"stored.mp4"_s, {.size = {320, 180}, .seconds = 0.04});
    const QString turned = temp / u"turned.mp4"_s;
    // The streams are copied, so the stored picture stays 320 by 180 and just the rotation mark is
    // added. An export that ignored the mark would give frames lying on their side.
    ASSERT_TRUE(test::makeWithFfmpeg(turned, {u"-i"_s, stored, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                                              u"rotate=90"_s}));
    struct Case {
        QString source;
        VideoSize size;
        QSize frame;
    };
    // The odd clip is 1000 by 563: scaled to a height of 540 its width is 1000 * 540 / 563 =
    // 959.15, and 959 is kept where an even side would be 958 or 960. The last case asks for more
    // than the source has, and the frame is not enlarged.
    const Case cases[] = {
        {wide, VideoSize::p720, {1280, 720}},
        {odd, VideoSize::p540, {959, 540}},   // 959.15: odd, unlike a movie's
        {turned, VideoSize::source, {180, 320}},
        {wide, VideoSize::uhd, {1920, 1080}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.source.toStdString() + " " + item.size.rawValue().toStdString());
        ASSERT_FALSE(run(item.source, kPng, item.size));
        // The wide clip is exported twice and gets a new folder each time, so the folder is taken
        // from `made` and not built from the name.
        const QStringList frames = entries(localPath(made));
        ASSERT_FALSE(frames.isEmpty());
        EXPECT_EQ(QImageReader(localPath(made) + u'/' + frames.first()).size(), item.frame);
    }
}

TEST_F(FrameExportTest, EachFormatWritesItsOwnKindOfFile)
{
    const QString source = clip(u"clip.mp4"_s, {.size = {64, 48}, .seconds = 0.08});
    for (const VideoFormat::Value format : {VideoFormat::pngFrames, VideoFormat::jpegFrames, VideoFormat::tiffFrames,
                                            VideoFormat::exrFrames, VideoFormat::tgaFrames, VideoFormat::jp2Frames}) {
        const auto target = std::get<VideoFormat::Frames>(VideoFormat(format).kind());
        SCOPED_TRACE(target.ext.toStdString());
        ASSERT_FALSE(run(source, target));
        const QString first = localPath(made) + u"/clip_00001."_s + target.ext;
        const QStringList probe{u"-v"_s, u"error"_s, u"-show_entries"_s, u"stream=codec_name,width"_s, u"-of"_s,
                                u"csv=p=0"_s, first};
        // ffprobe looks at what is in the file, so a picture of another kind under the right
        // extension is noticed. It prints one line with codec and width, such as "png,64".
        QProcess process;
        process.start(u"ffprobe"_s, probe);
        ASSERT_TRUE(process.waitForFinished(30'000));
        // ffprobe names the codec, not the encoder. For libopenjpeg the two differ; for the other
        // formats here the encoder's name is the codec's as well.
        const QByteArray codec = frameEncoding(target.ext)->encoder == "libopenjpeg"
            ? QByteArray("jpeg2000")
            : frameEncoding(target.ext)->encoder;
        EXPECT_EQ(process.readAllStandardOutput().trimmed(), codec + ",64");
    }
}

TEST_F(FrameExportTest, SixDigitsWhenThePlannedCountHasSix)
{
    // 10 seconds at 25 a second plan 250 frames, three digits widened to the least width of 5. The
    // next line plans 123456 / 25 * 25 = 123456 frames, which need 6.
    EXPECT_EQ(frameNumberWidth(plannedFrameCount(10, 25)), 5);
    EXPECT_EQ(frameNumberWidth(plannedFrameCount(123456.0 / 25, 25)), 6);
    EXPECT_EQ(plannedFrameCount(10, 0), 250);  // an unknown rate counts as 25
    // An empty length still plans one frame, so the count is never 0 here.
    EXPECT_EQ(plannedFrameCount(0, 25), 1);
    EXPECT_EQ(plannedFrameCount(0.2, 0.5), 1);  // a rate below 1 counts as 1
}

TEST_F(FrameExportTest, ANameThatLooksLikeAPatternOrAnOptionStaysAName)
{
    // In an output pattern %d would be replaced by the frame number, and the dash could be read as
    // an option. Both must come back unchanged in the two names that 0.08 seconds give.
    const QString source = clip(u"-50%d clip.mp4"_s, {.size = {64, 48}, .seconds = 0.08});
    const std::optional<ConvertError> failure = run(source);
    ASSERT_FALSE(failure) << failure->message().toStdString();
    EXPECT_EQ(entries(localPath(made)), (QStringList{u"-50%d clip_00001.png"_s, u"-50%d clip_00002.png"_s}));
}

TEST_F(FrameExportTest, FailuresSayWhyAndKeepOnlyWhatTheyShould)
{
    const QString sound = temp / u"sound.m4a"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(sound, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=duration=1"_s}));
    // Sound alone has no frames to write, and the export has to notice this before it makes a
    // folder.
    const std::optional<ConvertError> noPicture = run(sound);
    ASSERT_TRUE(noPicture);
    EXPECT_EQ(noPicture->reason(), Reason::unreadable);
    EXPECT_TRUE(entries(out()).isEmpty());

    const QString source = clip(u"clip.mp4"_s, {.size = {64, 48}, .seconds = 0.2});
    // This target is put together by hand, with an extension for which there is no encoder.
    const std::optional<ConvertError> noEncoder = run(source, {u"public.webp"_s, u"webp"_s});
    ASSERT_TRUE(noEncoder);
    EXPECT_EQ(noEncoder->reason(), Reason::noEncoder);
    EXPECT_EQ(noEncoder->message(), u"Tarnwick has no WEBP encoder."_s);
    EXPECT_TRUE(entries(out()).isEmpty()) << "no folder is made for frames that cannot be written";

    // A program that writes three frames and then fails keeps them.
    const QString fake = temp.file(u"bin/ffmpeg"_s, "#!/bin/sh\n"
                                                    "for last; do :; done\n"
                                                    "pattern=${last#file:}\n"
                                                    "for n in 1 2 3; do printf x > \"$(printf \"$pattern\" $n)\"; done\n"
                                                    "echo 'broken picture at 0:03' >&2\n"
                                                    "exit 1\n");
    // The script fills its numbers into the output pattern with printf, as ffmpeg would:
    // clip_%05d.png and 1 give clip_00001.png.
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AudioTools broken;
    broken.ffmpeg = toolURL(u"ffmpeg"_s, {temp / u"bin"_s});
    const std::optional<ConvertError> midway = run(source, kPng, VideoSize::source, [] { return false; }, broken);
    ASSERT_TRUE(midway);
    EXPECT_EQ(midway->message(), u"clip.mp4: broken picture at 0:03"_s);
    // The folder has no number after its name, because the two failed runs before it left none
    // behind.
    EXPECT_EQ(entries(out() + u"/clip frames"_s),
              (QStringList{u"clip_00001.png"_s, u"clip_00002.png"_s, u"clip_00003.png"_s}));
}

TEST_F(FrameExportTest, CancellingRemovesTheFolderAndItsFrames)
{
    // 250 large frames leave much to do after the fortieth, so the cancel falls in the middle of
    // the work.
    const QString source = clip(u"clip.mp4"_s, {.size = {1920, 1080}, .seconds = 10});
    temp.file(u"out/keep.txt"_s, "mine");
    // The path is worked out ahead because `made` is set only when an export returns. Until the
    // folder exists its listing is empty, and the poll answers no.
    const QString folder = out() + u"/clip frames"_s;
    // Cancelled once some frames are there.
    const std::optional<ConvertError> cancelled =
        run(source, kPng, VideoSize::source, [&folder] { return entries(folder).size() >= 40; });
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->reason(), Reason::cancelled);
    // The file put there before the run stays, so the clean-up takes the export's own folder and
    // not all of the destination.
    EXPECT_EQ(entries(out()), QStringList{u"keep.txt"_s});
}

} // namespace
} // namespace tarnwick::MediaConvert
