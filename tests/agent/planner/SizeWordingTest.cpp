/*
 * Checks the English wording of size bounds and the decision whether several size clauses describe
 * one range or separate buckets. Ranges are worded first, then single bounds as a match and as a
 * bucket name, and last whole lists of buckets built from clauses. Bounds are in decimal bytes,
 * and an absent bound means that side is open.
 */
#include "agent/planner/SizeWording.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

constexpr qint64 MB = 1'000'000;

// The ranges are written with an en dash, which takes three bytes in UTF-8, so the literals have
// to be decoded before comparing.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(SizeWordingTest, RangesWriteASharedUnitOnce)
{
    // The unit is dropped from the lower number only when both sides use the same one: 1.5 and 2
    // MB share it, 500 KB and 2 MB do not. 999 bytes is the last value still written in B, so 999
    // to 2'000 keeps both units.
    const struct {
        qint64 lower;
        qint64 upper;
        const char* text;
    } table[] = {
        {1 * MB, 5 * MB, "1–5 MB"},
        {500'000, 2 * MB, "500 KB–2 MB"},
        {1'500'000, 2 * MB, "1.5–2 MB"},
        {999, 2'000, "999 B–2 KB"},
        {10, 20, "10–20 B"},
    };
    for (const auto& row : table)
        EXPECT_EQ(sizeRangeText(row.lower, row.upper), text(row.text)) << row.text;
}

TEST(SizeWordingTest, MatchesAndBucketsWordTheirBounds)
{
    // The same bounds read differently by use: a match says "up to" where a bucket says "Under".
    // With no bounds a match has no text at all, while a bucket still needs a name and gets
    // "Files".
    const struct {
        std::optional<qint64> min;
        std::optional<qint64> max;
        std::optional<QString> matchText;
        const char* bucketName;
    } table[] = {
        {std::nullopt, std::nullopt, std::nullopt, "Files"},
        {std::nullopt, 10 * MB, text("up to 10 MB"), "Under 10 MB"},
        {10 * MB, std::nullopt, text("over 10 MB"), "Over 10 MB"},
        {1 * MB, 10 * MB, text("1–10 MB"), "1–10 MB"},
    };
    for (const auto& row : table) {
        Match match;
        match.sizeMin = row.min;
        match.sizeMax = row.max;
        EXPECT_EQ(sizeText(match), row.matchText) << row.bucketName;
        EXPECT_EQ(sizeBucketName(row.min, row.max), text(row.bucketName));
    }
}

TEST(SizeWordingTest, TwoClausesAreOneRangeOnlyWhenTheyLeaveRoomBetweenThem)
{
    const SizeClause over10{10 * MB, std::nullopt, 0};
    const SizeClause under100{std::nullopt, 100 * MB, 20};
    const SizeClause under1{std::nullopt, 1 * MB, 0};
    const SizeClause from1to10{1 * MB, 10 * MB, 10};
    // Over 10 and under 100 overlap from 10 to 100 MB, so they are one range in either order.
    // Under 1 and over 10 share no size and must be two buckets. Two bounds on the same side, or a
    // range beside a bound, are buckets too, while fewer than two clauses are not.
    const struct {
        const char* name;
        QList<SizeClause> clauses;
        bool buckets;
    } table[] = {
        {"none", {}, false},
        {"one", {over10}, false},
        {"over 10 and under 100", {over10, under100}, false},
        {"under 100 and over 10", {under100, over10}, false},
        {"under 1 and over 10", {under1, over10}, true},
        {"two upper bounds", {under1, under100}, true},
        {"a range and a bound", {from1to10, over10}, true},
        {"three", {under1, from1to10, over10}, true},
    };
    for (const auto& row : table)
        EXPECT_EQ(sizeClausesFormBuckets(row.clauses), row.buckets) << row.name;
}

TEST(SizeWordingTest, BucketsAreNamedByWhatEarlierBucketsLeave)
{
    const SizeClause under1{std::nullopt, 1 * MB, 0};
    const SizeClause under10{std::nullopt, 10 * MB, 10};
    const SizeClause from1to10{1 * MB, 10 * MB, 10};
    const SizeClause over10{10 * MB, std::nullopt, 20};
    const SizeClause over100{100 * MB, std::nullopt, 0};
    // After "Under 1 MB", a bucket up to 10 MB is named "1–10 MB", yet its minimum stays open.
    // Given names are used only when there is exactly one for each clause: one or three names for
    // two clauses are ignored as a whole, and the names come from the bounds again.
    const struct {
        QList<SizeClause> clauses;
        QStringList names;
        QList<SizeBucket> buckets;
    } table[] = {
        {{under1, from1to10, over10},
         {},
         {{text("Under 1 MB"), std::nullopt, 1 * MB}, {text("1–10 MB"), 1 * MB, 10 * MB},
          {text("Over 10 MB"), 10 * MB, std::nullopt}}},
        // The shown bound is the name's alone; the bucket keeps its own.
        {{under1, under10}, {}, {{text("Under 1 MB"), std::nullopt, 1 * MB}, {text("1–10 MB"), std::nullopt, 10 * MB}}},
        {{over100, over10},
         {},
         {{text("Over 100 MB"), 100 * MB, std::nullopt}, {text("10–100 MB"), 10 * MB, std::nullopt}}},
        // A later bucket does not name an earlier one.
        {{under10, under1}, {}, {{text("Under 10 MB"), std::nullopt, 10 * MB}, {text("Under 1 MB"), std::nullopt, 1 * MB}}},
        {{under1, over10},
         {"Small", "Big"},
         {{text("Small"), std::nullopt, 1 * MB}, {text("Big"), 10 * MB, std::nullopt}}},
        {{under1, over10},
         {"Small"},
         {{text("Under 1 MB"), std::nullopt, 1 * MB}, {text("Over 10 MB"), 10 * MB, std::nullopt}}},
        {{under1, over10},
         {"Small", "Big", "Huge"},
         {{text("Under 1 MB"), std::nullopt, 1 * MB}, {text("Over 10 MB"), 10 * MB, std::nullopt}}},
    };
    // The message reads the first expected bucket, so a row needs at least one bucket in its
    // expected list.
    for (const auto& row : table)
        EXPECT_EQ(sizeBuckets(row.clauses, row.names), row.buckets) << row.buckets.first().name.toStdString();
}

} // namespace
} // namespace tarnwick::Agent
