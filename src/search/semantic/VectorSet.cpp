/*
 * Scores every stored row against the query chunk by chunk, so the widened copy stays bounded
 * however large the set is. Each chunk is widened into one reused buffer and multiplied with the
 * query, and rows that reach the threshold are folded into one hit per path. Only after the last
 * row are the best hits sorted and cut to `k`, because a later row can still raise a file's score.
 * minScoreFor gives a threshold on that same scale.
 */
#include "search/semantic/VectorSet.h"

#include <QFloat16>
#include <QHash>

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnwick {

QList<VectorSet::Hit> VectorSet::search(std::span<const float> query, qsizetype k, float minScore) const
{
    const qsizetype rows = paths.size();
    // These checks guard the unchecked indexing and pointer arithmetic below; the product is taken
    // in qint64.
    if (dim <= 0 || qint64(query.size()) != dim || rows == 0 || times.size() != rows
        || qint64(halfs.size()) != qint64(rows) * dim)
        return {};

    using Rows = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
    const Eigen::Map<const Eigen::VectorXf> queryVector(query.data(), Eigen::Index(dim));
    const qsizetype chunkRows = std::min(rows, kChunkRows);
    std::vector<float> widened(size_t(chunkRows * dim));
    Eigen::VectorXf scores(chunkRows);

    QList<Hit> hits;
    QHash<QString, qsizetype> hitOfPath;
    // binary16 has the same layout as Qt's half type, whose conversion uses
    // the processor's F16C instructions when it has them.
    const auto* source = reinterpret_cast<const qfloat16*>(halfs.constData());
    for (qsizetype start = 0; start < rows; start += kChunkRows) {
        // 5,000 rows give chunks of 2048, 2048 and 904; head(count) keeps stale scores of the
        // previous chunk out of the last.
        const qsizetype count = std::min(kChunkRows, rows - start);
        qFloatFromFloat16(widened.data(), source + start * dim, count * dim);
        const Eigen::Map<const Rows> chunk(widened.data(), Eigen::Index(count), Eigen::Index(dim));
        scores.head(count).noalias() = chunk * queryVector;
        for (qsizetype i = 0; i < count; ++i) {
            const float score = scores[i];
            // Written as a negation so that a NaN score is dropped too; it would break the
            // ordering the sort needs.
            if (!(score >= minScore))
                continue;
            const qsizetype row = start + i;
            const double time = times[row];
            Hit hit{paths[row], time < 0 ? std::nullopt : std::optional(time), score};
            const auto found = hitOfPath.constFind(hit.path);
            if (found == hitOfPath.constEnd()) {
                // The stored index stays valid because hits are only appended or replaced in place
                // until the sort, after which the map is not read.
                hitOfPath.insert(hit.path, hits.size());
                hits.append(std::move(hit));
            } else if (hits[*found].score < score) {
                hits[*found] = std::move(hit);
            }
        }
    }
    const auto best = [](const Hit& a, const Hit& b) { return a.score > b.score; };
    // A negative `k` keeps nothing and a large one keeps all, so begin() + kept stays in range.
    const qsizetype kept = std::clamp<qsizetype>(k, 0, hits.size());
    std::partial_sort(hits.begin(), hits.begin() + kept, hits.end(), best);
    hits.resize(kept);
    return hits;
}

float VectorSet::minScoreFor(double probability, const SemanticModel::Manifest& model)
{
    // The inverse of the logistic function, for probabilities strictly between 0 and 1. With a
    // bias of -10 and a scale of 100, a probability of 0.5 gives ln 1 = 0 and so a score of 0.1.
    return float((std::log(probability / (1 - probability)) - model.logitBias) / model.logitScale);
}

} // namespace tarnwick
