/*
 * Measures the loudness of tones made by ffmpeg, mostly by calling the pass directly on the first
 * sound track of a file, and checks the result and the progress it reports. Some tests run the
 * whole measurement instead, to see how several tracks divide the progress that the picture pass
 * leaves. The expected numbers follow from the tone, which has a known level and is the same in
 * both channels. A pass that is cancelled, fails or lacks a rate or channels must give no result,
 * not a partial one.
 */
#include "checks/video/LoudnessPass.h"

#include "checks/video/AudioTracks.h"
#include "checks/video/VideoPreflight.h"
#include "media/video/MediaFile.h"
#include "checks/video/ClipFolder.h"
#include "platform/files/NativePath.h"

#include <QFile>
#include <QList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

// `seconds` of a 997 Hz tone at a tenth of full scale in two channels.
QStringList tone(int seconds = 4)
{
    // The bar separates the channels' expressions; both are the same, which the check for
    // identical channels relies on.
    return {u"-f"_s, u"lavfi"_s, u"-i"_s,
            u"aevalsrc=0.1*sin(2*PI*997*t)|0.1*sin(2*PI*997*t):s=48000:d=%1"_s.arg(seconds)};
}

// By default it lasts as long as the tone, so neither track outlasts the other in a joined file.
QStringList picture(int seconds = 4)
{
    return {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=64x36:rate=25:duration=%1"_s.arg(seconds)};
}

// What a pass gave: no result if it did not complete, and the progress values in the order they
// came.
struct Pass {
    std::optional<MediaConvert::LoudnessResult> result;
    QList<double> reported;
};

class LoudnessPassTest : public test::ClipFolderTest {
protected:
    // The pass over the file's first sound track with the channels and
    // rate its stream states (else those given); cancelled from the
    // `cancelAt`th question on when given.
    static Pass passed(const QString& path, std::optional<int> cancelAt = std::nullopt,
                       std::optional<std::pair<double, int>> format = std::nullopt)
    {
        Pass pass;
        // The track pointer belongs to the opened file, so the file has to live until the pass is
        // over.
        std::optional<MediaFile> media = MediaFile::open(nativePath(fileURL(path)));
        const AVStream* track = media ? media->first(MediaFile::Role::audio) : nullptr;
        EXPECT_TRUE(track) << path.toStdString();
        if (!track)
            return pass;
        const Preflight::AudioTrackInfo info = audioTrack(*track, 0);
        // A given format replaces the stream's own rate and channels, which lets a test pass in
        // values that no real file would state.
        const auto [rate, channels] = format.value_or(std::pair{info.sampleRate, int(info.channels)});
        int asked = 0;
        // Questions are counted only when a limit is given. With a limit of 20 the first 19 are
        // answered with no and the rest with yes.
        pass.result = measureLoudness(
            *media, *track, rate, channels, [&] { return cancelAt && ++asked >= *cancelAt; },
            [&](double value) { pass.reported.append(value); }, LoudnessShare{});
        return pass;
    }

    // The values a whole measurement reports above `after` (where the
    // picture pass ends), without its closing one.
    static QList<double> reportedByTheRun(const QString& path, double progressScale, double after)
    {
        QList<double> reported;
        measureNow(
            fileURL(path), [&](double value) { reported.append(value); }, [] { return false; }, progressScale);
        // The closing value is the run's own and does not come from a sound track, so it must go
        // before the tracks' values are counted.
        if (!reported.isEmpty())
            reported.removeLast();
        reported.removeIf([&](double value) { return value <= after; });
        return reported;
    }
};

TEST_F(LoudnessPassTest, ATrackGetsItsShareOfTheProgress)
{
    // Each row gives the track's index, the number of tracks, whether pictures were read before
    // and the scale. With pictures the tracks divide the 0.3 above 0.7: the second of two starts
    // at 0.7 + 0.3 / 2 = 0.85. The scale is applied last, so a single track at 0.85 starts at 0.7
    // × 0.85 = 0.595.
    const struct {
        LoudnessShare share;
        double atStart, atEnd;
    } cases[] = {
        {{0, 1, true, 1}, 0.7, 1.0},     {{0, 2, true, 1}, 0.7, 0.85},  {{1, 2, true, 1}, 0.85, 1.0},
        {{0, 2, false, 1}, 0.0, 0.5},    {{1, 2, false, 1}, 0.5, 1.0},  {{0, 1, true, 0.85}, 0.595, 0.85},
        {{1, 2, false, 0.85}, 0.425, 0.85},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.share.at(0), c.atStart, 1e-12) << c.share.trackIndex << "/" << c.share.trackCount;
        EXPECT_NEAR(c.share.at(1), c.atEnd, 1e-12) << c.share.trackIndex << "/" << c.share.trackCount;
    }
}

TEST_F(LoudnessPassTest, EveryCodecAndDepthOfATrackMeasuresAsItsSource)
{
    // A tenth of full scale in both channels: −20 LUFS, peaks at −20 dB.
    const Pass source = passed(made(u"float.wav"_s, tone() + QStringList{u"-c:a"_s, u"pcm_f32le"_s}));
    ASSERT_TRUE(source.result);
    // A sine's mean power lies 3 dB below its peak, and two equal channels add those 3 dB again,
    // so a tone peaking at −20 dB also measures −20 LUFS.
    EXPECT_NEAR(source.result->integrated, -20.0, 0.1);
    EXPECT_NEAR(source.result->truePeakDB, -20.0, 0.1);
    EXPECT_NEAR(source.result->duration, 4.0, 0.01);
    // The copies are held against the measured source, not against −20, so a small error common to
    // all of them can't hide a difference between formats.
    const struct {
        QString name;
        QStringList codec;
        double tolerance, peakTolerance;
        bool lossless;
    } copies[] = {
        {u"24.wav"_s, {u"-c:a"_s, u"pcm_s24le"_s}, 0.01, 0.01, true},
        {u"16.mov"_s, {u"-c:a"_s, u"pcm_s16be"_s}, 0.01, 0.01, true},
        {u"lossless.flac"_s, {u"-c:a"_s, u"flac"_s}, 0.01, 0.01, true},
        // The coder overshoots at the tone's sudden start.
        {u"aac.m4a"_s, {u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"192k"_s}, 0.2, 1.0, false},
    };
    for (const auto& copy : copies) {
        const Pass pass = passed(made(copy.name, tone() + copy.codec));
        ASSERT_TRUE(pass.result) << copy.name.toStdString();
        EXPECT_NEAR(pass.result->integrated, source.result->integrated, copy.tolerance) << copy.name.toStdString();
        EXPECT_NEAR(pass.result->truePeakDB, source.result->truePeakDB, copy.peakTolerance)
            << copy.name.toStdString();
        // A lossy coder need not give back two exactly equal channels, so only the lossless copies
        // are asked for it.
        if (copy.lossless) {
            EXPECT_TRUE(pass.result->identicalChannels) << copy.name.toStdString();
        }
    }
}

TEST_F(LoudnessPassTest, ProgressRisesInStepsOfMoreThanAFiftiethOfTheTrack)
{
    const Pass pass = passed(made(u"tone.m4a"_s, tone(10) + QStringList{u"-c:a"_s, u"aac"_s}));
    ASSERT_TRUE(pass.result);
    ASSERT_GE(pass.reported.size(), 10);
    // Steps of more than 0.05 allow 20 values at most: 21 would have 20 steps between them and
    // span more than 1.0.
    EXPECT_LE(pass.reported.size(), 20);
    EXPECT_LE(pass.reported.first(), 0.1);
    EXPECT_GE(pass.reported.last(), 0.94);
    EXPECT_LE(pass.reported.last(), 1.0);
    for (qsizetype k = 1; k < pass.reported.size(); ++k)
        EXPECT_GT(pass.reported[k] - pass.reported[k - 1], 0.05) << k;
}

TEST_F(LoudnessPassTest, TheRunsSoundTracksShareWhatThePicturePassLeaves)
{
    // Without the maps ffmpeg would keep just one of the two sound inputs.
    const QStringList twoTracks{u"-map"_s, u"0"_s, u"-map"_s, u"1"_s, u"-c:a"_s, u"aac"_s};
    const QString videoAndSound =
        made(u"one.mp4"_s, picture() + tone() + QStringList{u"-c:v"_s, u"libx264"_s, u"-c:a"_s, u"aac"_s});
    const QString videoAndTwo =
        made(u"two.mp4"_s, picture() + tone() + tone() + QStringList{u"-map"_s, u"0"_s, u"-map"_s, u"1"_s,
                                                                     u"-map"_s, u"2"_s, u"-c:v"_s, u"libx264"_s,
                                                                     u"-c:a"_s, u"aac"_s});
    const QString soundOnly = made(u"two.m4a"_s, tone() + tone() + twoTracks);
    // The scaled rows are the plain ones times 0.85, so the split of the file with pictures is
    // 0.85 × 0.85 = 0.7225. Where split equals high there is a single track.
    const struct {
        QString path;
        double scale;
        double low, split, high;  // the first track's values lie from low to split, the second's above
    } cases[] = {
        {videoAndSound, 1, 0.7, 1.0, 1.0},   {videoAndTwo, 1, 0.7, 0.85, 1.0},
        {soundOnly, 1, 0.0, 0.5, 1.0},       {videoAndTwo, 0.85, 0.595, 0.7225, 0.85},
        {soundOnly, 0.85, 0.0, 0.425, 0.85},
    };
    for (const auto& c : cases) {
        const QList<double> reported = reportedByTheRun(c.path, c.scale, c.low);
        const std::string what = c.path.toStdString() + " × " + std::to_string(c.scale);
        ASSERT_GE(reported.size(), 8) << what;
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end())) << what;
        EXPECT_LT(reported.first(), c.low + (c.split - c.low) * 0.1) << what;
        EXPECT_LE(reported.last(), c.high + 1e-9) << what;
        // The last value must lie in the final tenth of the last track's share. With pictures and
        // two tracks that share is 1.0 − 0.85 = 0.15, so the value must exceed 0.985; with one
        // track it is 0.3 and the limit is 0.97.
        const double lastShare = c.split < c.high ? c.high - c.split : c.split - c.low;
        EXPECT_GT(reported.last(), c.high - lastShare * 0.1) << what;
        const auto second =
            std::count_if(reported.begin(), reported.end(), [&](double value) { return value > c.split + 1e-9; });
        if (c.split < c.high) {
            EXPECT_GE(second, 4) << what;
        }
        EXPECT_GE(reported.size() - second, 4) << what;
    }
}

TEST_F(LoudnessPassTest, ATrackWithoutItsDurationIsMeasuredWithoutProgress)
{
    // Matroska states no track duration.
    const Pass pass = passed(made(u"tone.mka"_s, tone() + QStringList{u"-c:a"_s, u"flac"_s}));
    ASSERT_TRUE(pass.result);
    // The length still comes out right, so it must be counted from the decoded sound and not taken
    // from the track.
    EXPECT_NEAR(pass.result->duration, 4.0, 0.01);
    EXPECT_TRUE(pass.reported.isEmpty());
}

TEST_F(LoudnessPassTest, ACancelledAFailedAndAnUndescribedPassGiveNothing)
{
    const QString path = made(u"tone.m4a"_s, tone(4) + QStringList{u"-c:a"_s, u"aac"_s, u"-movflags"_s,
                                                                  u"+faststart"_s});
    // The same file passes when left alone, so the failures below come from the cancel and the
    // formats.
    EXPECT_TRUE(passed(path).result);
    const Pass cancelled = passed(path, 20);
    EXPECT_FALSE(cancelled.result);
    EXPECT_FALSE(cancelled.reported.isEmpty()) << "it had gone some way";

    // A zero in either place is enough to refuse the pass, so both are tried together and one by
    // one.
    EXPECT_FALSE(passed(path, std::nullopt, std::pair{0.0, 0}).result) << "no rate and no channels";
    EXPECT_FALSE(passed(path, std::nullopt, std::pair{48000.0, 0}).result);
    EXPECT_FALSE(passed(path, std::nullopt, std::pair{0.0, 1}).result);

    // Cut half-way: its index promises samples the file no longer holds.
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const Pass broken = passed(temp.file(u"cut.m4a"_s, bytes.left(bytes.size() / 2)));
    // Loudness is a figure for the whole track, so half a track gives no result, unlike the
    // pictures, which are kept as far as they go.
    EXPECT_FALSE(broken.result);
}

} // namespace
} // namespace tarnwick::VideoPreflight
