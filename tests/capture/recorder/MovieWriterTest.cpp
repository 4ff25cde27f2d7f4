/*
 * Drives the movie writer through its setup with real encoders and checks the files it leaves on
 * disk. Most tests build a request in a temporary folder, feed generated samples on nanosecond
 * host times that count from a fixed session start, finish, and then compare what ffprobe and the
 * box list report. A subclass that refuses chosen setup steps covers the fallback of settings and
 * the removal of the file. The last tests cover files that belong to somebody else: one already at
 * the path, or one put there while the writer is alive or after it has finished.
 */
#include "MovieFixtures.h"

#include "capture/recorder/OutputSize.h"
#include "capture/recorder/RecorderError.h"
#include "capture/recorder/WriterSetup.h"
#include "support/RealRefusals.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace tarnwick {
namespace {

using test::bgraSample;
using test::toneSample;

constexpr qint64 kSecond = 1'000'000'000;
// An arbitrary host time the session starts at.
constexpr qint64 kStart = 5'000 * kSecond;

class MovieWriterTest : public test::TempFolderTest {
protected:
    // Input 0 of the resulting writer takes the pictures, and each entry of `kinds` adds a sound
    // input after it in the same order. Tests that need another size or frame rate change the
    // returned request before using it.
    WriterSetup::Request request(const QString& name, RecordingFormat format, QStringList kinds = {}) const
    {
        WriterSetup::Request made;
        made.path = QFile::encodeName(temp / name);
        made.width = 320;
        made.height = 240;
        made.format = format;
        made.frameRate = 30;
        made.audioKinds = std::move(kinds);
        return made;
    }

    // `seconds` of pictures at the frame rate and of sound on every input
    // after the first, in buffers of 1024 frames, then finishes; with
    // `endsAt`, the session ends that many seconds after its start.
    static void record(MovieWriter& writer, int width, int height, int frameRate, double seconds,
                       std::optional<double> endsAt = std::nullopt)
    {
        // The session must be open before the first append, because the writer turns samples away
        // until then. A failed ASSERT in here leaves only this helper, not the test that called
        // it.
        writer.startSession(kStart);
        const int pictures = int(seconds * frameRate);
        const qint64 soundFrames = qint64(seconds * 48000);
        qint64 soundAt = 0;
        for (int index = 0; index < pictures; ++index) {
            // Multiplying before dividing keeps rounding from adding up: at 30 a second picture 1
            // lies 33,333,333 ns after the start and picture 30 exactly one second after it.
            const qint64 pts = kStart + index * kSecond / frameRate;
            ASSERT_TRUE(writer.append(0, bgraSample(width, height, index, pts))) << index;
            // Sound is fed until it has passed the current picture, so the inputs advance
            // together. At 30 pictures a second, picture 0 brings the buffer at 0 ms and picture 1
            // the one at 21.3 ms; the next, at 42.7 ms, waits for picture 2.
            while (soundAt * kSecond / 48000 <= pts - kStart && soundAt < soundFrames) {
                // The first sound input gets a mono tone and later ones stereo, which matches
                // tracks asked for as "mic" and then "system".
                for (std::size_t input = 1; input < writer.inputs().size(); ++input)
                    ASSERT_TRUE(writer.append(input, toneSample(48000, input == 1 ? 1 : 2, 1024,
                                                                kStart + soundAt * kSecond / 48000)));
                soundAt += 1024;
            }
        }
        // The end has to be given before finish(), which completes the movie.
        if (endsAt)
            writer.endSession(kStart + qint64(*endsAt * double(kSecond)));
        writer.finish();
    }
};

TEST_F(MovieWriterTest, EachFormatWritesAPlayableMovieWithItsTracksInOrder)
{
    // `indexFirst` is checked twice below: as the writer's own answer about network use, and as
    // the place of the "moov" box in the finished file.
    const struct {
        RecordingFormat format;
        const char* name;
        const char* codec;
        const char* profile;
        bool indexFirst;
    } cases[] = {
        {RecordingFormat::mp4H264, "a.mp4", "h264", "High", true},
        {RecordingFormat::mp4HEVC, "b.mp4", "hevc", "Main", true},
        {RecordingFormat::movH264, "c.mov", "h264", "High", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::unique_ptr<MovieWriter> writer = WriterSetup::makeWriterNow(
            request(QString::fromLatin1(each.name), each.format, {QStringLiteral("mic"), QStringLiteral("system")}));
        ASSERT_EQ(writer->inputs().size(), 3u);
        EXPECT_EQ(writer->optimisedForNetwork(), each.indexFirst);
        record(*writer, 320, 240, 30, 2.0);
        // Called for the QuickTime case too, where the movie must keep its index behind the media
        // data.
        writer->rewriteForNetwork();
        const QString path = temp / QString::fromLatin1(each.name);

        const QJsonArray streams = test::probedStreams(path);
        ASSERT_EQ(streams.size(), 3);
        const QJsonObject video = streams[0].toObject();
        EXPECT_EQ(video.value("codec_type").toString(), "video");
        EXPECT_EQ(video.value("codec_name").toString(), each.codec);
        EXPECT_EQ(video.value("profile").toString(), each.profile);
        EXPECT_EQ(video.value("width").toInt(), 320);
        EXPECT_EQ(video.value("height").toInt(), 240);
        EXPECT_EQ(video.value("pix_fmt").toString(), "yuv420p");
        // HEVC in MP4 can be tagged "hvc1" or "hev1", and Apple's players expect the first.
        if (each.format == RecordingFormat::mp4HEVC) {
            EXPECT_EQ(video.value("codec_tag_string").toString(), "hvc1");
        }
        // Streams 1 and 2 follow the order of the requested kinds: the mono microphone, then the
        // stereo system sound.
        const int channels[] = {1, 2};
        for (int track = 1; track <= 2; ++track) {
            const QJsonObject sound = streams[track].toObject();
            EXPECT_EQ(sound.value("codec_name").toString(), "aac") << track;
            EXPECT_EQ(sound.value("sample_rate").toString(), "48000") << track;
            EXPECT_EQ(sound.value("channels").toInt(), channels[track - 1]) << track;
        }
        // The tolerance leaves room for sound, which comes in whole buffers: the last one begins
        // at or before the last picture at 1.967 s and ends near 1.984 s.
        EXPECT_NEAR(test::probedFormat(path).value("duration").toString().toDouble(), 2.0, 0.1);

        const std::vector<test::DecodedFrame> frames = test::decodedFrames(path);
        // Two seconds at 30 a second make 60 pictures. Without an explicit session end no held
        // picture is added, unlike in the next test.
        ASSERT_EQ(frames.size(), 60u);
        EXPECT_EQ(frames.front().seconds, 0);
        int sinceKey = 0;
        // Strictly rising times show that the encoder's reordering left neither duplicates nor
        // steps back in presentation order.
        for (std::size_t at = 1; at < frames.size(); ++at) {
            EXPECT_GT(frames[at].seconds, frames[at - 1].seconds) << at;
            sinceKey = frames[at].key ? 0 : sinceKey + 1;
            EXPECT_LT(sinceKey, 60) << "a key frame at least every two seconds, at " << at;
        }
        EXPECT_TRUE(frames.front().key);

        const QStringList boxes = test::topLevelBoxes(path);
        ASSERT_TRUE(boxes.contains("moov") && boxes.contains("mdat")) << boxes.join(',').toStdString();
        // Comparing the order with a flag tests both directions, so a QuickTime file with its
        // index in front would fail as well.
        EXPECT_EQ(boxes.indexOf("moov") < boxes.indexOf("mdat"), each.indexFirst) << boxes.join(',').toStdString();
        // The cases share one folder, so the listing is narrowed to names that contain this
        // movie's name. Hidden files are listed too, to catch a temporary copy whose name starts
        // with a dot.
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).filter(QString::fromLatin1(each.name)),
                  QStringList{QString::fromLatin1(each.name)})
            << "no temporary copy is left";
    }
}

TEST_F(MovieWriterTest, TheLastPictureIsHeldUntilTheSessionEndsOnBothTimeLines)
{
    // The pictures stop (a screen that stopped changing, pictures dropped
    // under load) well before the session ends, or the end comes with the
    // last one; the encoder reorders pictures, so the track's decoding
    // times must reach the hold as well as its showing times.
    const struct {
        // The held picture lasts one frame, so the track ends 1/30 s after it. In "gap.mp4" 15
        // pictures stop before 0.5 s, the held one stands at 2.0 s and the track ends at 2.033 s.
        // In "at-last.mp4" the end falls on the last picture at 29/30 s, so the held one moves to
        // the next free place, 1.0 s, and the track ends at 1.033 s.
        RecordingFormat format;
        const char* name;
        double pictures;
        double endsAt;
        double videoEnds;
    } cases[] = {
        {RecordingFormat::mp4H264, "gap.mp4", 0.5, 2.0, 2.0 + 1.0 / 30},
        {RecordingFormat::mp4HEVC, "gap-hevc.mp4", 0.5, 2.0, 2.0 + 1.0 / 30},
        {RecordingFormat::movH264, "gap.mov", 0.5, 2.0, 2.0 + 1.0 / 30},
        {RecordingFormat::mp4H264, "long.mp4", 1.0, 9.0, 9.0 + 1.0 / 30},
        {RecordingFormat::mp4H264, "at-last.mp4", 1.0, 29.0 / 30, 1.0 + 1.0 / 30},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::unique_ptr<MovieWriter> writer =
            WriterSetup::makeWriterNow(request(QString::fromLatin1(each.name), each.format, {QStringLiteral("mic")}));
        record(*writer, 320, 240, 30, each.pictures, each.endsAt);
        writer->rewriteForNetwork();
        const QString path = temp / QString::fromLatin1(each.name);
        const QJsonArray streams = test::probedStreams(path);
        ASSERT_EQ(streams.size(), 2);
        // The track's length and the container's are checked apart, since a container could report
        // the right duration while its video track stops short.
        EXPECT_NEAR(streams[0].toObject().value("duration").toString().toDouble(), each.videoEnds, 0.02)
            << "the video track's own length";
        EXPECT_NEAR(test::probedFormat(path).value("duration").toString().toDouble(), each.videoEnds, 0.02);
        const std::vector<test::DecodedFrame> frames = test::decodedFrames(path);
        // For 0.5 s this is 15 + 1 = 16 frames, for 1.0 s it is 31.
        ASSERT_EQ(frames.size(), std::size_t(each.pictures * 30) + 1) << "the pictures and the held one";
        // The later of the two times wins: 2.0 s for the gaps, but 1.0 s for "at-last.mp4", whose
        // session ends at 0.967 s.
        EXPECT_NEAR(frames.back().seconds, std::max(each.endsAt, each.pictures), 0.002);
    }
}

TEST_F(MovieWriterTest, OddCaptureSizesAndAStillFrameRate)
{
    // The output size is rounded down to even sides, here 1000 × 600, while the pictures appended
    // below keep 1001 × 601.
    const PixelSize size = outputSize(1001, 601, RecordingFormat::mp4H264);
    WriterSetup::Request odd = request(QStringLiteral("odd.mp4"), RecordingFormat::mp4H264);
    odd.width = size.width;
    odd.height = size.height;
    // A rate of 0 is treated as one picture a second, so the two-second key-frame distance becomes
    // an interval of 2 frames.
    odd.frameRate = 0;
    std::unique_ptr<MovieWriter> writer = WriterSetup::makeWriterNow(odd);
    EXPECT_EQ(writer->inputs().front().video->keyFrameInterval, 2);
    // One picture a second, captured at the odd size and scaled in.
    record(*writer, 1001, 601, 1, 7.0);
    const QJsonArray streams = test::probedStreams(temp / "odd.mp4");
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0].toObject().value("width").toInt(), 1000);
    EXPECT_EQ(streams[0].toObject().value("height").toInt(), 600);
    const std::vector<test::DecodedFrame> frames = test::decodedFrames(temp / "odd.mp4");
    ASSERT_EQ(frames.size(), 7u);
    // Seven pictures stand at seconds 0 to 6, with key frames due at 0, 2, 4 and 6. Further key
    // frames in between would not fail the test.
    for (std::size_t at = 0; at < frames.size(); ++at) {
        EXPECT_NEAR(frames[at].seconds, double(at), 0.001);
        if (at % 2 == 0) {
            EXPECT_TRUE(frames[at].key) << "key frames two frames apart, at " << at;
        }
    }
}

// One session takes a mix of good and bad samples. A refused append must leave no trace, which the
// picture count, the decoded frames and the sound length confirm at the end.
TEST_F(MovieWriterTest, SamplesBeforeTheSessionOrOutOfOrderAreDropped)
{
    std::unique_ptr<MovieWriter> writer =
        WriterSetup::makeWriterNow(request(QStringLiteral("order.mov"), RecordingFormat::movH264, {"mic"}));
    EXPECT_FALSE(writer->append(0, bgraSample(320, 240, 0, kStart))) << "no session yet";
    writer->startSession(kStart);
    // One nanosecond before the start is already too early for a picture, because a picture can't
    // be trimmed the way sound can.
    EXPECT_FALSE(writer->append(0, bgraSample(320, 240, 0, kStart - 1)));
    EXPECT_TRUE(writer->append(0, bgraSample(320, 240, 1, kStart)));
    EXPECT_TRUE(writer->append(0, bgraSample(320, 240, 2, kStart + kSecond / 2)));
    EXPECT_FALSE(writer->append(0, bgraSample(320, 240, 3, kStart + kSecond / 4))) << "earlier than the last";
    EXPECT_FALSE(writer->append(1, bgraSample(320, 240, 4, kStart + kSecond))) << "a picture on the sound input";
    EXPECT_FALSE(writer->append(0, toneSample(48000, 1, 1024, kStart + kSecond))) << "sound on the picture input";
    // 1024 frames last about 21 ms, so this buffer ends long before the session begins and nothing
    // of it is left to keep.
    EXPECT_FALSE(writer->append(1, toneSample(48000, 1, 1024, kStart - kSecond))) << "wholly before the session";
    // Half a second before the session: only what follows its start is kept.
    EXPECT_TRUE(writer->append(1, toneSample(48000, 1, 48000, kStart - kSecond / 2)));
    // Starts where the kept part of the previous buffer ends, at 0.5 s, and runs to 1.5 s. Its
    // rate and channel count differ from the track's 48000 Hz mono.
    EXPECT_TRUE(writer->append(1, toneSample(44100, 2, 44100, kStart + kSecond / 2))) << "converted";
    EXPECT_TRUE(writer->append(0, bgraSample(320, 240, 5, kStart + kSecond)));
    writer->finish();
    // The pictures at 0, 0.5 and 1 s are the accepted ones. The refused ones must not be counted.
    EXPECT_EQ(writer->picturesWritten(), 3);
    EXPECT_EQ(test::decodedFrames(temp / "order.mov").size(), 3u);
    const QJsonArray streams = test::probedStreams(temp / "order.mov");
    ASSERT_EQ(streams.size(), 2);
    EXPECT_NEAR(streams[1].toObject().value("duration").toString().toDouble(), 1.5, 0.05)
        << "0.5 s kept of the first buffer and 1 s of the second";
}

// A writer that refuses at one step of the setup.
class RefusingWriter : public MovieWriter {
public:
    // No override tests for `settings`: that refusal comes from `accepts`, and the value serves to
    // name the case in failure messages.
    enum class Step { settings, videoInput, audioInput };
    // What it was asked goes to `asked`, which outlives a writer dropped by
    // a refused setup.
    RefusingWriter(const QByteArray& path, Container container, std::function<bool(const VideoSettings&)> accepts,
                   std::optional<Step> refuses, std::vector<VideoSettings>& asked)
        : MovieWriter(path, container), asked_(asked), accepts_(std::move(accepts)), refuses_(refuses)
    {
    }
    // Notes each question before answering it, so refused settings are counted too. The method is
    // const but may still append, because `asked_` is a reference to the test's vector.
    bool canApply(const VideoSettings& settings) const override
    {
        asked_.push_back(settings);
        return accepts_(settings) && MovieWriter::canApply(settings);
    }
    bool addVideoInput(const VideoSettings& settings) override
    {
        // An empty `refuses_` differs from each step, so such a writer goes on to the real method.
        return refuses_ != Step::videoInput && MovieWriter::addVideoInput(settings);
    }
    bool addAudioInput(const AudioSettings& settings) override
    {
        return refuses_ != Step::audioInput && MovieWriter::addAudioInput(settings);
    }
private:
    std::vector<VideoSettings>& asked_;
    std::function<bool(const VideoSettings&)> accepts_;
    std::optional<Step> refuses_;
};

TEST_F(MovieWriterTest, RefusedSettingsAreDroppedInOrder)
{
    // Declared ahead of the writer that refers to it, so it is destroyed after that writer.
    std::vector<MovieWriter::VideoSettings> asked;
    WriterSetup::Request fitting = request(QStringLiteral("fit.mp4"), RecordingFormat::mp4H264, {"system"});
    // The setup makes its writer through this hook, which lets a test put its own subclass in
    // place.
    fitting.makeMovie = [&](const QByteArray& path, MovieWriter::Container container) {
        return std::make_unique<RefusingWriter>(
            path, container, [](const MovieWriter::VideoSettings& settings) { return !settings.highProfile; },
            std::nullopt, asked);
    };
    std::unique_ptr<MovieWriter> writer = WriterSetup::makeWriterNow(fitting);
    ASSERT_EQ(asked.size(), 2u) << "as asked, then without the profile (no rate limits to drop)";
    EXPECT_TRUE(asked[0].highProfile);
    // The input carries the settings that were accepted in the end, not the ones first asked for.
    const MovieWriter::VideoSettings& taken = *writer->inputs().front().video;
    EXPECT_FALSE(taken.highProfile);
    EXPECT_EQ(taken.expectedFrameRate, 30) << "kept: the profile was enough";
    // A movie is recorded with the reduced settings too, to show that the fallback leaves a
    // working writer: 0.5 s gives 15 pictures.
    record(*writer, 320, 240, 30, 0.5);
    EXPECT_EQ(test::decodedFrames(temp / "fit.mp4").size(), 15u);
}

TEST_F(MovieWriterTest, AWriterRefusedAtAnyStepLeavesNoFile)
{
    using Step = RefusingWriter::Step;
    // `asked` counts the settings tried. A writer that accepts none is asked three times before
    // the setup gives up. One that accepts the first but refuses an input is asked once, as a
    // refused input doesn't start another round of settings.
    const struct {
        std::function<bool(const MovieWriter::VideoSettings&)> accepts;
        std::optional<Step> refuses;
        std::size_t asked;
    } cases[] = {
        {[](const MovieWriter::VideoSettings&) { return false; }, Step::settings, 3},
        {[](const MovieWriter::VideoSettings&) { return true; }, Step::videoInput, 1},
        {[](const MovieWriter::VideoSettings&) { return true; }, Step::audioInput, 1},
    };
    for (const auto& each : cases) {
        // Fresh for each case, so the counts don't add up across them.
        std::vector<MovieWriter::VideoSettings> asked;
        WriterSetup::Request refused = request(QStringLiteral("refused.mp4"), RecordingFormat::mp4H264,
                                               {"system", "mic"});
        refused.makeMovie = [&](const QByteArray& path, MovieWriter::Container container) {
            return std::make_unique<RefusingWriter>(path, container, each.accepts, each.refuses, asked);
        };
        // A setup that returns normally reaches the ADD_FAILURE, so a missing exception can't pass
        // unnoticed.
        try {
            WriterSetup::makeWriterNow(refused);
            ADD_FAILURE() << "made despite refusing at step " << int(*each.refuses);
        } catch (const RecorderError& error) {
            EXPECT_EQ(error.message(), "Could not start the video file.");
        }
        // Checked after the exception has left the setup, by which time the refused writer must
        // have cleaned up its path.
        EXPECT_FALSE(QFileInfo::exists(temp / "refused.mp4")) << int(*each.refuses);
        EXPECT_EQ(asked.size(), each.asked) << int(*each.refuses);
    }
}

TEST_F(MovieWriterTest, AFileAlreadyThereIsNeverTouched)
{
    const QString taken = temp.file(QStringLiteral("taken.mp4"), "someone else's");
    try {
        WriterSetup::makeWriterNow(request(QStringLiteral("taken.mp4"), RecordingFormat::mp4H264));
        ADD_FAILURE() << "wrote over a file";
    } catch (const Error& error) {
        // Only the beginning is compared, because the reason after it comes from the system.
        EXPECT_TRUE(error.message().startsWith("The video file couldn't be written: ")) << error.message().toStdString();
    }
    // The error alone is not enough: the old content must survive, so the file may be neither
    // truncated nor removed during cleanup.
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "someone else's");
}

TEST_F(MovieWriterTest, AFolderThatRefusesWritingGivesTheReason)
{
    const QString folder = temp.folder(QStringLiteral("locked"));
    // Others may enter and list the folder but not create files in it, so the refusal comes from
    // creating the movie and not from reaching the folder. chmod sets this whatever the umask is.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    // Root would ignore the folder's mode, so the attempt runs as an unprivileged user. It returns
    // its outcome as bytes, and the expectations are checked out here.
    const std::optional<QByteArray> answer = test::runAsNobody([&] {
        try {
            MovieWriter writer(QFile::encodeName(folder + "/movie.mov"), MovieWriter::Container::quickTime);
            writer.startWriting();
            return QByteArray("wrote");
        } catch (const Error& error) {
            return error.message().toUtf8();
        }
    });
    // An empty answer means that the attempt couldn't be made at all, which says nothing about the
    // writer, so the test is skipped.
    if (!answer)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(*answer, "The video file couldn't be written: Permission denied");
    EXPECT_FALSE(QFileInfo::exists(folder + "/movie.mov"));
}

TEST_F(MovieWriterTest, AWriterDroppedUnfinishedRemovesOnlyItsOwnFile)
{
    {
        // Goes through the task version of the setup, where the other tests use the immediate one.
        std::unique_ptr<MovieWriter> writer =
            test::runTask(WriterSetup::makeWriter(request(QStringLiteral("cancelled.mp4"), RecordingFormat::mp4H264)));
        writer->startSession(kStart);
        for (int index = 0; index < 10; ++index)
            ASSERT_TRUE(writer->append(0, bgraSample(320, 240, index, kStart + index * kSecond / 30)));
        // The file must be there while the writer lives. Otherwise its absence after the block
        // would prove nothing.
        EXPECT_TRUE(QFileInfo::exists(temp / "cancelled.mp4"));
    }
    // Leaving the block destroyed the writer without finish(), which has to take the partial movie
    // with it.
    EXPECT_FALSE(QFileInfo::exists(temp / "cancelled.mp4"));

    std::unique_ptr<MovieWriter> writer =
        WriterSetup::makeWriterNow(request(QStringLiteral("replaced.mp4"), RecordingFormat::mp4H264));
    // Another program puts its own file at the path meanwhile.
    const QString other = temp.file(QStringLiteral("other"), "other");
    // rename() swaps the directory entry, so the path now names a different file from the one the
    // writer opened. A removal by path alone would delete the wrong one.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(temp / "replaced.mp4").constData()), 0);
    writer.reset();
    QFile file(temp / "replaced.mp4");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "other");
}

TEST_F(MovieWriterTest, TheNetworkCopyIsNotRenamedOverAReplacedMovie)
{
    std::unique_ptr<MovieWriter> writer =
        WriterSetup::makeWriterNow(request(QStringLiteral("moved.mp4"), RecordingFormat::mp4H264));
    // The movie is finished here, so the swap below falls between finish() and the rewrite.
    record(*writer, 320, 240, 30, 0.5);
    // The finished movie is moved away and another file takes its name.
    ASSERT_EQ(::rename(QFile::encodeName(temp / "moved.mp4").constData(),
                       QFile::encodeName(temp / "kept.mp4").constData()),
              0);
    temp.file(QStringLiteral("moved.mp4"), "other");
    // The rewrite has to notice that the path no longer names its own movie and give up before
    // replacing anything.
    EXPECT_THROW(writer->rewriteForNetwork(), Error);
    QFile file(temp / "moved.mp4");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "other");
    // The moved movie still reads as one video stream, so the refused rewrite did it no harm.
    EXPECT_EQ(test::probedStreams(temp / "kept.mp4").size(), 1);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary copy is left";
}

} // namespace
} // namespace tarnwick
