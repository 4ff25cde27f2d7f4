/*
 * Checks how size wording in Russian, English and Czech turns into byte bounds. Spoken numbers
 * become digits, a number with its unit becomes a byte count, phrases become clauses with a
 * minimum, a maximum or both, and the clauses together give one overall range. Most tests are
 * tables of a phrase and its expected result, and the phrase is printed when a row fails.
 */
#include "agent/planner/SizeClauses.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

// Units are powers of 1000. The constants are qint64 so that products such as 1'000 * GB are
// computed in 64 bits.
constexpr qint64 KB = 1'000;
constexpr qint64 MB = 1'000'000;
constexpr qint64 GB = 1'000'000'000;

// Decodes the table literals as UTF-8, since the Cyrillic and accented letters take several bytes
// each.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The clauses' bounds without their positions.
QList<SizeLimits> bounds(const QList<SizeClause>& clauses)
{
    QList<SizeLimits> all;
    for (const SizeClause& clause : clauses)
        all << SizeLimits{clause.min, clause.max};
    return all;
}

TEST(SizeClausesTest, SpokenSizesAreWrittenInDigits)
{
    // A half can be fused with its unit, as in "полгига", which is split into "0.5 гига". A unit
    // after a comparison with no number counts as one. "полка" starts with the same letters as
    // "полгига" but names no unit, so it stays whole.
    const struct {
        const char* text;
        const char* normalized;
    } table[] = {
        {"меньше полгига", "меньше 0.5 гига"},
        {"under half a gig", "under 0.5 gig"},
        {"more than two gigs", "more than 2 gigs"},
        {"five hundred megabytes", "500 megabytes"},
        {"полтора гига", "1.5 гига"},
        {"больше мегабайта", "больше 1 мегабайта"},
        // A number word counts only right before a unit.
        {"two files of ten", "two files of ten"},
        {"полка", "полка"},
    };
    for (const auto& row : table)
        EXPECT_EQ(normalizingSizeWords(text(row.text)), text(row.normalized)) << row.text;
}

TEST(SizeClausesTest, ByteCountsAreDecimalAndFitSixtyFourBits)
{
    // A comma and a dot both mark the fraction, and "kib" counts 1000 bytes just like "kb". The
    // number must be clean: empty text, a leading space or a trailing letter gives no count. The
    // limit is 2^63 - 1, about 9.223372 * 10^18, so 9223371 tb still fits and 9223373 tb does not.
    const struct {
        const char* number;
        const char* unit;
        std::optional<qint64> bytes;
    } table[] = {
        {"1,5", "гб", 3 * GB / 2},      {"1.5", "kb", 1'500},          {"2", "kib", 2 * KB},
        {"2", "mib", 2 * MB},           {"3", "gib", 3 * GB},          {"1", "терабайт", 1'000 * GB},
        {"10", "мег", 10 * MB},         {"7", "байт", 7},              {"7", "bytes", 7},
        {"", "mb", std::nullopt},       {" 5", "mb", std::nullopt},    {"5x", "mb", std::nullopt},
        {"9223373", "tb", std::nullopt}, {"9223371", "tb", 9'223'371'000 * 1'000 * MB},
        {"99999999999999999999", "bytes", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(byteCount(text(row.number), text(row.unit)), row.bytes) << row.number << " " << row.unit;
}

TEST(SizeClausesTest, ClausesAreReadInPatternOrderAndSortedByPosition)
{
    // In "от 1 до 10 мб" the lower number borrows the unit of the upper one, while "от 500 кб до 2
    // мб" uses both units. A size with no comparison word, as in "файлы 5 mb", is no clause. When
    // the upper number of a range overflows, the valid lower one is dropped with it.
    const struct {
        const char* text;
        QList<SizeLimits> clauses;
    } table[] = {
        {"от 1 до 10 мб", {{1 * MB, 10 * MB}}},
        {"between 2 and 5 gb", {{2 * GB, 5 * GB}}},
        {"от 500 кб до 2 мб", {{500 * KB, 2 * MB}}},
        // Inverted: no clause, and no half of it read alone either.
        {"от 5 до 1 мб", {}},
        {"больше 1,5 гб", {{3 * GB / 2, std::nullopt}}},
        {"не больше 5 мб", {{std::nullopt, 5 * MB}}},
        {"не меньше 5 мб", {{5 * MB, std::nullopt}}},
        {"больше мегабайта", {{1 * MB, std::nullopt}}},
        {"меньше полгига", {{std::nullopt, GB / 2}}},
        {"more than two gigs", {{2 * GB, std::nullopt}}},
        {"at least 2 kib", {{2 * KB, std::nullopt}}},
        {"файлы 5 mb", {}},
        {"менее 3 гб", {{std::nullopt, 3 * GB}}},
        {"under 3 gb", {{std::nullopt, 3 * GB}}},
        {"menší než 2 gb", {{std::nullopt, 2 * GB}}},
        {"больше 10 мб и меньше 100 мб", {{10 * MB, std::nullopt}, {std::nullopt, 100 * MB}}},
        // Found by later patterns, still listed by position.
        {"меньше 1 мб, от 1 до 10 мб и больше 10 мб",
         {{std::nullopt, 1 * MB}, {1 * MB, 10 * MB}, {10 * MB, std::nullopt}}},
        // A count beyond 64 bits sets no bound rather than a wrong one.
        {"больше 99999999999 тб", {}},
        {"от 1 до 99999999999 тб", {}},
    };
    for (const auto& row : table)
        EXPECT_EQ(bounds(sizeClauses(text(row.text))), row.clauses) << row.text;
}

TEST(SizeClausesTest, ClausesKeepThePositionOfTheirWords)
{
    // The negated bound is blanked before the "больше 5 мб" inside it could
    // be read, and blanking keeps every later clause at its own offset.
    const QList<SizeClause> clauses = sizeClauses(text("не больше 5 мб или больше 50 мб"));
    // The second "больше" starts at 19, counted in QString characters and not in UTF-8 bytes. The
    // size is asserted first because the lines below index the list.
    ASSERT_EQ(clauses.size(), 2);
    EXPECT_EQ(clauses[0], (SizeClause{std::nullopt, 5 * MB, 0}));
    EXPECT_EQ(clauses[1], (SizeClause{50 * MB, std::nullopt, 19}));
}

TEST(SizeClausesTest, LimitsAreTheTightestBoundsOrNone)
{
    // The largest minimum and the smallest maximum win: over 10 and over 20 give 20, up to 1 GB
    // and up to 300 MB give 300 MB. No value is returned both when there are no clauses and when
    // the bounds cross, as with over 100 and under 10.
    const struct {
        const char* text;
        std::optional<SizeLimits> limits;
    } table[] = {
        {"больше 10 мб и меньше 100 мб", SizeLimits{10 * MB, 100 * MB}},
        {"больше 100 мб и меньше 10 мб", std::nullopt},
        {"больше 10 мб и больше 20 мб", SizeLimits{20 * MB, std::nullopt}},
        {"до 1 гб, но не больше 300 мб", SizeLimits{std::nullopt, 300 * MB}},
        {"по дате", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(sizeLimits(text(row.text)), row.limits) << row.text;
}

TEST(SizeClausesTest, MentionsOfSize)
{
    // This test is looser than reading clauses: an adjective without a number counts, and so does
    // a bare "5 мб", which sets no bound.
    EXPECT_TRUE(mentionsSize(text("самые тяжёлые")));
    EXPECT_TRUE(mentionsSize(text("файлы 5 мб")));
    EXPECT_TRUE(mentionsSize(text("malé soubory")));
    EXPECT_FALSE(mentionsSize(text("по дате")));
}

} // namespace
} // namespace tarnwick::Agent
