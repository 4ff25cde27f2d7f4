/*
 * Checks how VectorSet::search ranks files by the dot product of a query with rows kept as
 * binary16 numbers, and how minScoreFor turns a probability into a score. The tests build a set
 * row by row through vectorSet(), then compare whole hits: path, time and score. Rows are rounded
 * to half precision on the way in, so an expected score is either exact in binary16 or goes
 * through stored(). The large random set is checked against a plain loop over the same rows.
 */
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/VectorSet.h"

#include <QFloat16>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>

namespace tarnwick {
namespace {

using Hit = VectorSet::Hit;

struct Row {
    QString path;
    // -1 marks a row without a time, whose hit carries std::nullopt; 0.0 is a real time and is
    // kept.
    double time;
    std::vector<float> values;
};

// The values of all rows go into one flat list, row r's value j at r * dim + j, so each row must
// hold exactly `dim` values. Nothing here checks that.
VectorSet vectorSet(qint64 dim, const std::vector<Row>& rows)
{
    VectorSet set;
    set.dim = dim;
    for (const Row& row : rows) {
        set.paths.append(row.path);
        set.times.append(row.time);
        for (const float value : row.values) {
            const qfloat16 half(value);
            quint16 bits = 0;
            // Copies the bit pattern, which is what the set holds; converting the number would
            // turn 0.5 into 0 instead of 0x3800.
            std::memcpy(&bits, &half, sizeof bits);
            set.halfs.append(bits);
        }
    }
    return set;
}

// The value a score of `value` has once stored as binary16.
float stored(float value)
{
    return float(qfloat16(value));
}

// With this query a row's score is simply its first value, so the tables below can be read without
// arithmetic.
const std::vector<float> kFirstAxis{1, 0};

TEST(VectorSetTest, NothingIsFoundInAnEmptySetOrForAQueryOfAnotherLength)
{
    EXPECT_TRUE(VectorSet().search(std::vector<float>{}, 10, -1).isEmpty());
    EXPECT_TRUE(VectorSet().search(kFirstAxis, 10, -1).isEmpty());

    const VectorSet set = vectorSet(3, {{"/a.jpg", -1, {1, 0, 0}}});
    // Shows that the set does answer a query of its own length, so the empty results below come
    // from the length alone.
    ASSERT_EQ(set.search(std::vector<float>{1, 0, 0}, 10, -1).size(), 1);
    EXPECT_TRUE(set.search(std::vector<float>{1, 0}, 10, -1).isEmpty());
    EXPECT_TRUE(set.search(std::vector<float>{1, 0, 0, 0}, 10, -1).isEmpty());
}

TEST(VectorSetTest, TheScoreIsTheDotProductWithTheQueryAsItIs)
{
    const VectorSet set = vectorSet(3, {{"/a.jpg", -1, {1, 2, 3}}});
    const QList<Hit> hits = set.search(std::vector<float>{0.5f, -1, 2}, 10, -100);
    ASSERT_EQ(hits.size(), 1);
    // 0.5 * 1 - 1 * 2 + 2 * 3 = 4.5, exact in every step, so plain equality holds.
    EXPECT_EQ(hits[0].score, 4.5f) << "not normalised here";
}

TEST(VectorSetTest, AFileGetsItsBestRowAndItsTime)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        float minScore;
        QList<Hit> hits;
    };
    // In the third case 0.5 beats the row just before it (0.2) but not the file's best (0.6), so
    // comparing neighbours only would report the wrong frame.
    const Case cases[] = {
        {"a video's better frame", {{"/v.mov", 1.0, {0.40f, 0.1f}}, {"/v.mov", 5.0, {0.55f, 0.2f}}}, 0.3f,
         {{"/v.mov", 5.0, stored(0.55f)}}},
        {"a video's equal frames give the first", {{"/v.mov", 1.0, {0.5f, 0}}, {"/v.mov", 2.0, {0.5f, 0}}}, 0.3f,
         {{"/v.mov", 1.0, 0.5f}}},
        {"a better frame after a worse one after the best", {{"/v.mov", 0.0, {0.6f, 0}}, {"/v.mov", 1.0, {0.2f, 0}},
                                                             {"/v.mov", 2.0, {0.5f, 0}}},
         -1, {{"/v.mov", 0.0, stored(0.6f)}}},
        {"a still picture has no time", {{"/a.jpg", -1, {0.7f, 0}}}, 0.3f, {{"/a.jpg", std::nullopt, stored(0.7f)}}},
        {"a score of exactly the lowest kept", {{"/a.jpg", -1, {0.5f, 0}}, {"/b.jpg", -1, {0.499f, 0}}}, 0.5f,
         {{"/a.jpg", std::nullopt, 0.5f}}},
        {"a frame at time zero keeps it", {{"/v.mov", 0.0, {0.5f, 0}}}, 0, {{"/v.mov", 0.0, 0.5f}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vectorSet(2, c.rows).search(kFirstAxis, 10, c.minScore), c.hits) << c.what;
}

TEST(VectorSetTest, ARowWhoseScoreIsNotANumberIsNeverFound)
{
    VectorSet set = vectorSet(2, {{"/nan.jpg", -1, {0, 0}}, {"/a.jpg", -1, {0.25f, 0}}});
    // The first value of the first row; the query multiplies it by 1, so the whole score becomes
    // NaN.
    set.halfs[0] = 0x7E00; // a quiet NaN
    const QList<Hit> expected{{"/a.jpg", std::nullopt, 0.25f}};
    // Comparisons with NaN are false, so a search that merely dropped scores below the minimum
    // would let this row through.
    EXPECT_EQ(set.search(kFirstAxis, 10, -std::numeric_limits<float>::infinity()), expected);
}

TEST(VectorSetTest, TheBestFilesComeFirstAtMostKOfThem)
{
    const VectorSet set = vectorSet(2, {{"/c.jpg", -1, {0.25f, 0}},
                                        {"/a.jpg", -1, {0.75f, 0}},
                                        {"/low.jpg", -1, {0.125f, 0}},
                                        {"/b.jpg", -1, {0.5f, 0}},
                                        {"/a.jpg", -1, {0.375f, 0}}});
    const QList<Hit> all{{"/a.jpg", std::nullopt, 0.75f}, {"/b.jpg", std::nullopt, 0.5f},
                         {"/c.jpg", std::nullopt, 0.25f}};
    EXPECT_EQ(set.search(kFirstAxis, 100'000, 0.2f), all);
    // The limit counts files: the three best rows are 0.75, 0.5 and 0.375, two of them of /a.jpg,
    // yet /c.jpg must still be found.
    EXPECT_EQ(set.search(kFirstAxis, 3, 0.2f), all);
    EXPECT_EQ(set.search(kFirstAxis, 2, 0.2f), all.first(2));
    EXPECT_EQ(set.search(kFirstAxis, 0, 0.2f), QList<Hit>());
    EXPECT_EQ(set.search(kFirstAxis, -1, 0.2f), QList<Hit>());
}

// 5,000 rows are three chunks (2048, 2048, 904). Files own rows on both
// sides of each chunk's edge; the query picks one value of each row, so
// every score is exact and the plain pass below gives the same numbers.
TEST(VectorSetTest, ChunksGiveWhatOnePassOverAllRowsGives)
{
    constexpr qint64 kDim = 7;
    constexpr qsizetype kRows = 5000;
    std::mt19937 random(161);
    std::uniform_int_distribution<int> value(-1000, 1000);
    // At most 1,500 names for 5,000 rows, so many files own several rows, scattered over the
    // chunks.
    std::uniform_int_distribution<int> file(0, 1499);
    std::vector<Row> rows;
    for (qsizetype r = 0; r < kRows; ++r) {
        Row row{QString("/f%1.mov").arg(file(random)), double(r), {}};
        for (qint64 j = 0; j < kDim; ++j)
            row.values.push_back(stored(float(value(random)) / 1024));
        rows.push_back(row);
    }
    for (const qsizetype edge : {2047, 2048, 4095, 4096, 4999}) {
        rows[edge].path = "/edge.mov";
        // The value grows with the row number, so the last row, in the third chunk, must win for
        // /edge.mov: 4999 / 8192 is about 0.61.
        rows[edge].values[4] = stored(float(edge) / 8192);
    }
    const VectorSet set = vectorSet(kDim, rows);
    const std::vector<float> query{0, 0, 0, 0, 1, 0, 0};

    std::map<QString, Hit> best;
    for (qsizetype r = 0; r < kRows; ++r) {
        const float score = rows[r].values[4];
        auto found = best.find(rows[r].path);
        // The strict comparison keeps the first of equal rows, the same rule as for a video's
        // equal frames above.
        if (score >= 0.1f && (found == best.end() || found->second.score < score))
            best[rows[r].path] = Hit{rows[r].path, rows[r].time, score};
    }

    const QList<Hit> hits = set.search(query, 100'000, 0.1f);
    ASSERT_EQ(size_t(hits.size()), best.size());
    for (qsizetype i = 0; i < hits.size(); ++i) {
        // Looked up by path, not by position, so the order among files of equal score does not
        // matter.
        EXPECT_EQ(hits[i], best[hits[i].path]) << hits[i].path.toStdString();
        if (i > 0) {
            EXPECT_GE(hits[i - 1].score, hits[i].score) << "at " << i;
        }
    }
    EXPECT_EQ(best["/edge.mov"].time, 4999.0);
}

TEST(VectorSetTest, AProbabilityBecomesTheScoreOfTheModelsCalibration)
{
    EXPECT_NEAR(VectorSet::minScoreFor(0.25, SemanticModel::base()), 0.101, 0.0005);
    EXPECT_NEAR(VectorSet::minScoreFor(0.02, SemanticModel::base()), 0.077, 0.0005);
    // A probability of 0.5 has a logit of 0, so only the model's bias divided by its scale is
    // left.
    EXPECT_NEAR(VectorSet::minScoreFor(0.5, SemanticModel::so400m()), 10.4 / 103.5, 1e-6);
}

} // namespace
} // namespace tarnwick
