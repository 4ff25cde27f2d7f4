/*
 * Checks the size estimates shown for a conversion, first as bare arithmetic with exact byte
 * counts, then on generated clips. Where a rate fixes the size, the result is compared with that
 * rate; for targets that depend on the content it only has to be positive or lie within wide
 * bounds. An estimate that can't be made is nullopt, not zero. Estimating must leave no files
 * beside the source.
 */
#include "media/convert/VideoEstimate.h"

#include "media/convert/GifExport.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

const GIFOptions kGif{10, 0.5};

TEST(VideoEstimateFormulaTest, ProResSoundAndFramesFollowTheirRates)
{
    // Ten seconds of 1920 × 1080 at 25 frames a second.
    EXPECT_EQ(proResEstimate(false, 25, 10, 1920, 1080), 153'576'000);
    // Over the 250 frames this comes to 1,373,760 bytes a frame, or 5.3 bits a pixel, against
    // 614,304 bytes and 2.37 bits for the call above with false.
    EXPECT_EQ(proResEstimate(true, 25, 10, 1920, 1080), 343'440'000);
    EXPECT_EQ(proResEstimate(false, 25, 0, 1920, 1080), 0);
    // Rates are in bits a second and results in bytes: 256,000 / 8 = 32,000.
    EXPECT_EQ(soundEstimate(1, 256'000), 32'000);            // MP3
    EXPECT_EQ(soundEstimate(1, 2 * 48'000 * 16), 192'000);   // 16-bit stereo WAV at 48 kHz
    // The mean of the samples, 250,000 bytes, times 10 s · 25 frames a second gives 62,500,000.
    EXPECT_EQ(framesEstimate({200'000, 300'000}, 10, 25), 250 * 250'000);
    // Without a sample there is no mean, and without a duration no frame count; both give no
    // estimate, whereas proResEstimate answers 0 for zero seconds.
    EXPECT_EQ(framesEstimate({}, 10, 25), std::nullopt);
    EXPECT_EQ(framesEstimate({200'000}, 0, 25), std::nullopt);
}

class VideoEstimateTest : public test::TempFolderTest {
protected:
    QString clip(const QString& name, const test::Clip& made)
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeClip(path, made));
        return path;
    }
};

TEST_F(VideoEstimateTest, EveryTargetOfARealClipHasAnEstimateAndNothingIsWritten)
{
    const QString source = clip(u"clip.mp4"_s, {.size = {320, 180}, .seconds = 2, .sound = true});
    const QUrl url = fileURL(source);
    const auto estimate = [&url](VideoFormat format, VideoSize size = VideoSize::source) {
        return estimateVideoSize(url, format, size, kGif);
    };
    // The sine is mono AAC: a WAV is 16 bits of one channel at 48 kHz.
    ASSERT_TRUE(estimate(VideoFormat::wav));
    // 48,000 · 16 / 8 = 96,000 bytes a second, so 192,000 for two seconds, give or take 4,800.
    EXPECT_NEAR(double(*estimate(VideoFormat::wav)), 2 * 96'000, 96'000 * 0.05);
    ASSERT_TRUE(estimate(VideoFormat::mp3));
    EXPECT_NEAR(double(*estimate(VideoFormat::mp3)), 2 * 32'000, 32'000 * 0.05);
    // ProRes is compared exactly, as it follows from frame rate, duration and picture size alone.
    EXPECT_EQ(estimate(VideoFormat::movProRes422), proResEstimate(false, 25, 2, 320, 180));
    // The chosen size leaves the result alone: the formula still gets the clip's own 320 × 180.
    EXPECT_EQ(estimate(VideoFormat::movProRes4444, VideoSize::p480), proResEstimate(true, 25, 2, 320, 180));
    for (const VideoFormat::Value format : {VideoFormat::mp4H264, VideoFormat::movHEVC, VideoFormat::audioOnly,
                                            VideoFormat::pngFrames, VideoFormat::jpegFrames, VideoFormat::gif}) {
        SCOPED_TRACE(VideoFormat(format).rawValue().toStdString());
        const std::optional<qint64> bytes = estimate(format);
        ASSERT_TRUE(bytes);
        EXPECT_GT(*bytes, 0);
    }
    // Both ways to a GIF estimate must agree, so the two can't show different numbers for one
    // file.
    EXPECT_EQ(estimate(VideoFormat::gif), estimateGIFSize(url, kGif));
    // 50 frames of a picture this size: a PNG frame is tens of kilobytes, not bytes nor megabytes.
    EXPECT_GT(*estimate(VideoFormat::pngFrames), 50 * 10'000);
    EXPECT_LT(*estimate(VideoFormat::pngFrames), 50 * 1'000'000);
    // Smaller frames, smaller estimate.
    const QString large = clip(u"large.mp4"_s, {.size = {1920, 1080}, .seconds = 1});
    EXPECT_LT(*estimateVideoSize(fileURL(large), VideoFormat::pngFrames, VideoSize::p480, kGif),
              *estimateVideoSize(fileURL(large), VideoFormat::pngFrames, VideoSize::source, kGif));
    // Hidden entries are included, so a temporary file left by any estimate above would show up
    // beside the two clips.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u"clip.mp4"_s, u"large.mp4"_s}));
}

TEST_F(VideoEstimateTest, WhatCannotBeToldHasNoEstimate)
{
    const QString silent = clip(u"silent.mp4"_s, {.seconds = 1});
    // The clip has neither a sound track nor subtitles, so none of these targets has anything to
    // measure.
    for (const VideoFormat::Value format : {VideoFormat::wav, VideoFormat::aiff, VideoFormat::mp3,
                                            VideoFormat::audioOnly, VideoFormat::subtitles}) {
        SCOPED_TRACE(VideoFormat(format).rawValue().toStdString());
        EXPECT_EQ(estimateVideoSize(fileURL(silent), format, VideoSize::source, kGif), std::nullopt);
    }
    // A zero in the first GIF option gives no estimate, even though the clip itself is readable.
    EXPECT_EQ(estimateVideoSize(fileURL(silent), VideoFormat::gif, VideoSize::source, {0, 0.5}), std::nullopt);
    // A file that doesn't exist gives nullopt for every target, including those worked out by
    // formula, and throws nothing.
    for (const VideoFormat::Value format : VideoFormat::allCases) {
        SCOPED_TRACE(VideoFormat(format).rawValue().toStdString());
        EXPECT_EQ(estimateVideoSize(fileURL(temp / u"gone.mp4"_s), format, VideoSize::source, kGif), std::nullopt);
    }
}

} // namespace
} // namespace tarnwick::MediaConvert
