/*
 * Runs a table of caption lines through StudioComposer::silences and compares the proposed gaps in
 * order. A gap is a stretch no line covers, drawn in by 0.25 s at both ends and kept if at least
 * the minimum remains.
 */
#include "capture/studio/Silences.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(Silences, GapsBetweenSpeechAreProposed)
{
    const struct {
        const char* what;
        QList<CaptionLine> lines;
        double duration;
        QList<TimeSpan> gaps;
    } cases[] = {
        {"one line", {{2.0, 4.0, "hello"}}, 10, {{0.25, 1.75}, {4.25, 9.75}}},
        {"a lead of 1.4 s is too short", {{1.9, 4.0, "hello"}}, 10, {{4.25, 9.75}}},
        {"no lines", {}, 600, {}},
        {"unordered lines", {{6, 8, "b"}, {1, 2, "a"}}, 8.5, {{2.25, 5.75}}},
        {"a nested line opens no gap", {{1, 9, "long"}, {2, 3, "inside"}}, 9, {}},
        {"an empty line is speech", {{0, 4, ""}}, 6, {{4.25, 5.75}}},
        {"exactly the minimum", {{2.0, 3.0, "x"}}, 3, {{0.25, 1.75}}},
    };
    for (const auto& each : cases) {
        // A line starting at 1.9 leaves 0.25 to 1.65, 1.4 s, and is dropped; one starting at 2.0
        // leaves 0.25 to 1.75, exactly the 1.5 passed here, and stays.
        const QList<TimeSpan> gaps = StudioComposer::silences(each.lines, each.duration, 1.5);
        ASSERT_EQ(gaps.size(), each.gaps.size()) << each.what;
        for (qsizetype at = 0; at < gaps.size(); ++at) {
            EXPECT_DOUBLE_EQ(gaps[at].start, each.gaps[at].start) << each.what;
            EXPECT_DOUBLE_EQ(gaps[at].end, each.gaps[at].end) << each.what;
        }
    }
}

} // namespace
} // namespace tarnwick
