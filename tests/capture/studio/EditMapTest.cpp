/*
 * Checks how a recording's duration, trims, cuts and speed spans become a list of kept pieces, and
 * how times map between source and output across them. One test runs a table of inputs against the
 * pieces they must leave. The other builds a few maps and probes both directions, including times
 * outside the recording and inside a cut. Pieces hold source times, so a piece lasts its length
 * divided by its rate in the output.
 */
#include "capture/studio/EditMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using Piece = EditMap::Piece;

// Feeds only the failure message. std::to_string prints six decimals, so a difference below a
// millionth of a second does not show here.
std::string described(const QList<Piece>& pieces)
{
    std::string text;
    for (const Piece& piece : pieces)
        text += "(" + std::to_string(piece.start) + ", " + std::to_string(piece.end) + ", " +
                std::to_string(piece.rate) + ") ";
    return text;
}

TEST(EditMap, TrimsCutsAndSpeedsLeaveThesePieces)
{
    // What is kept must be longer than 0.001 s: exactly that leaves no piece, 0.0011 leaves one.
    // Neighbours of equal rate join over a gap of 0.0003 s but not over a real cut: {2, 3} and {6,
    // 7} leave three pieces at rate 1.
    const struct {
        const char* what;
        double duration;
        double trimStart;
        std::optional<double> trimEnd;
        QList<TimeSpan> cuts;
        QList<SpeedSpan> speeds;
        QList<Piece> pieces;
    } cases[] = {
        {"untouched", 10, 0, std::nullopt, {}, {}, {{0, 10, 1}}},
        {"end trim beyond the end", 10, 0, 12, {}, {}, {{0, 10, 1}}},
        {"end trim", 10, 1, 8, {}, {}, {{1, 8, 1}}},
        {"negative start trim", 10, -3, std::nullopt, {}, {}, {{0, 10, 1}}},
        {"start trim past the end", 10, 11, std::nullopt, {}, {}, {}},
        {"start trim past the end trim", 10, 6, 5, {}, {}, {}},
        {"0.001 s kept", 10, 0, 0.001, {}, {}, {}},
        {"0.0011 s kept", 10, 0, 0.0011, {}, {}, {{0, 0.0011, 1}}},
        {"empty and reversed cuts", 10, 0, std::nullopt, {{3, 3}, {6, 4}}, {}, {{0, 10, 1}}},
        {"a cut over everything", 10, 2, 8, {{1, 9}}, {}, {}},
        {"unordered cuts", 10, 0, std::nullopt, {{6, 7}, {2, 3}}, {}, {{0, 2, 1}, {3, 6, 1}, {7, 10, 1}}},
        {"overlapping cuts", 10, 0, std::nullopt, {{2, 5}, {4, 6}}, {}, {{0, 2, 1}, {6, 10, 1}}},
        {"a cut at the start", 10, 0, std::nullopt, {{-1, 2}}, {}, {{2, 10, 1}}},
        {"twice as fast", 10, 0, std::nullopt, {}, {{2, 4, 2}}, {{0, 2, 1}, {2, 4, 2}, {4, 10, 1}}},
        {"overlapping speeds: the later wins",
         10,
         0,
         std::nullopt,
         {},
         {{2, 6, 2}, {4, 8, 0.5}},
         {{0, 2, 1}, {2, 4, 2}, {4, 8, 0.5}, {8, 10, 1}}},
        {"rate 0 and negative ignored", 10, 0, std::nullopt, {}, {{2, 4, 0}, {5, 6, -2}}, {{0, 10, 1}}},
        {"an ignored rate lets an earlier one through",
         10,
         0,
         std::nullopt,
         {},
         {{2, 6, 3}, {3, 5, 0}},
         {{0, 2, 1}, {2, 6, 3}, {6, 10, 1}}},
        {"rate 1 merges", 10, 0, std::nullopt, {}, {{3, 5, 1}}, {{0, 10, 1}}},
        {"a 0.0003 s cut merges", 10, 0, std::nullopt, {{5, 5.0003}}, {}, {{0, 10, 1}}},
        {"a speed across a cut",
         10,
         0,
         std::nullopt,
         {{4, 5}},
         {{3, 7, 2}},
         {{0, 3, 1}, {3, 4, 2}, {5, 7, 2}, {7, 10, 1}}},
        {"a sliver of speed is nothing", 10, 0, std::nullopt, {}, {{4, 4.0004, 3}}, {{0, 10, 1}}},
    };
    for (const auto& each : cases) {
        const EditMap map(each.duration, each.trimStart, each.trimEnd, each.cuts, each.speeds);
        // The loop reads both lists by one index, so unequal sizes have to end the test here.
        ASSERT_EQ(map.pieces().size(), each.pieces.size()) << each.what << ": " << described(map.pieces());
        for (qsizetype at = 0; at < map.pieces().size(); ++at) {
            EXPECT_NEAR(map.pieces()[at].start, each.pieces[at].start, 1e-9) << each.what << " " << at;
            EXPECT_NEAR(map.pieces()[at].end, each.pieces[at].end, 1e-9) << each.what << " " << at;
            // No tolerance: a rate has to come out exactly as it went in.
            EXPECT_EQ(map.pieces()[at].rate, each.pieces[at].rate) << each.what << " " << at;
        }
    }
}

TEST(EditMap, BothMappingsFollowThePieces)
{
    // (0, 2) at 1, (3, 4) at 2 after a cut of (2, 3), (4, 10) at 1: 8.5 s.
    const EditMap map(10, 0, std::nullopt, {{2, 3}}, {{3, 4, 2}});
    ASSERT_EQ(map.pieces().size(), 3);
    // The pieces last 2 + 1 / 2 + 6 seconds.
    EXPECT_DOUBLE_EQ(map.outputDuration(), 8.5);
    const struct {
        double output;
        // Output 2.25 lies 0.25 s into the second piece, which runs twice as fast: 3 + 0.25 × 2 =
        // 3.5. Output 2 touches both sides of the cut and answers the end of the earlier piece, 2,
        // not 3.
        double source;
    } toSource[] = {{-1, 0}, {0, 0}, {1.5, 1.5}, {2, 2}, {2.25, 3.5}, {2.5, 4}, {3, 4.5}, {8.5, 10}, {20, 10},
                    {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& each : toSource)
        EXPECT_DOUBLE_EQ(map.sourceTime(each.output), each.source) << each.output;
    const struct {
        // Source 2.5 lies in the cut and answers 2, the output moment where the cut falls; 9 gives
        // 2 + 0.5 + 5 = 7.5.
        double source;
        double output;
    } toOutput[] = {{-1, 0}, {1, 1}, {2.5, 2}, {3, 2}, {3.5, 2.25}, {4, 2.5}, {9, 7.5}, {10, 8.5}, {12, 8.5}};
    for (const auto& each : toOutput)
        EXPECT_DOUBLE_EQ(map.outputTime(each.source), each.output) << each.source;

    const EditMap trimmed(10, 3, std::nullopt, {}, {});
    EXPECT_EQ(trimmed.outputTime(1), 0) << "before the first piece";
    EXPECT_EQ(trimmed.sourceTime(-1), 3) << "the first piece's start";

    // With no piece to clamp to, both mappings answer 0.
    const EditMap empty(10, 0, std::nullopt, {{0, 10}}, {});
    EXPECT_TRUE(empty.pieces().isEmpty());
    EXPECT_EQ(empty.sourceTime(4), 0);
    EXPECT_EQ(empty.outputTime(4), 0);

    EXPECT_DOUBLE_EQ(EditMap(10, 0, std::nullopt, {}, {{2, 4, 2}}).outputDuration(), 9);
}

} // namespace
} // namespace tarnwick
