/*
 * Joins real sample clips and reads the results back with FFmpeg, checking which streams were
 * copied, in what order and how long they are. The rule for stretching a picture to its sound is
 * tested on bare numbers as well as through whole joins. Further tests cover what a failed or
 * stopped join leaves behind, the sentence shown for a file the player can't play, and codec
 * names.
 */
#include "media/download/StreamJoin.h"

#include "media/download/DownloadClips.h"
#include "media/download/MediaTracks.h"
#include "media/download/Playability.h"
#include "media/download/VideoDownload.h"
#include "media/video/MediaInput.h"
#include "platform/files/NativePath.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

using test::DownloadClips;

// The clips are shared between tests, so they serve as input only; each join writes into the
// test's own folder.
QByteArray clip(const QString& name) { return nativePath(DownloadClips::shared() / name); }

// What a joined file holds: its brand and each stream's kind and seconds.
struct Joined {
    QByteArray brand;
    QList<AVMediaType> kinds;
    QList<double> seconds;
    // Clockwise degrees of the picture; 0 when there is none.
    double turn = 0;
};

Joined readBack(const QByteArray& path)
{
    Joined joined;
    // An MP4 file begins with its ftyp box: four bytes of size, four of type, then the four-letter
    // major brand.
    joined.brand = test::fileBytes(pathText(path)).mid(8, 4);
    const std::optional<MediaInput> input = MediaInput::open(path);
    if (!input) {
        // Records the failure without ending the test; the caller's comparison then meets empty
        // lists.
        ADD_FAILURE() << "the joined file does not open";
        return joined;
    }
    for (unsigned index = 0; index < input->format()->nb_streams; ++index) {
        const AVStream& stream = *input->format()->streams[index];
        joined.kinds << stream.codecpar->codec_type;
        // A stream's duration counts ticks of its own time base, so it is multiplied by that to
        // give seconds.
        joined.seconds << double(stream.duration) * av_q2d(stream.time_base);
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            joined.turn = MediaInput::clockwiseDegrees(stream);
    }
    return joined;
}

class StreamJoinTest : public test::TempFolderTest {
protected:
    QByteArray output(const QString& name) const { return nativePath(temp / name); }
    // The answer to "stop now?", so false lets the join run to its end.
    static bool goOn() { return false; }
};

TEST_F(StreamJoinTest, TheFirstSoundAndTheFirstPictureAreCopiedSoundFirstAndThePictureRetimedOnlyWhenFarOff)
{
    const struct {
        QStringList inputs;
        QByteArray brand;
        QList<AVMediaType> kinds;
        QList<double> seconds;
    } cases[] = {
        {{u"picture.mp4"_s}, "isom", {AVMEDIA_TYPE_VIDEO}, {60}},
        {{u"sound 63.5.m4a"_s}, "M4A ", {AVMEDIA_TYPE_AUDIO}, {63.5}},
        // Two sounds: the first input's only.
        {{u"sound 0.4.m4a"_s, u"sound 63.5.m4a"_s}, "M4A ", {AVMEDIA_TYPE_AUDIO}, {0.4}},
        {{u"both.mp4"_s}, "isom", {AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO}, {2, 2}},
        // 3.5 s off and more than 5 %: the picture is stretched to its sound.
        {{u"picture.mp4"_s, u"sound 63.5.m4a"_s}, "isom", {AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO}, {63.5, 63.5}},
        // 2.5 s off but only 4 %: left as it is.
        {{u"sound 62.5.m4a"_s, u"picture.mp4"_s}, "isom", {AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO}, {62.5, 60}},
        {{u"picture.mp4"_s, u"sound 0.4.m4a"_s}, "isom", {AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO}, {0.4, 60}},
    };
    int number = 0;
    for (const auto& c : cases) {
        QList<QByteArray> inputs;
        for (const QString& name : c.inputs)
            inputs << clip(name);
        // The file ending matches the expected brand: m4a for sound alone, mp4 as soon as there is
        // a picture.
        const QByteArray made = output(u"joined %1.%2"_s.arg(++number).arg(c.brand == "M4A " ? u"m4a"_s : u"mp4"_s));
        ASSERT_TRUE(join(inputs, made, goOn)) << number;
        const Joined joined = readBack(made);
        EXPECT_EQ(joined.brand, c.brand) << number;
        EXPECT_EQ(joined.kinds, c.kinds) << number;
        // Fatal, because the loop below indexes both lists.
        ASSERT_EQ(joined.seconds.size(), c.seconds.size()) << number;
        // Streams end on whole frames or packets, so the lengths only have to come close.
        for (qsizetype index = 0; index < c.seconds.size(); ++index)
            EXPECT_NEAR(joined.seconds[index], c.seconds[index], 0.15) << number << " stream " << index;
    }
}

TEST_F(StreamJoinTest, ThePicturesDisplayTurnIsKept)
{
    // Makes sure that the clip is turned to begin with; otherwise the check at the end would say
    // nothing about the join.
    ASSERT_NEAR(std::abs(readBack(clip(u"turned.mp4"_s)).turn), 90, 0.01);
    const QByteArray made = output(u"turned.mp4"_s);
    ASSERT_TRUE(join({clip(u"sound 60.m4a"_s), clip(u"turned.mp4"_s)}, made, goOn));
    EXPECT_NEAR(std::abs(readBack(made).turn), 90, 0.01);
}

TEST_F(StreamJoinTest, InputsWithoutStreamsFailWithTheSentenceAndWriteNothing)
{
    const QByteArray text = nativePath(temp.file(u"notes.mp4"_s, "not a video"));
    // No input at all, a file that is no video and a missing file must all end in the same
    // sentence.
    for (const QList<QByteArray>& inputs : {QList<QByteArray>{}, QList<QByteArray>{text},
                                            QList<QByteArray>{nativePath(temp / u"missing.mp4"_s)}}) {
        const QByteArray made = output(u"joined.mp4"_s);
        try {
            join(inputs, made, goOn);
            // Reached only if join did not throw. It isn't fatal, so the remaining inputs are
            // still tried.
            ADD_FAILURE() << "joined nothing";
        } catch (const DownloadError& error) {
            EXPECT_EQ(error.message(), u"This computer can't read the downloaded streams."_s);
        }
        EXPECT_FALSE(QFileInfo::exists(pathText(made)));
    }
}

TEST_F(StreamJoinTest, AStoppedJoinLeavesNoOutput)
{
    int asked = 0;
    const QByteArray made = output(u"joined.mp4"_s);
    // Lets twenty questions pass and stops at the next, so the join is already under way. A stop
    // returns false and throws nothing, unlike unreadable input.
    EXPECT_FALSE(join({clip(u"picture.mp4"_s), clip(u"sound 60.m4a"_s)}, made, [&] { return ++asked > 20; }));
    EXPECT_FALSE(QFileInfo::exists(pathText(made)));
}

TEST(DurationMismatchTest, APictureIsRetimedOnlyWhenMoreThanASecondAndFivePercentOffASoundOfSomeLength)
{
    // Both limits must be passed. 100 against 100.8 is under a second; 100 against 104 is four
    // seconds but only 4 %; 60 against 63.5 is 3.5 seconds and 5.8 %, so the target is 63.5. Very
    // short sounds, a picture of length 0, and infinite or NaN values give no target. The last
    // case shows that a picture is shortened as well.
    const struct {
        double picture;
        double sound;
        std::optional<double> target;
    } cases[] = {
        {100, 110, 110},          {100, 100.8, std::nullopt}, {100, 104, std::nullopt},
        {60, 63.5, 63.5},         {60, 62.5, std::nullopt},   {60, 0.4, std::nullopt},
        {10, 0.5, std::nullopt},  {0, 10, std::nullopt},      {INFINITY, 10, std::nullopt},
        {10, NAN, std::nullopt},  {110, 100, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(durationMismatch(c.picture, c.sound), c.target) << c.picture << " " << c.sound;
}

TEST(PlaybackProblemTest, TheFirstMissingOrUndecodableStreamIsNamedPictureFirst)
{
    const QByteArray text = nativePath(test::TempFolder().file(u"x.mp4"_s, "text"));
    // expectPicture is false for a sound download. A missing or unplayable picture is then no
    // problem, as for unknown.mp4, but a missing sound still is.
    const struct {
        QByteArray file;
        bool expectPicture;
        std::optional<QString> problem;
    } cases[] = {
        {clip(u"sound 60.m4a"_s), false, std::nullopt},
        {clip(u"sound 60.m4a"_s), true, u"The file has no picture."_s},
        {clip(u"picture.mp4"_s), true, u"The file has no sound — the site sent the picture only."_s},
        {clip(u"picture.mp4"_s), false, u"The file has no sound — the site sent the picture only."_s},
        {clip(u"both.mp4"_s), true, std::nullopt},
        // This computer decodes VP9 and Opus.
        {clip(u"vp9.webm"_s), true, std::nullopt},
        {clip(u"unknown.mp4"_s), true, u"The player can't play its Xyz video."_s},
        {clip(u"unknown.mp4"_s), false, std::nullopt},
        {text, false, u"This computer can't open this file, so the player won't play it."_s},
        {nativePath(u"/nonexistent/clip.mp4"_s), true,
         u"This computer can't open this file, so the player won't play it."_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playbackProblem(c.file, c.expectPicture), c.problem) << c.file.toStdString();
}

TEST(CodecNameTest, ACodeIsNamedAsStoredTrimmedWithFourKnownNamesAndUnknownWithoutOne)
{
    const auto names = [](const QString& name) {
        QStringList found;
        // A clip that doesn't open gives an empty list, so the comparison fails instead of reading
        // through an empty optional.
        const std::optional<MediaInput> input = MediaInput::open(clip(name));
        if (!input)
            return found;
        for (unsigned index = 0; index < input->format()->nb_streams; ++index)
            found << codecName(*input->format()->streams[index]);
        return found;
    };
    EXPECT_EQ(names(u"both.mp4"_s), (QStringList{u"avc1"_s, u"mp4a"_s}));
    EXPECT_EQ(names(u"vp9.webm"_s), (QStringList{u"VP9"_s, u"Opus"_s}));
    EXPECT_EQ(names(u"unknown.mp4"_s), (QStringList{u"Xyz"_s, u"mp4a"_s}));

    AVFormatContext* context = avformat_alloc_context();
    // A new stream has neither a codec nor a code, so there is nothing to name. It belongs to the
    // context and is freed with it.
    const AVStream* bare = avformat_new_stream(context, nullptr);
    ASSERT_TRUE(bare);
    EXPECT_EQ(codecName(*bare), u"unknown"_s);
    avformat_free_context(context);
}

} // namespace
} // namespace tarnwick::VideoDownload
