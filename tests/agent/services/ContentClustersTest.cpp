#include "agent/services/ContentClusters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tarnwick::Agent {
namespace {

using Clusters = QList<QList<int>>;

TEST(ContentClustersTest, ClustersFollowTheAverageLinkageRules)
{
    const float root = std::sqrt(0.5F);
    const struct {
        const char* name;
        std::vector<std::vector<float>> vectors;
        float threshold;
        Clusters clusters;
    } table[] = {
        {"no vectors", {}, 0.7F, {}},
        {"one vector", {{1, 0}}, 0.7F, {{0}}},
        {"exactly at the threshold", {{1, 0}, {0.75F, 0.5F}}, 0.75F, {{0, 1}}},
        {"just below the threshold", {{1, 0}, {0.75F, 0.5F}}, std::nextafter(0.75F, 1.0F), {{0}, {1}}},
        {"three identical vectors", {{root, root}, {root, root}, {root, root}}, 0.7F, {{0, 1, 2}}},
        // Compared over the shorter length: the third component never counts.
        {"unequal lengths", {{1, 0}, {1, 0, 5}}, 0.99F, {{0, 1}}},
        {"a shorter vector that differs", {{0, 1}, {1, 0, 5}}, 0.5F, {{0}, {1}}},
        // A single vector first, then two groups of three: the groups come
        // first, in their order, and the later group's members follow the
        // earlier ones as they merged.
        {"sizes 1, 3, 3",
         {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
         0.9F,
         {{1, 3, 5}, {2, 4, 6}, {0}}},
        // Equal averages: the first pair in scan order merges first, and
        // the later clusters are appended to the earlier one.
        {"ties", {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 0.5F, {{0, 1, 2, 3}}},
    };
    for (const auto& row : table)
        EXPECT_EQ(clusterBySimilarity(row.vectors, row.threshold), row.clusters) << row.name;
}

// The Part's own procedure: every pair of clusters rescanned at each merge.
Clusters scanEveryPair(const std::vector<std::vector<float>>& vectors, float threshold)
{
    const size_t n = vectors.size();
    std::vector<std::vector<float>> sim(n, std::vector<float>(n, 0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            float sum = 0;
            for (size_t k = 0; k < std::min(vectors[i].size(), vectors[j].size()); ++k)
                sum += vectors[i][k] * vectors[j][k];
            sim[i][j] = sim[j][i] = sum;
        }
    Clusters clusters;
    for (size_t i = 0; i < n; ++i)
        clusters.append(QList<int>{int(i)});
    while (clusters.size() >= 2) {
        float best = -2.0F;
        qsizetype bestA = -1, bestB = -1;
        for (qsizetype a = 0; a < clusters.size(); ++a)
            for (qsizetype b = a + 1; b < clusters.size(); ++b) {
                float sum = 0;
                for (int x : clusters[a])
                    for (int y : clusters[b])
                        sum += sim[x][y];
                const float average = sum / float(clusters[a].size() * clusters[b].size());
                if (average > best) {
                    best = average;
                    bestA = a;
                    bestB = b;
                }
            }
        if (bestA < 0 || best < threshold)
            break;
        clusters[bestA].append(clusters[bestB]);
        clusters.removeAt(bestB);
    }
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const QList<int>& x, const QList<int>& y) { return x.size() > y.size(); });
    return clusters;
}

// Embeddings of a few themes with noise: the kept pair sums and best
// partners merge exactly as the full rescan does.
TEST(ContentClustersTest, KeptSumsMergeAsTheFullScanDoes)
{
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0, 0.35F);
    for (float threshold : {0.3F, 0.5F, 0.7F}) {
        std::vector<std::vector<float>> themes(5, std::vector<float>(16));
        for (auto& theme : themes)
            for (float& value : theme)
                value = noise(random);
        std::vector<std::vector<float>> vectors;
        for (int i = 0; i < 60; ++i) {
            std::vector<float> vector = themes[size_t(i * 7 % 5)];
            float length = 0;
            for (float& value : vector) {
                value += noise(random);
                length += value * value;
            }
            for (float& value : vector)
                value /= std::sqrt(length);
            vectors.push_back(vector);
        }
        EXPECT_EQ(clusterBySimilarity(vectors, threshold), scanEveryPair(vectors, threshold)) << threshold;
    }
}

} // namespace
} // namespace tarnwick::Agent
