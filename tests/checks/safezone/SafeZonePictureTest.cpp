/*
 * Checks how a frame and a zone become the snapshot shown with the findings. boxes lists the
 * rectangles with their marks, and snapshot adds the picture, the safe rectangles, the time and
 * the caption. The last test pins down what makes two snapshots unequal.
 */
#include "checks/safezone/SafeZonePicture.h"

#include "checks/safezone/SafeZoneCases.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SafeZoneCheck;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;

TEST(SafeZonePictureTest, BoxesAreTheTitlesInOrderThenTheLogoEachMarkedBadWhenNotOk)
{
    // The same rectangle serves as a title and as the logo, so only the last flag tells the two
    // apart.
    const Frame frame{3, {kOut, QRectF(0, 0.99, 0.5, 0), kInside}, kOut, {}};
    EXPECT_EQ(boxes(frame, broadcastZone()),
              (QList<SafeZoneSnapshot::Box>{{kOut, true, false},
                                            // Without area: never bad, even wholly outside.
                                            {QRectF(0, 0.99, 0.5, 0), false, false},
                                            {kInside, false, false},
                                            {kOut, true, true}}));
    EXPECT_EQ(boxes(Frame{0, {}, kInside, {}}, broadcastZone()), (QList<SafeZoneSnapshot::Box>{{kInside, false, true}}));
}

TEST(SafeZonePictureTest, ASnapshotHoldsThePictureItsZonesBoxesAndCaption)
{
    const Frame frame{12.6, {kInside}, kOut, {}};
    // The bytes are no real JPEG: they and the given size must be passed through as they are.
    const SafeZoneSnapshot video = snapshot(frame, broadcastZone(), true, "jpeg", 1920, 1080);
    EXPECT_EQ(video.jpeg, "jpeg");
    EXPECT_EQ(video.width, 1920);
    EXPECT_EQ(video.height, 1080);
    EXPECT_EQ(video.time, 12.6);
    // Qt compares QRectF approximately, so rounding in the computed sides does no harm.
    EXPECT_EQ(video.safe, QRectF(0.05, 0.05, 0.9, 0.9));
    EXPECT_EQ(video.action, QRectF(0.035, 0.035, 0.93, 0.93));
    EXPECT_EQ(video.boxes, boxes(frame, broadcastZone()));
    // The caption cuts 12.6 s down to 00:12, while the time field keeps the fraction.
    EXPECT_EQ(video.caption, u"Frame at 00:12 · inside title safe 90% (action safe 93%)"_s);

    PreflightProfile::SafeZone platform = broadcastZone();
    platform.action.reset();
    // For a still the frame's 12.6 s is dropped from both the time and the caption.
    const SafeZoneSnapshot still = snapshot(frame, platform, false, "jpeg", 1080, 1920);
    EXPECT_FALSE(still.time);
    EXPECT_FALSE(still.action);
    EXPECT_EQ(still.caption, u"The picture · inside Title safe 90%: top 5% · bottom 5% · sides 5%"_s);
}

TEST(SafeZonePictureTest, SnapshotsDifferingInTheOrderOfTheirBoxesAreNotEqual)
{
    const SafeZoneSnapshot one = snapshot(Frame{1, {kInside, kOut}, std::nullopt, {}}, broadcastZone(), true, "j", 2, 2);
    SafeZoneSnapshot other = one;
    EXPECT_EQ(one, other);
    std::swap(other.boxes[0], other.boxes[1]);
    EXPECT_NE(one, other);
    // Starting again from the original leaves a single difference, so each inequality tests one
    // property.
    other = one;
    other.boxes[0].logo = true;
    EXPECT_NE(one, other);
    other = one;
    other.time.reset();
    EXPECT_NE(one, other);
}
