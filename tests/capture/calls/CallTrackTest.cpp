/*
 * Checks how one audio track is recorded: float buffers with their start times go in through take,
 * and finish returns the path of the file they made, or nothing. A file needs at least one buffer
 * it could take, while the level also follows dropped ones. The tests write real files into a
 * temporary folder and probe the result.
 */
#include "capture/calls/CallTrack.h"
#include "media/convert/MediaProbe.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

constexpr qsizetype kBlock = 4800;

TEST(CallTrackTest, NoBufferGivesNoFile)
{
    test::TempFolder temp;
    CallTrack track(nativePath(temp / QStringLiteral("system.m4a")), 2, 128000, CallTrack::Meter::peak);
    EXPECT_FALSE(track.finish());
    EXPECT_FALSE(track.firstHeard());
    EXPECT_FALSE(QFileInfo::exists(temp / QStringLiteral("system.m4a")));
}

TEST(CallTrackTest, BuffersMakeTheFileFromTheFirstOnesTime)
{
    test::TempFolder temp;
    const QString path = temp / QStringLiteral("system.m4a");
    CallTrack track(nativePath(path), 2, 128000, CallTrack::Meter::peak);
    std::vector<float> block(size_t(kBlock) * 2, 0.25f);
    // Ten blocks of 4800 frames, 0.1 s apart, are 48000 frames at 48 kHz, so the probed file
    // should last 1.0 s.
    for (int at = 0; at < 10; ++at)
        track.take(block.data(), kBlock, 100.0 + at * 0.1);
    // The peak meter reads 1.6 times the sample peak here: 0.25 gives 0.4, and below 0.5 gives
    // 0.8.
    EXPECT_FLOAT_EQ(track.level(), 0.4f);
    EXPECT_EQ(track.firstHeard(), 100.0);
    ASSERT_EQ(track.finish(), nativePath(path));
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(path));
    ASSERT_TRUE(media);
    EXPECT_NEAR(media->duration, 1.0, 0.05);
    // After finishing, buffers are dropped.
    track.take(block.data(), kBlock, 200);
    EXPECT_EQ(track.firstHeard(), 100.0);
}

// A buffer the file cannot take is dropped, yet the level follows it.
TEST(CallTrackTest, ADroppedBufferStillMovesTheLevel)
{
    test::TempFolder temp;
    // Nothing makes the folder "gone", so the file cannot be created and no buffer sets a first
    // time.
    CallTrack track(nativePath(temp / QStringLiteral("gone/system.m4a")), 2, 128000, CallTrack::Meter::peak);
    std::vector<float> loud(size_t(kBlock) * 2, 0.5f);
    track.take(loud.data(), kBlock, 1);
    EXPECT_FLOAT_EQ(track.level(), 0.8f);
    std::vector<float> quiet(size_t(kBlock) * 2, 0.125f);
    track.take(quiet.data(), kBlock, 2);
    EXPECT_FLOAT_EQ(track.level(), 0.2f);
    EXPECT_FALSE(track.firstHeard());
    EXPECT_FALSE(track.finish());
}

// The file is tried again with the next buffer: once its folder is there,
// the track starts at that buffer.
TEST(CallTrackTest, AFileThatCouldNotBeMadeIsTriedAgain)
{
    test::TempFolder temp;
    const QString path = temp / QStringLiteral("later/mic.m4a");
    CallTrack track(nativePath(path), 1, 96000, CallTrack::Meter::meanPower);
    std::vector<float> block(size_t(kBlock), 0.1f);
    track.take(block.data(), kBlock, 1);
    temp.folder(QStringLiteral("later"));
    for (int at = 0; at < 5; ++at)
        track.take(block.data(), kBlock, 2 + at * 0.1);
    // The buffer at time 1 came before the folder existed and is lost, so the track starts at 2.0.
    EXPECT_EQ(track.firstHeard(), 2.0);
    // A constant 0.1 has a mean power of 0.01, and ten times its base-ten logarithm is −20.
    EXPECT_NEAR(track.level(), 0.6f, 1e-5);  // −20 dB
    EXPECT_EQ(track.finish(), nativePath(path));
}

} // namespace
} // namespace tarnwick
