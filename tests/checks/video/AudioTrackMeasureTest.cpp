/*
 * Measures real clips, generated for each test, and checks what is reported about their audio
 * tracks. The helpers build argument lists in the order the encoder needs: inputs first, then the
 * mapping, then the coding options. The finished file goes through measureNow, which takes a
 * progress callback and a cancel callback besides the file. Track facts such as codec and duration
 * are expected even when the loudness analysis was cancelled.
 */
#include "checks/video/AudioTracks.h"

#include "checks/video/VideoPreflight.h"
#include "checks/video/ClipFolder.h"
#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

QStringList tone(double seconds = 2, int frequency = 440)
{
    // The sine source has one channel. Cases that set no channel count therefore expect 1, and the
    // others ask for more with -ac.
    return {u"-f"_s, u"lavfi"_s, u"-i"_s,
            u"sine=frequency=%1:sample_rate=48000:duration=%2"_s.arg(frequency).arg(seconds)};
}

QStringList picture(int seconds)
{
    // The picture is tiny, which keeps encoding a full minute of it cheap.
    return {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=64x36:rate=25:duration=%1"_s.arg(seconds)};
}

// Every input of the arguments mapped, in order.
QStringList mapped(int inputs)
{
    // Left to itself, ffmpeg picks only one stream of each kind, so a file with several audio
    // tracks needs every input mapped explicitly.
    QStringList arguments;
    for (int input = 0; input < inputs; ++input)
        arguments << u"-map"_s << QString::number(input);
    return arguments;
}

class AudioTrackMeasureTest : public test::ClipFolderTest {
protected:
    static Preflight::Measurements measured(const QUrl& file)
    {
        // Progress is ignored and cancel is refused, so the measurement runs to its end. Only the
        // cancel test calls measureNow directly.
        return measureNow(file, [](double) {}, [] { return false; });
    }
};

TEST_F(AudioTrackMeasureTest, ATrackStatesItsCodecChannelsLayoutRateAndPCMDepth)
{
    const struct {
        QString name;
        QStringList coding;
        QString codec;
        qint64 channels;
        std::optional<QString> layout;
        std::optional<qint64> bitDepth;
        // Rows that leave this out keep true; the FLAC row is the only one to override it.
        bool statesBitrate = true;
    } cases[] = {
        {u"stereo.mp4"_s, {u"-ac"_s, u"2"_s, u"-c:a"_s, u"aac"_s}, u"AAC"_s, 2, u"stereo"_s, std::nullopt},
        {u"surround.mov"_s, {u"-ac"_s, u"6"_s, u"-c:a"_s, u"pcm_s24le"_s}, u"PCM"_s, 6, u"5.1"_s, 24},
        // A plain WAV header names no channel order, so no layout.
        {u"mono.wav"_s, {u"-c:a"_s, u"pcm_s16le"_s}, u"PCM"_s, 1, std::nullopt, 16},
        // FLAC states 24 bits a sample, but is no PCM; its file states no
        // bit rate.
        {u"lossless.flac"_s, {u"-c:a"_s, u"flac"_s, u"-sample_fmt"_s, u"s32"_s}, u"FLAC"_s, 1, u"mono"_s,
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        const Preflight::Measurements m = measured(madeFile(c.name, tone() + c.coding));
        // This has to stop the test, because first() on an empty list is undefined.
        ASSERT_EQ(m.audio.size(), 1) << c.name.toStdString();
        const Preflight::AudioTrackInfo& track = m.audio.first();
        EXPECT_EQ(track.index, 0);
        EXPECT_EQ(track.codec, c.codec) << c.name.toStdString();
        EXPECT_EQ(track.channels, c.channels) << c.name.toStdString();
        EXPECT_EQ(track.layout, c.layout) << c.name.toStdString();
        EXPECT_EQ(track.bitDepth, c.bitDepth) << c.name.toStdString();
        EXPECT_EQ(track.sampleRate, 48000) << c.name.toStdString();
        EXPECT_EQ(track.bitrate > 0, c.statesBitrate) << c.name.toStdString();
        // The tolerance leaves room for codecs that work in blocks: an AAC frame of 1024 samples
        // lasts about 21 ms at 48 kHz, so two seconds need not come out exactly.
        EXPECT_NEAR(track.duration, 2, 0.05) << c.name.toStdString();
        EXPECT_TRUE(track.analysed) << c.name.toStdString();
        ASSERT_TRUE(track.loudness) << c.name.toStdString();
        EXPECT_NEAR(track.loudness->duration, 2, 0.05) << c.name.toStdString();
    }
}

TEST_F(AudioTrackMeasureTest, LanguagesAndTitlesComeFromTheTracksTags)
{
    // Both tracks carry a language tag, but "und" is the standard code for an undetermined
    // language and must be reported as none, not as text.
    const Preflight::Measurements tagged = measured(
        madeFile(u"languages.mp4"_s, tone() + tone() + mapped(2)
                                     + QStringList{u"-c:a"_s, u"aac"_s, u"-metadata:s:a:0"_s, u"language=eng"_s,
                                                   u"-metadata:s:a:1"_s, u"language=und"_s}));
    ASSERT_EQ(tagged.audio.size(), 2);
    EXPECT_EQ(tagged.audio[0].language, u"eng"_s);
    EXPECT_EQ(tagged.audio[1].language, std::nullopt) << "undetermined is none";
    EXPECT_EQ(tagged.audio[1].index, 1);
    EXPECT_EQ(tagged.audio[0].name, std::nullopt) << "MP4 keeps no track title";

    const Preflight::Measurements titled =
        measured(madeFile(u"titled.mka"_s, tone() + QStringList{u"-c:a"_s, u"flac"_s, u"-metadata:s:a:0"_s,
                                                                 u"title=Dialogue"_s}));
    ASSERT_EQ(titled.audio.size(), 1);
    EXPECT_EQ(titled.audio[0].name, u"Dialogue"_s);
    EXPECT_EQ(titled.audio[0].language, std::nullopt);
}

TEST_F(AudioTrackMeasureTest, ACancelDuringTheSecondOfThreeTracksListsTheRestWithoutLoudness)
{
    const QUrl file = madeFile(u"three.m4a"_s, tone() + tone() + tone() + mapped(3) + QStringList{u"-c:a"_s, u"aac"_s});
    // Both callbacks share this flag by reference. Three tracks of equal length take a third of
    // the progress each, so a value above 0.333 + 0.05 can only come from the second track. Once
    // set, the flag stays set, and the cancel answer never falls back to false.
    bool secondStarted = false;
    const Preflight::Measurements m = measureNow(
        file, [&](double value) { secondStarted = secondStarted || value > 1.0 / 3 + 0.05; },
        [&] { return secondStarted; });
    ASSERT_EQ(m.audio.size(), 3);
    EXPECT_TRUE(m.audio[0].analysed);
    EXPECT_TRUE(m.audio[0].loudness);
    // The track that was interrupted is treated like the one never started: it gets no partial
    // loudness, yet its index, codec, channels and duration are filled in.
    for (qsizetype index = 1; index < 3; ++index) {
        const Preflight::AudioTrackInfo& track = m.audio[index];
        EXPECT_FALSE(track.analysed) << index;
        EXPECT_FALSE(track.loudness) << index;
        EXPECT_EQ(track.index, index);
        EXPECT_EQ(track.codec, u"AAC"_s) << index;
        EXPECT_EQ(track.channels, 1) << index;
        EXPECT_NEAR(track.duration, 2, 0.05) << index;
    }
}

TEST_F(AudioTrackMeasureTest, OnlyTheFirstTrackIsComparedWithThePicture)
{
    // The picture lasts 60 s and the tracks 59.5 s and 10 s. The first gives the expected 0.5; had
    // the second been used, the mismatch would be 50. Uncompressed PCM adds no codec padding,
    // which allows the narrow tolerance of 0.01.
    const Preflight::Measurements m = measured(
        madeFile(u"short.mov"_s, picture(60) + tone(59.5) + tone(10, 880) + mapped(3)
                                 + QStringList{u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-c:a"_s,
                                               u"pcm_s16le"_s}));
    // Three streams are mapped, but the picture is not counted among the audio tracks.
    ASSERT_EQ(m.audio.size(), 2);
    ASSERT_TRUE(m.avDurationMismatch);
    EXPECT_NEAR(*m.avDurationMismatch, 0.5, 0.01);

    // Without a picture there is nothing to compare.
    EXPECT_FALSE(measured(madeFile(u"sound.m4a"_s, tone() + QStringList{u"-c:a"_s, u"aac"_s})).avDurationMismatch);
}

} // namespace
} // namespace tarnwick::VideoPreflight
