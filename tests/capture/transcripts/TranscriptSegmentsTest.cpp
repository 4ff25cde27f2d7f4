/*
 * Checks the time stamps put before transcript lines and the cutting of a transcript into
 * overlapping windows. A window is a pair of segment indexes, the second one past the end, so it
 * can be used directly as a half-open range. The tests pass a span of 480 s and an overlap of 60
 * s.
 */
#include "capture/transcripts/TranscriptSegments.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

using ClipFinder::Window;
using ClipFinder::Segment;

TEST(TranscriptSegmentsTest, TimesAreWholeSecondsInMinutesOrHours)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded: 3599.5 stays 59:59 and does not become an hour. Negative
    // times count as 0.
    for (const Case& c : {Case{59.9, "0:59"}, Case{3599.5, "59:59"}, Case{3600, "1:00:00"}, Case{-4, "0:00"},
                          Case{0, "0:00"}, Case{5, "0:05"}, Case{65, "1:05"}, Case{3725, "1:02:05"},
                          Case{36000 + 59, "10:00:59"}})
        EXPECT_EQ(ClipFinder::timeText(c.seconds), c.text) << c.seconds;
}

TEST(TranscriptSegmentsTest, TheTextStampsEachSegmentOnItsLine)
{
    const std::vector<Segment> segments{{5.5, 8, "Hello there."}, {65, 70, "Next point."}};
    EXPECT_EQ(ClipFinder::transcriptText(segments), "[0:05] Hello there.\n[1:05] Next point.\n");
    EXPECT_EQ(ClipFinder::transcriptText({}), "");
}

// Segments every `step` seconds, each `length` long.
std::vector<Segment> evenSegments(int count, double step, double length)
{
    std::vector<Segment> made;
    for (int at = 0; at < count; ++at)
        made.push_back({at * step, at * step + length, QString::number(at)});
    return made;
}

TEST(TranscriptSegmentsTest, WindowsOverlapByTheSegmentsOfTheirLastMinute)
{
    const std::vector<Segment> segments = evenSegments(100, 10, 10);
    const std::vector<Window> found = ClipFinder::windows(segments, 480, 60);
    ASSERT_GE(found.size(), 2u);
    // Segment 47 ends at 480 s and still fits, so the end index is 48. The overlap reaches back to
    // 480 − 60 = 420 s, where segment 42 starts.
    EXPECT_EQ(found[0], Window(0, 48));  // ends up to 480 s
    EXPECT_EQ(found[1].first, 42);     // the segment that starts at 420 s
    EXPECT_EQ(segments[size_t(found[1].first)].start, 420);
    // From 420 s the span reaches 900 s, which is the end of segment 89.
    EXPECT_EQ(found[1], Window(42, 90));
    EXPECT_EQ(found.back().second, 100);
    // Each window must start later than the one before, or the cutting would not come to an end.
    for (size_t at = 1; at < found.size(); ++at)
        EXPECT_GT(found[at].first, found[at - 1].first);
}

TEST(TranscriptSegmentsTest, ASegmentLongerThanTheSpanIsAWindowOfItsOwn)
{
    EXPECT_EQ(ClipFinder::windows(std::vector<Segment>{{0, 600, "long"}}, 480, 60), std::vector<Window>{Window(0, 1)});
    const std::vector<Segment> segments{{0, 600, "long"}, {600, 610, "after"}};
    EXPECT_EQ(ClipFinder::windows(segments, 480, 60), (std::vector<Window>{{0, 1}, {1, 2}}));
    EXPECT_TRUE(ClipFinder::windows({}, 480, 60).empty());
}

// The window's last segment began before its end minus the overlap: the next
// window starts right after it.
TEST(TranscriptSegmentsTest, ALongLastSegmentLeavesNoOverlap)
{
    // "d" ends at 500 s, past the span, so the first window closes with "c" at 479 s. The overlap
    // would begin at 419 s, but "c" began at 400 s.
    const std::vector<Segment> segments{{0, 10, "a"}, {10, 400, "b"}, {400, 479, "c"}, {479, 500, "d"}};
    EXPECT_EQ(ClipFinder::windows(segments, 480, 60), (std::vector<Window>{{0, 3}, {3, 4}}));
}

} // namespace
} // namespace tarnwick
