/*
 * Runs the whole measurement on a four-second clip with a picture and a sound track, and checks
 * how the two passes share one record, one progress scale and one cancel question. The pictures
 * are read first and take the progress up to 0.7; the sound takes the rest. Besides a full run,
 * the tests cancel during the pictures, cut the file in half and scale the progress down.
 */
#include "checks/video/VideoPreflight.h"

#include "checks/video/ClipFolder.h"
#include "platform/files/NativePath.h"

#include <QFile>
#include <QList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

// Four seconds of a black second, the test picture, and a tone under it.
QStringList clip()
{
    // Inputs 0 and 1 are joined into [v] and input 2 is the tone, so the order of the inputs
    // matters to the filter and the maps. The faststart flag moves the index to the front, which
    // lets a file cut half-way still be opened.
    return {u"-f"_s,
            u"lavfi"_s,
            u"-i"_s,
            u"color=black:s=160x90:r=25:d=1"_s,
            u"-f"_s,
            u"lavfi"_s,
            u"-i"_s,
            u"testsrc=s=160x90:r=25:d=3"_s,
            u"-f"_s,
            u"lavfi"_s,
            u"-i"_s,
            u"sine=frequency=997:sample_rate=48000:duration=4"_s,
            u"-filter_complex"_s,
            u"[0][1]concat=n=2[v]"_s,
            u"-map"_s,
            u"[v]"_s,
            u"-map"_s,
            u"2"_s,
            u"-c:v"_s,
            u"libx264"_s,
            u"-preset"_s,
            u"ultrafast"_s,
            u"-c:a"_s,
            u"aac"_s,
            u"-movflags"_s,
            u"+faststart"_s};
}

using FullMeasurementRunTest = test::ClipFolderTest;

TEST_F(FullMeasurementRunTest, PicturesThenSoundFillTheRecordWithRisingProgress)
{
    QList<double> reported;
    const Preflight::Measurements m = measureNow(
        madeFile(u"clip.mp4"_s, clip()), [&](double value) { reported.append(value); }, [] { return false; });
    ASSERT_TRUE(m.video);
    const Preflight::PictureInfo& picture = m.video->picture;
    EXPECT_TRUE(picture.analysed);
    EXPECT_FALSE(picture.cancelled);
    // One black second and three of the test picture at 25 frames a second make 25 + 75 = 100
    // frames. The black run ends at 1.0, where the first picture frame starts.
    EXPECT_EQ(picture.frames, 100);
    EXPECT_EQ(picture.blackRuns, (QList<Preflight::Run>{{0, 1.0}}));
    EXPECT_NEAR(picture.fpsMeasured, 25, 1e-6);
    EXPECT_EQ(m.file.decodeErrors, 0);
    ASSERT_EQ(m.audio.size(), 1);
    EXPECT_TRUE(m.audio[0].analysed);

    ASSERT_GE(reported.size(), 30);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.last(), 1.0);
    // Counting the values on both sides of 0.7 shows that both passes report as they go, not just
    // at their ends.
    const auto pictures = std::count_if(reported.begin(), reported.end(), [](double v) { return v <= 0.7; });
    EXPECT_GE(pictures, 20) << "the picture pass reports up to 0.7";
    EXPECT_GE(reported.size() - pictures, 10) << "the sound from 0.7 on";
}

TEST_F(FullMeasurementRunTest, ACancelDuringThePicturesMarksThemCancelledAndListsTheSoundWithoutLoudness)
{
    // The progress callback sets the flag and the cancel question reads it. Once set it stays set,
    // so later questions are answered with yes too. The limit of 0.35 is half of the pictures'
    // 0.7.
    bool halfWay = false;
    const Preflight::Measurements m = measureNow(
        madeFile(u"clip.mp4"_s, clip()), [&](double value) { halfWay = halfWay || value > 0.35; },
        [&] { return halfWay; });
    ASSERT_TRUE(m.video);
    EXPECT_TRUE(m.video->picture.cancelled);
    EXPECT_FALSE(m.video->picture.analysed);
    EXPECT_EQ(m.file.decodeErrors, 0);
    ASSERT_EQ(m.audio.size(), 1);
    // The track is still listed with its codec, since that comes from the stream's description and
    // needs no decoding.
    EXPECT_FALSE(m.audio[0].analysed);
    EXPECT_EQ(m.audio[0].codec, u"AAC"_s);
}

TEST_F(FullMeasurementRunTest, AFileCutHalfWayIsAnalysedAsFarAsItGoes)
{
    const QUrl whole = madeFile(u"clip.mp4"_s, clip());
    QFile file(localPath(whole));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Preflight::Measurements m = measureNow(fileURL(temp.file(u"cut.mp4"_s, bytes.left(bytes.size() / 2))),
                                                 [](double) {}, [] { return false; });
    EXPECT_TRUE(m.file.readable);
    ASSERT_TRUE(m.video);
    EXPECT_TRUE(m.video->picture.analysed);
    // The bounds are wide because half of the bytes is not half of the frames: a black frame takes
    // far fewer bytes than a detailed one.
    EXPECT_GT(m.video->picture.frames, 10);
    EXPECT_LT(m.video->picture.frames, 100);
    EXPECT_GE(m.file.decodeErrors, 1);
}

TEST_F(FullMeasurementRunTest, TheScaledEntryStopsItsProgressAtTheScale)
{
    QList<double> reported;
    // The last argument scales the whole run, so its closing value is 0.85 in place of 1.0.
    measureNow(madeFile(u"clip.mp4"_s, clip()), [&](double value) { reported.append(value); }, [] { return false; },
               0.85);
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_DOUBLE_EQ(*std::max_element(reported.begin(), reported.end()), 0.85);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
}

} // namespace
} // namespace tarnwick::VideoPreflight
