#pragma once

#include "search/semantic/VectorSet.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace tarnwick {

class SemanticEncoder;

// The codes that find a piece of an indexed picture, or a picture that is a
// piece of the sample: every indexed picture (and video frame) is cut into
// 14 rectangles, each embedded by the base model and reduced to a 768-bit
// code by the signs of its products with 768 fixed random directions. Codes
// of embeddings θ apart differ in about 768 θ / π bits, so a cosine
// threshold becomes a bit-count threshold. A plain value: any thread.
struct PartSet {
    static constexpr int kRegions = 14;
    static constexpr int kBits = 768;
    static constexpr int kWords = kBits / 64;
    static constexpr int kRowWords = kRegions * kWords;

    // A rectangle in unit coordinates of the picture, from its top-left
    // corner.
    struct Rect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    // What one side bucket's rows are compared with: `whole` with each
    // row's whole picture, `parts` with its 13 smaller rectangles, each of
    // `pieces` with the whole picture again (entries that are not 12 words
    // are ignored).
    struct Query {
        QList<quint64> whole;
        QList<quint64> parts;
        QList<QList<quint64>> pieces;
    };

    // One path per row: a picture, or one frame of a video.
    QStringList paths;
    // The frame's time in seconds; negative for a still picture.
    QList<double> times;
    // 168 words per row: the 14 codes of 12 words in layout order. Bit b of
    // a code is bit b mod 64 of word b div 64.
    QList<quint64> codes;
    // The longer side in pixels of the image the row's codes were made of.
    QList<qint32> sides;

    // "parts1/" + the base model's key: the codes are made by the base
    // model whatever model the user chose, so they stay comparable.
    static QString tag();
    // The whole picture, its four quadrants and a 3 × 3 grid of squares of
    // 0.4 at steps of 0.3, row by row.
    static const std::array<Rect, kRegions>& layout();
    // kBits rows of the base model's embedding length, row after row: the
    // same in every run and on every machine (SplitMix64 from a fixed seed,
    // each element a sum of 12 uniform draws less 6). Built once.
    static const std::vector<float>& projection();

    // The 12 words of an embedding's code: bit b set when its product with
    // projection row b is above 0. Zeros for an embedding of another length
    // than the base model's.
    static QList<quint64> code(std::span<const float> embedding);
    // The picture flattened to opaque sRGB, cut along the layout (a cut
    // rounded outwards to whole pixels) and each piece stretched to the
    // encoder's square; a cut that fails is left out.
    static QList<QImage> crops(const QImage& picture);
    // The 168 words of the picture's row; none when a crop is missing or an
    // embedding fails. Runs the encoder: a worker thread.
    static std::optional<QList<quint64>> codesFor(const QImage& picture, SemanticEncoder& encoder);
    // The picture stretched to the encoder's square (itself when it is
    // already that size); none when no bitmap can be made.
    static std::optional<QImage> square(const QImage& picture);
    // 128 for a side of at most 180, 256 up to 360, else 512.
    static int bucket(qint64 side);
    static QSet<int> buckets(const QList<qint32>& sides);

    // The rows within the Hamming distance of `minScore`'s angle of the
    // query of their bucket (of bucket 512, else any one entry, when their
    // bucket has none), one hit per path: its best row, scored by the cosine
    // of that angle. Empty for a malformed query map or a set whose lists
    // disagree.
    QHash<QString, VectorSet::Hit> search(const std::map<int, Query>& queries, float minScore) const;
};

} // namespace tarnwick
