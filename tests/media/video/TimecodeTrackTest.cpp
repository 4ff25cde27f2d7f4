/*
 * Checks the reading of a timecode track: its sample description gives the frame rate and the
 * drop-frame flag, and a sample gives a frame number. The descriptions are built byte by byte by a
 * helper, so a test can set one field and see what follows from it. Input that is too short gives
 * no value rather than a partial one.
 */
#include "media/video/TimecodeTrack.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace tarnwick::TimecodeTrack {
namespace {

// A description as libavformat keeps it: reserved, flags, time scale,
// frame duration, quanta, then what follows (a reserved byte, the name).
QByteArray description(uint32_t flags, uint32_t timeScale, uint32_t frameDuration, uint8_t quanta)
{
    QByteArray bytes(4, '\0');
    // The fields are big-endian: the shifts 24, 16, 8 and 0 put the highest byte first.
    for (uint32_t value : {flags, timeScale, frameDuration})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char(value >> shift & 0xFF));
    bytes.append(char(quanta));
    return bytes + QByteArray(1, '\0');
}

TEST(TimecodeTrackTest, TheDescriptionGivesRateAndDropFrame)
{
    const std::optional<Format> pal = format(description(0, 25, 1, 25));
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->rate(), 25);
    EXPECT_FALSE(pal->dropFrame());

    // 30000 ÷ 1001 is about 29.97 frames a second, while the quanta stay the whole number 30.
    const std::optional<Format> ntsc = format(description(0x0000000F, 30000, 1001, 30));
    ASSERT_TRUE(ntsc);
    EXPECT_DOUBLE_EQ(ntsc->rate(), 30000.0 / 1001);
    EXPECT_TRUE(ntsc->dropFrame()) << "bit 0 of the flags";
    EXPECT_EQ(ntsc->frameQuanta, 30u);

    EXPECT_EQ(format(description(0, 0x80000000u, 0, 24))->rate(), 24) << "no frame duration: the quanta";
    EXPECT_EQ(format(description(0, 0, 1001, 0))->rate(), 0) << "no time scale and no quanta";
    // Bit 1 alone is set, so a test for any non-zero flags would fail here.
    EXPECT_EQ(format(description(2, 25, 1, 25))->dropFrame(), false);
}

TEST(TimecodeTrackTest, ShortDescriptionsAreNone)
{
    const QByteArray whole = description(0, 25, 1, 25);
    // 17 bytes are the least: 4 reserved, three fields of 4, and 1 for the quanta. The name part
    // isn't needed.
    EXPECT_TRUE(format(whole.left(17)));
    for (qsizetype length = 0; length < 17; ++length)
        EXPECT_EQ(format(whole.left(length)), std::nullopt) << length;
}

TEST(TimecodeTrackTest, ASampleHoldsItsFrameNumberBigEndian)
{
    EXPECT_EQ(frameNumber(QByteArray::fromHex("0000000A")), 10u);
    // 0x0001A564 is 107876; the two bytes after it must not shift or widen the number.
    EXPECT_EQ(frameNumber(QByteArray::fromHex("0001A5640000")), 107876u) << "only the first four bytes";
    EXPECT_EQ(frameNumber(QByteArray::fromHex("FFFFFFFF")), 0xFFFFFFFFu);
    EXPECT_EQ(frameNumber(QByteArray::fromHex("00000A")), std::nullopt);
    EXPECT_EQ(frameNumber(QByteArray()), std::nullopt);
}

} // namespace
} // namespace tarnwick::TimecodeTrack
