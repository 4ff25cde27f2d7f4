/*
 * Checks the bit codes of whole pictures and their parts, and the search over them. A code holds
 * 768 bits, and the bits in which two codes differ stand for the angle between their embeddings,
 * so a distance d scores cos(d π / 768). The search tests build sets by hand with `Rows` and codes
 * at chosen distances, without any model. Later tests check the projection that turns embeddings
 * into codes and the crops the codes are made from, and the last one runs the way from picture to
 * hit with a tiny model.
 */
#include "search/semantic/PartSet.h"

#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "support/TempHome.h"
#include "support/TinySigLip.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <random>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

using Code = QList<quint64>;

// A code whose first `bits` bits differ from `base`.
Code flipped(Code base, int bits)
{
    // Fills word after word from the lowest bit: 157 bits are words 0 and 1 and 29 bits of word 2.
    // `base` is a copy, and `bits` must not exceed 64 times its length.
    for (int bit = 0; bit < bits; ++bit)
        base[bit / 64] ^= quint64(1) << (bit % 64);
    return base;
}

Code zeros()
{
    return Code(PartSet::kWords, 0);
}

Code ones()
{
    return Code(PartSet::kWords, ~quint64(0));
}

// Counts differing bits. Both codes must have the same length, as the loop runs over the first
// one's words.
int distance(const Code& first, const Code& second)
{
    int bits = 0;
    for (qsizetype i = 0; i < first.size(); ++i)
        bits += std::popcount(first[i] ^ second[i]);
    return bits;
}

// A set builder: each row's whole-picture code and one code for its 13
// smaller rectangles.
struct Rows {
    PartSet set;

    // Keeps the lists in step: one path, time and side per row, and `kRegions` codes in one flat
    // list, the whole picture's first. A time of -1 marks a still picture. The returned reference
    // lets calls be chained.
    Rows& add(const QString& path, const Code& whole, const Code& parts = ones(), qint32 side = 512, double time = -1)
    {
        set.paths.append(path);
        set.times.append(time);
        set.sides.append(side);
        set.codes.append(whole);
        for (int region = 1; region < PartSet::kRegions; ++region)
            set.codes.append(parts);
        return *this;
    }
};

// Rows' smaller rectangles default to all ones, queries' `parts` to all
// zeros: 768 bits apart unless a test says otherwise.
std::map<int, PartSet::Query> only(const Code& whole, const Code& parts = zeros(), QList<Code> pieces = {})
{
    // One entry for bucket 512, the bucket of the side that `add` uses by default.
    return {{512, {whole, parts, pieces}}};
}

TEST(PartSetTest, TheMinimumScoreBecomesABitDistance)
{
    Rows rows;
    // 0.8 allows acos(0.8) / π × 768 = 157.3 bits, so 157 is the last distance kept and 158 the
    // first one dropped.
    rows.add(u"/157"_s, flipped(zeros(), 157)).add(u"/158"_s, flipped(zeros(), 158)).add(u"/0"_s, zeros());
    rows.add(u"/768"_s, ones()); // every code 768 bits from the query
    const auto hits = rows.set.search(only(zeros()), 0.8f);
    EXPECT_EQ(QSet<QString>(hits.keyBegin(), hits.keyEnd()), (QSet<QString>{u"/157"_s, u"/0"_s}));
    EXPECT_NEAR(hits.value(u"/157"_s).score, 0.8008, 1e-4);
    EXPECT_EQ(hits.value(u"/0"_s).score, 1.0f);
    EXPECT_FALSE(hits.value(u"/0"_s).time) << "a still picture has no time";

    // At 1.0 only a distance of 0 is left. A minimum above 1 acts as 1 and so still finds the
    // exact match.
    EXPECT_EQ(rows.set.search(only(zeros()), 1.0f).keys(), QStringList{u"/0"_s}) << "D 0";
    EXPECT_EQ(rows.set.search(only(zeros()), 2.0f).keys(), QStringList{u"/0"_s}) << "clamped to 1";
    // -1 allows the full 768 bits, so even the row whose codes are all inverted is found.
    const auto everything = rows.set.search(only(zeros()), -1.0f);
    EXPECT_EQ(everything.size(), 4);
    // The row's whole code is all zeros and its parts are all ones, the query's the other way
    // round. Every pair is 768 bits apart, and cos π = -1 is the best score there is.
    EXPECT_EQ(rows.set.search(only(ones()), -5.0f).value(u"/0"_s).score, -1.0f) << "D 768, clamped";
}

TEST(PartSetTest, EveryRowIsComparedWithTheQueryOfItsSideBucket)
{
    // The three codes lie 300, 400 and 700 bits from each other. With a minimum of 1.0 a row is
    // found only when it meets exactly its own code, so each hit shows which entry the row was
    // compared with.
    const Code for128 = flipped(zeros(), 700);
    const Code for256 = flipped(zeros(), 300);
    const Code for512 = zeros();
    Rows rows;
    rows.add(u"/180"_s, for128, ones(), 180)
        .add(u"/181"_s, for256, ones(), 181)
        .add(u"/360"_s, for256, ones(), 360)
        .add(u"/361"_s, for512, ones(), 361)
        .add(u"/zero"_s, for128, ones(), 0);
    const std::map<int, PartSet::Query> all{
        {128, {for128, zeros(), {}}}, {256, {for256, zeros(), {}}}, {512, {for512, zeros(), {}}}};
    EXPECT_EQ(rows.set.search(all, 1.0f).size(), 5) << "each row meets its own bucket's code";

    // Without a bucket-256 entry its rows are compared with bucket 512's.
    const std::map<int, PartSet::Query> no256{{128, {for128, zeros(), {}}}, {512, {for512, zeros(), {}}}};
    const auto hits = rows.set.search(no256, 1.0f);
    // The rows of 181 and 360 now meet the code for 512, 300 bits away, and drop out.
    EXPECT_EQ(QSet<QString>(hits.keyBegin(), hits.keyEnd()), (QSet<QString>{u"/180"_s, u"/361"_s, u"/zero"_s}));
    // Without 512 any one entry stands in.
    EXPECT_EQ(rows.set.search({{128, {for128, zeros(), {}}}}, 1.0f).size(), 2);

    EXPECT_EQ(PartSet::bucket(180), 128);
    EXPECT_EQ(PartSet::bucket(181), 256);
    EXPECT_EQ(PartSet::bucket(360), 256);
    EXPECT_EQ(PartSet::bucket(361), 512);
    // 200 and 300 share a bucket, which the set holds once.
    EXPECT_EQ(PartSet::buckets({100, 200, 300, 4000}), (QSet<int>{128, 256, 512}));
}

TEST(PartSetTest, FramesOfOneVideoGiveOneHitAtTheBestFrame)
{
    // cos(d π / 768) of 0.83 and 0.91: about d 146 and 105.
    const int worse = int(std::acos(0.83) / std::numbers::pi * 768);
    const int better = int(std::acos(0.91) / std::numbers::pi * 768);
    // Both frames pass the minimum of 0.8, so either could become the hit. Trying both orders
    // rules out that simply the first or the last row wins.
    for (const bool betterFirst : {false, true}) {
        Rows rows;
        if (betterFirst)
            rows.add(u"/v.mov"_s, flipped(zeros(), better), ones(), 512, 9.0);
        rows.add(u"/v.mov"_s, flipped(zeros(), worse), ones(), 512, 1.0);
        if (!betterFirst)
            rows.add(u"/v.mov"_s, flipped(zeros(), better), ones(), 512, 9.0);
        const auto hits = rows.set.search(only(zeros()), 0.8f);
        ASSERT_EQ(hits.size(), 1);
        EXPECT_EQ(hits.value(u"/v.mov"_s).time, 9.0) << betterFirst;
        EXPECT_NEAR(hits.value(u"/v.mov"_s).score, 0.91, 0.005);
    }
}

TEST(PartSetTest, PartsAndPiecesFindWhatTheWholeCodeMisses)
{
    Rows rows;
    rows.add(u"/a"_s, ones(), flipped(zeros(), 10));
    // Whole is compared with whole and `parts` with the smaller rectangles. Crosswise the codes
    // would match, at 10 bits and at 0, so the empty result shows that the two kinds are kept
    // apart.
    EXPECT_TRUE(rows.set.search(only(zeros(), ones()), 0.8f).isEmpty());
    EXPECT_EQ(rows.set.search(only(zeros(), zeros()), 0.8f).size(), 1) << "a smaller rectangle matches `parts`";
    // A piece is compared with the whole picture's code; one of 11 words is
    // ignored, the others still count.
    const auto hits = rows.set.search(only(zeros(), zeros(), {ones().mid(0, 11), flipped(ones(), 3)}), 0.8f);
    // The best pair decides: the piece is 3 bits from the whole picture's code, while `parts` is
    // 10 bits from the rectangles. The short piece agrees in all of its 11 words and would have
    // scored 1 had it counted.
    EXPECT_EQ(hits.value(u"/a"_s).score, float(std::cos(3 * std::numbers::pi / 768)));
}

TEST(PartSetTest, AMalformedQueryOrSetFindsNothing)
{
    Rows rows;
    rows.add(u"/a"_s, zeros(), zeros());
    // A minimum of -1 lets every distance through, so an empty result here can only come from the
    // check of the shapes.
    EXPECT_TRUE(rows.set.search({}, -1.0f).isEmpty());
    EXPECT_TRUE(rows.set.search(only(zeros(), zeros().mid(0, 11)), -1.0f).isEmpty()) << "11-word parts";
    // The row has side 512 and would never meet the 128 entry, yet that entry's short code makes
    // the whole search give nothing.
    EXPECT_TRUE(rows.set.search({{512, {zeros(), zeros(), {}}}, {128, {zeros().mid(0, 11), zeros(), {}}}}, -1.0f)
                    .isEmpty())
        << "any entry spoils the map";
    PartSet shortCodes = rows.set;
    // One word less and the flat list no longer holds a full row for its path; below, the path has
    // no side to choose a bucket by.
    shortCodes.codes.removeLast();
    EXPECT_TRUE(shortCodes.search(only(zeros(), zeros()), -1.0f).isEmpty());
    PartSet noSide = rows.set;
    noSide.sides.clear();
    EXPECT_TRUE(noSide.search(only(zeros(), zeros()), -1.0f).isEmpty());
}

// SplitMix64 as published, for the projection's first elements.
quint64 splitMix(quint64& state)
{
    // The state is a reference and moves on with each call, so successive calls continue one
    // sequence. Unsigned arithmetic wraps at 64 bits, which the generator relies on.
    state += 0x9E3779B97F4A7C15ULL;
    quint64 z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

TEST(PartSetTest, TheProjectionIsTheSameInEveryRun)
{
    quint64 check = 0;
    EXPECT_EQ(splitMix(check), 0xE220A8397B1DCDAFULL) << "the reference generator is the published one";

    const qint64 length = SemanticModel::base().embeddingDim;
    const std::vector<float>& matrix = PartSet::projection();
    ASSERT_EQ(qint64(matrix.size()), PartSet::kBits * length);
    quint64 state = 0x5EED00000301ULL;
    // Only elements 0, 1, `length` and `length` + 1 are compared, but every element in between
    // must still draw its 12 numbers, or the later ones would be computed from the wrong place in
    // the sequence.
    for (qint64 element = 0; element < length + 2; ++element) {
        double sum = 0;
        // The upper 53 bits times 2^-53 give a number from 0 to just under 1. Twelve of them have
        // mean 6 and variance 12 × 1/12 = 1, so the sum less 6 is close to a standard normal
        // value. No library distribution takes part, whose results may differ between
        // implementations.
        for (int draw = 0; draw < 12; ++draw)
            sum += double(splitMix(state) >> 11) * 0x1.0p-53;
        if (element < 2 || element >= length) {
            EXPECT_EQ(matrix[size_t(element)], float(sum - 6.0)) << element;
        }
    }
    EXPECT_EQ(&PartSet::projection(), &matrix) << "built once";
    EXPECT_EQ(PartSet::tag(), u"parts1/siglip2-base-patch16-256@1"_s);
}

// Independent normal components favour no direction, and dividing by the length leaves a unit
// vector. An equal `random` state gives the same vector again.
std::vector<float> randomUnit(std::mt19937& random, qint64 length)
{
    std::normal_distribution<float> normal;
    std::vector<float> vector(static_cast<size_t>(length));
    double squares = 0;
    for (float& value : vector) {
        value = normal(random);
        squares += double(value) * value;
    }
    for (float& value : vector)
        value = float(value / std::sqrt(squares));
    return vector;
}

TEST(PartSetTest, CodesDifferInBitsInProportionToTheAngleOfTheirEmbeddings)
{
    const qint64 length = SemanticModel::base().embeddingDim;
    std::mt19937 random(7);
    const std::vector<float> first = randomUnit(random, length);
    std::vector<float> orthogonal = randomUnit(random, length);
    double along = 0;
    for (qint64 i = 0; i < length; ++i)
        along += double(first[size_t(i)]) * orthogonal[size_t(i)];
    // Takes away the component along `first`. The result is not scaled to length 1 again: two
    // random directions of this length typically have a product near 0.04, which shortens it by
    // less than a thousandth.
    for (qint64 i = 0; i < length; ++i)
        orthogonal[size_t(i)] -= float(along) * first[size_t(i)];

    for (const double degrees : {0.0, 30.0, 60.0, 90.0, 180.0}) {
        const double angle = degrees * std::numbers::pi / 180;
        std::vector<float> second(static_cast<size_t>(length));
        // Turns `first` towards the orthogonal vector by `angle`, so 30° should give about 128
        // differing bits and 90° about 384.
        for (qint64 i = 0; i < length; ++i)
            second[size_t(i)] = float(std::cos(angle) * first[size_t(i)] + std::sin(angle) * orthogonal[size_t(i)]);
        const int bits = distance(PartSet::code(first), PartSet::code(second));
        // 768 θ / π with the spread of 768 random directions.
        EXPECT_NEAR(bits, 768 * degrees / 180, 45) << degrees << "°";
    }

    std::vector<float> zero(static_cast<size_t>(length), 0.0f);
    EXPECT_EQ(PartSet::code(zero), zeros()) << "products of 0 set no bit";
    // An embedding of the wrong length still gives a code of full length, with no bit set.
    EXPECT_EQ(PartSet::code(std::vector<float>(1152, 1.0f)), zeros()) << "another model's length";
    std::vector<float> negated = first;
    for (float& value : negated)
        value = -value;
    // Negating an embedding turns the sign of every product. A product of exactly 0 would set no
    // bit on either side, so 768 also shows that none occurred.
    EXPECT_EQ(distance(PartSet::code(first), PartSet::code(negated)), 768);
}

// 100 × 60 pixels: rectangle 6 (0.3, 0, 0.4, 0.4) is the pixels x 30 to 69,
// y 0 to 23, painted red; everything else blue.
QImage markedPicture()
{
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(30, 0, 40, 24, Qt::red);
    return picture;
}

TEST(PartSetTest, CropsAreCutOutwardsToWholePixelsAndStretchedToTheSquare)
{
    const QList<QImage> crops = PartSet::crops(markedPicture());
    ASSERT_EQ(crops.size(), 14);
    for (const QImage& crop : crops)
        EXPECT_EQ(crop.size(), QSize(256, 256));
    // 40 × 24 pixels are stretched to the square without keeping their proportions. The corners
    // would show blue if the cut took in a neighbouring row or column.
    const QImage& six = crops[6];
    for (const QPoint corner : {QPoint(0, 0), QPoint(255, 0), QPoint(0, 255), QPoint(255, 255), QPoint(128, 128)})
        EXPECT_EQ(QColor(six.pixel(corner)), QColor(Qt::red)) << corner.x() << "," << corner.y();
    EXPECT_EQ(QColor(crops[0].pixel(0, 255)), QColor(Qt::blue)) << "the whole picture first";
    EXPECT_EQ(QColor(crops[3].pixel(128, 128)), QColor(Qt::blue));

    QImage see_through(40, 40, QImage::Format_ARGB32);
    see_through.fill(Qt::transparent);
    QPainter(&see_through).fillRect(10, 10, 20, 20, Qt::white);
    // The transparent picture is laid on its ground before it is cut, so its corner shows the
    // ground chosen for white content.
    EXPECT_EQ(QColor(PartSet::crops(see_through)[0].pixel(0, 0)), QColor(Qt::black))
        << "light content lies on black";
    EXPECT_TRUE(PartSet::crops(QImage()).isEmpty());
    const QImage square = PartSet::square(markedPicture()).value();
    EXPECT_EQ(square.size(), QSize(256, 256));
}

class PartSetModelTest : public test::TempHomeTest {};

TEST_F(PartSetModelTest, APieceOfAnIndexedPictureFindsItThroughTheModel)
{
    test::TinySigLip::Shape shape;
    // Must equal the length the projection is made for; an embedding of another length would give
    // codes of zeros, and the two samples below could not differ.
    shape.embedding = 768;
    test::TinySigLip(shape).install(SemanticModel::base());
    const auto encoder = SemanticEncoder::create(SemanticModel::base());
    encoder->prepareImage();

    // Random red and two ramps along x and y make the regions of the picture differ from each
    // other.
    QImage picture(200, 120, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(int(random() % 256), (x * 5) % 256, (y * 7) % 256));
    }
    const std::optional<Code> row = PartSet::codesFor(picture, *encoder);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->size(), PartSet::kRowWords);
    Rows rows;
    rows.set.paths = {u"/picture.png"_s};
    rows.set.times = {-1};
    // Side 200 falls into bucket 256, which is why the queries below are filed under 256.
    rows.set.sides = {200};
    rows.set.codes = *row;

    const auto codeOf = [&](const QImage& sample) { return PartSet::code(encoder->embedImage(*PartSet::square(sample))); };
    // The top-left quadrant, cut out as a sample of its own.
    const Code quadrant = codeOf(picture.copy(0, 0, 100, 60));
    const Code elsewhere = codeOf(markedPicture());
    ASSERT_GT(distance(quadrant, elsewhere), 0);
    // The whole code belongs to another picture, so only `quadrant` as the `parts` code can bring
    // the hit. A score of exactly 1 means that the cut-out sample gives the same bits as one of
    // the stored rectangles.
    const auto hits = rows.set.search({{256, {elsewhere, quadrant, {}}}}, 0.99f);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits.value(u"/picture.png"_s).score, 1.0f);
    EXPECT_EQ(row->mid(0, PartSet::kWords), codeOf(picture)) << "code 0 is the whole picture's";
    // The counter-check: 0.999 allows 10 bits, and the unrelated picture's code is further than
    // that from every code it is compared with.
    EXPECT_TRUE(rows.set.search({{256, {elsewhere, elsewhere, {}}}}, 0.999f).isEmpty());
}

} // namespace
} // namespace tarnwick
