#include "agent/services/ContentClusters.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace tarnwick::Agent {

namespace {

float dot(const std::vector<float>& a, const std::vector<float>& b)
{
    const size_t length = std::min(a.size(), b.size());
    float sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += a[i] * b[i];
    return sum;
}

// Rescanning every pair of clusters at each merge costs the cube of the
// number of pictures. Instead the sums of similarities between clusters are
// kept and merged as the clusters merge, and each cluster keeps its best
// partner among the clusters after it, so a merge only rescans the rows it
// changed. Clusters keep the number of their first vector: their order by
// number is their order in the Part's list.
class Agglomeration {
public:
    explicit Agglomeration(const std::vector<std::vector<float>>& vectors)
        : n_(vectors.size()), sums_(n_ * n_, 0.0), members_(n_), best_(n_)
    {
        for (size_t i = 0; i < n_; ++i) {
            members_[i] = {int(i)};
            for (size_t j = i + 1; j < n_; ++j)
                sums_[i * n_ + j] = sums_[j * n_ + i] = dot(vectors[i], vectors[j]);
        }
        for (size_t i = 0; i < n_; ++i)
            alive_.push_back(i);
        for (size_t i = 0; i < n_; ++i)
            rescan(i);
    }

    QList<QList<int>> run(float threshold)
    {
        while (alive_.size() >= 2) {
            // The first row holding the highest average is the first pair in
            // scan order.
            size_t a = alive_.front();
            for (size_t row : alive_)
                if (best_[row].partner && best_[row].average > best_[a].average)
                    a = row;
            if (!best_[a].partner || best_[a].average < threshold)
                break;
            merge(a, *best_[a].partner);
        }
        QList<QList<int>> clusters;
        for (size_t row : alive_)
            clusters.append(members_[row]);
        std::stable_sort(clusters.begin(), clusters.end(),
                         [](const QList<int>& x, const QList<int>& y) { return x.size() > y.size(); });
        return clusters;
    }

private:
    struct Best {
        float average = -2.0F;
        std::optional<size_t> partner;
    };

    float average(size_t a, size_t b) const
    {
        return float(sums_[a * n_ + b]) / (float(members_[a].size()) * float(members_[b].size()));
    }

    // Only pairs whose average is strictly greater replace the running best,
    // as in the full scan.
    void offer(size_t row, size_t partner)
    {
        const float candidate = average(row, partner);
        Best& best = best_[row];
        if (candidate > best.average || (candidate == best.average && best.partner && partner < *best.partner))
            best = {candidate, partner};
    }

    void rescan(size_t row)
    {
        best_[row] = {};
        for (auto it = std::upper_bound(alive_.begin(), alive_.end(), row); it != alive_.end(); ++it)
            offer(row, *it);
    }

    void merge(size_t a, size_t b)
    {
        alive_.erase(std::find(alive_.begin(), alive_.end(), b));
        for (size_t c : alive_)
            if (c != a)
                sums_[a * n_ + c] = sums_[c * n_ + a] = sums_[a * n_ + c] + sums_[b * n_ + c];
        members_[a].append(members_[b]);
        for (size_t c : alive_) {
            if (c > b)
                break;
            if (c == a || (best_[c].partner && (*best_[c].partner == a || *best_[c].partner == b)))
                rescan(c);
            else if (c < a)
                offer(c, a);
        }
    }

    size_t n_;
    std::vector<double> sums_;
    std::vector<QList<int>> members_;
    std::vector<Best> best_;
    std::vector<size_t> alive_;
};

} // namespace

QList<QList<int>> clusterBySimilarity(const std::vector<std::vector<float>>& vectors, float threshold)
{
    return Agglomeration(vectors).run(threshold);
}

} // namespace tarnwick::Agent
