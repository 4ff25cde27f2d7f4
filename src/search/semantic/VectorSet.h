#pragma once

#include "search/semantic/SemanticModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace tarnwick {

// Every stored embedding of one model as binary16 rows, and the search for
// the files nearest to a query embedding. A plain value (its lists are
// shared until written): it never touches the index or the model, and any
// number of searches may run on it at once, on any threads. A search of a
// large set takes a while (100,000 rows of 768 values are ~150 MB read):
// run it on a worker thread, never the main one.
struct VectorSet {
    // The rows the search widens at once: it holds dim x kChunkRows floats
    // (6 MiB for 768 values) whatever the number of rows.
    static constexpr qsizetype kChunkRows = 2048;

    // One file near the query: its best row's time (none for a still
    // picture) and score.
    struct Hit {
        QString path;
        std::optional<double> time;
        float score = 0;

        // A NaN time is equal to nothing.
        bool operator==(const Hit&) const = default;
    };

    // Values in a row; 0 for a set without rows.
    qint64 dim = 0;
    // One file path per row; a video owns a row per stored frame.
    QStringList paths;
    // One frame time in seconds per row; negative for a still picture.
    QList<double> times;
    // The rows one after another, each value the bit pattern of an IEEE 754
    // binary16 number.
    QList<quint16> halfs;

    // The best row of each file whose score (its dot product with the query,
    // in single precision, the query taken as it is) is at least `minScore`,
    // best first, at most `k` of them. Among rows of one file with the same
    // score the first gives the hit. Empty when the query's length is not
    // `dim`, the set has no rows, or its lists disagree in length.
    QList<Hit> search(std::span<const float> query, qsizetype k, float minScore) const;

    // The score whose match probability under the model's calibration is
    // `probability`: (ln(p / (1 - p)) - logitBias) / logitScale.
    static float minScoreFor(double probability, const SemanticModel::Manifest& model);
};

} // namespace tarnwick
