/*
 * Reduces a picture and its regions to short bit codes and finds stored pictures whose codes lie
 * close to a query's. A picture is cut into overlapping regions, each is stretched to the model's
 * input size and embedded, and the signs of fixed random projections become the bits. The codes of
 * one picture follow each other in the order of the layout, and the search relies on that order.
 * It counts differing bits, turns the count into an estimated cosine and keeps the best row of
 * each path.
 */
#include "search/semantic/PartSet.h"

#include "media/images/PixelPrep.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"

#include <Eigen/Core>

#include <bit>
#include <cmath>
#include <numbers>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// The seed and the draws of each element: fixed, so codes stored by one run
// or machine compare with codes made by another.
constexpr quint64 kSeed = 0x5EED00000301ULL;
// The sum of twelve even draws from 0 to 1 has mean 6 and variance 1, and comes close to a normal
// distribution using additions alone.
constexpr int kDrawsPerElement = 12;

// A small generator whose whole sequence follows from the seed, so the projection comes out the
// same in every run.
class SplitMix64 {
public:
    explicit SplitMix64(quint64 state) : state_(state) {}

    double next()
    {
        state_ += 0x9E3779B97F4A7C15ULL;
        quint64 z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        // The top 53 bits fill a double's precision exactly, so the result is at least 0 and
        // always below 1.
        return double(z >> 11) * 0x1.0p-53;
    }

private:
    quint64 state_;
};

qint64 embeddingLength()
{
    return SemanticModel::base().embeddingDim;
}

int pictureSide()
{
    return int(SemanticModel::base().imageSize);
}

// A pixel edge of a cut: products such as 0.3 × 100 land a hair above the
// whole number they stand for, which must not widen the cut by a pixel.
double snapped(double edge)
{
    const double whole = std::round(edge);
    return std::abs(edge - whole) < 1e-9 ? whole : edge;
}

// Counts the bits in which two codes differ. Both pointers must have kWords words behind them, as
// no length is checked here.
int distance(const quint64* first, const quint64* second)
{
    int bits = 0;
    for (int i = 0; i < PartSet::kWords; ++i)
        bits += std::popcount(first[i] ^ second[i]);
    return bits;
}

} // namespace

// The base model's key is part of the tag, so codes made with another model are stored under a
// different tag.
QString PartSet::tag()
{
    return u"parts1/"_s + SemanticModel::base().key();
}

const std::array<PartSet::Rect, PartSet::kRegions>& PartSet::layout()
{
    // The whole picture must stay first, since the search treats region 0 differently. After it
    // come the four quarters and a grid of nine squares of 0.4 at steps of 0.3, so neighbours
    // overlap by 0.1.
    static const std::array<Rect, kRegions> rectangles{{{0, 0, 1, 1},
                                                       {0, 0, 0.5, 0.5},
                                                       {0.5, 0, 0.5, 0.5},
                                                       {0, 0.5, 0.5, 0.5},
                                                       {0.5, 0.5, 0.5, 0.5},
                                                       {0, 0, 0.4, 0.4},
                                                       {0.3, 0, 0.4, 0.4},
                                                       {0.6, 0, 0.4, 0.4},
                                                       {0, 0.3, 0.4, 0.4},
                                                       {0.3, 0.3, 0.4, 0.4},
                                                       {0.6, 0.3, 0.4, 0.4},
                                                       {0, 0.6, 0.4, 0.4},
                                                       {0.3, 0.6, 0.4, 0.4},
                                                       {0.6, 0.6, 0.4, 0.4}}};
    return rectangles;
}

const std::vector<float>& PartSet::projection()
{
    static const std::vector<float> matrix = [] {
        // One row of embeddingLength() numbers for each bit, filled in sequence; a change to the
        // size or the order of filling would give different codes.
        std::vector<float> elements(size_t(kBits * embeddingLength()));
        SplitMix64 random(kSeed);
        for (float& element : elements) {
            double sum = 0;
            for (int draw = 0; draw < kDrawsPerElement; ++draw)
                sum += random.next();
            // Taking away the mean of 6 centres the elements on 0, so a direction favours neither
            // sign.
            element = float(sum - 6.0);
        }
        return elements;
    }();
    return matrix;
}

QList<quint64> PartSet::code(std::span<const float> embedding)
{
    QList<quint64> words(kWords, 0);
    const qint64 length = embeddingLength();
    // An embedding of another length gives a code of zeros with the usual word count, so the
    // matrix product never reads past its end.
    if (qint64(embedding.size()) != length)
        return words;
    using Matrix = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
    // The map reads the shared matrix in place; its row-major layout must agree with how
    // projection() is filled.
    const Eigen::Map<const Matrix> directions(projection().data(), kBits, length);
    const Eigen::Map<const Eigen::VectorXf> vector(embedding.data(), length);
    const Eigen::VectorXf products = directions * vector;
    for (int bit = 0; bit < kBits; ++bit) {
        // NaN is not above 0 either.
        if (products[bit] > 0)
            words[bit / 64] |= quint64(1) << (bit % 64);
    }
    return words;
}

QList<QImage> PartSet::crops(const QImage& picture)
{
    QList<QImage> pieces;
    const QImage flat = PixelPrep::flattened(picture);
    if (flat.isNull())
        return pieces;
    const double width = flat.width();
    const double height = flat.height();
    const QRect bounds = flat.rect();
    for (const Rect& rect : layout()) {
        QImage cut;
        if (rect.width == 1) {
            cut = flat;
        } else {
            // Left and top round down while right and bottom round up, so a pixel that is partly
            // covered belongs to the cut. At a width of 101 the left half takes columns 0 to 50
            // and the right half starts at 50.
            const int left = int(std::floor(snapped(rect.x * width)));
            const int top = int(std::floor(snapped(rect.y * height)));
            const int right = int(std::ceil(snapped((rect.x + rect.width) * width)));
            const int bottom = int(std::ceil(snapped((rect.y + rect.height) * height)));
            const QRect pixels = QRect(left, top, right - left, bottom - top).intersected(bounds);
            // A skipped region makes the list shorter, which codesFor takes as a failure of the
            // whole picture.
            if (pixels.isEmpty())
                continue;
            cut = flat.copy(pixels);
        }
        if (std::optional<QImage> piece = square(cut))
            pieces.append(std::move(*piece));
    }
    return pieces;
}

std::optional<QList<quint64>> PartSet::codesFor(const QImage& picture, SemanticEncoder& encoder)
{
    const QList<QImage> pieces = crops(picture);
    // A code is known only by its place in the row, so a missing piece would shift all the later
    // ones to the wrong region.
    if (pieces.size() != kRegions)
        return std::nullopt;
    QList<quint64> words;
    words.reserve(kRowWords);
    for (const QImage& piece : pieces) {
        try {
            words.append(code(encoder.embedImage(piece)));
        } catch (const std::exception&) {
            // No codes for a picture the encoder could not embed whole.
            return std::nullopt;
        }
    }
    return words;
}

std::optional<QImage> PartSet::square(const QImage& picture)
{
    const int side = pictureSide();
    if (picture.isNull())
        return std::nullopt;
    // A picture that already has the right size is returned as it is, without a change of pixel
    // format.
    if (picture.width() == side && picture.height() == side)
        return picture;
    // The aspect ratio is given up on purpose of filling the square: a cut of 200 × 100 is
    // stretched, not padded.
    QImage stretched = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB32);
    if (stretched.isNull())
        return std::nullopt;
    return stretched;
}

// Groups pictures by their longer side: 180 falls to 128, 181 and 360 to 256, and 361 to 512.
int PartSet::bucket(qint64 side)
{
    if (side <= 180)
        return 128;
    if (side <= 360)
        return 256;
    return 512;
}

QSet<int> PartSet::buckets(const QList<qint32>& sides)
{
    QSet<int> found;
    for (const qint32 side : sides)
        found.insert(bucket(side));
    return found;
}

QHash<QString, VectorSet::Hit> PartSet::search(const std::map<int, Query>& queries, float minScore) const
{
    QHash<QString, VectorSet::Hit> hits;
    if (queries.empty())
        return hits;
    // One code of the wrong length in any bucket ends the search with no hits, because distance()
    // would read beyond it.
    for (const auto& [bucket, query] : queries) {
        if (query.whole.size() != kWords || query.parts.size() != kWords)
            return hits;
    }
    const qsizetype rows = paths.size();
    // The columns are read by the same row number below, so their lengths must agree before the
    // first row.
    if (codes.size() != rows * kRowWords || sides.size() != rows || times.size() != rows)
        return hits;

    const double cosine = std::clamp(double(minScore), -1.0, 1.0);
    // The share of differing bits estimates the angle between two embeddings as a part of π. A
    // least score of 0 thus allows half of the bits to differ, and a score of 1 allows none.
    const int limit = int(std::floor(std::acos(cosine) / std::numbers::pi * kBits));

    // The query of each bucket, its pieces of the right length gathered once.
    struct Prepared {
        // These pointers reach into the caller's queries and are valid only during this call.
        const Query* query = nullptr;
        std::vector<const quint64*> pieces;
    };
    const auto prepare = [](const Query& query) {
        Prepared prepared{&query, {}};
        for (const QList<quint64>& piece : query.pieces) {
            // A piece of the wrong length is left out here, while the rest of the query still
            // counts.
            if (piece.size() == kWords)
                prepared.pieces.push_back(piece.constData());
        }
        return prepared;
    };
    const auto fallbackEntry = queries.find(512);
    // A bucket without a query of its own uses the one for 512 or, failing that, the smallest
    // bucket given. The map is known not to be empty at this point.
    const Prepared fallback = prepare(fallbackEntry != queries.end() ? fallbackEntry->second : queries.begin()->second);
    std::array<Prepared, 3> byBucket;
    const std::array<int, 3> bucketSides{128, 256, 512};
    for (size_t i = 0; i < bucketSides.size(); ++i) {
        const auto entry = queries.find(bucketSides[i]);
        byBucket[i] = entry != queries.end() ? prepare(entry->second) : fallback;
    }

    for (qsizetype row = 0; row < rows; ++row) {
        const int side = bucket(sides[row]);
        const Prepared& entry = byBucket[side == 128 ? 0 : side == 256 ? 1 : 2];
        const quint64* words = codes.constData() + row * kRowWords;
        // The smallest of three kinds of distance counts: whole against whole, the query's parts
        // code against each stored region, and each query piece against the whole stored picture.
        // This finds a query inside a picture as well as a picture inside the query.
        int best = distance(words, entry.query->whole.constData());
        const quint64* parts = entry.query->parts.constData();
        for (int region = 1; region < kRegions; ++region)
            best = std::min(best, distance(words + region * kWords, parts));
        for (const quint64* piece : entry.pieces)
            best = std::min(best, distance(words, piece));
        if (best > limit)
            continue;
        // Reverses the step that gave the limit: a quarter of the bits differing means 45 degrees
        // and a score of about 0.71.
        const float score = float(std::cos(double(best) * std::numbers::pi / kBits));
        const QString& path = paths[row];
        const auto known = hits.constFind(path);
        // A path can have several rows, such as the frames of a video. The highest score wins, and
        // on a tie the earlier row stays.
        if (known != hits.cend() && known->score >= score)
            continue;
        const double time = times[row];
        // A negative time marks a row without one, so the hit carries no time.
        hits.insert(path, VectorSet::Hit{path, time < 0 ? std::nullopt : std::optional(time), score});
    }
    return hits;
}

} // namespace tarnwick
