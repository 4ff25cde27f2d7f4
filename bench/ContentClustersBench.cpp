// Clustering the embeddings of 2,000 pictures by content, against filling
// their 2,000 × 2,000 dot-product table alone as the baseline: the
// clustering's own work on top of the table should stay within a small
// multiple of it.
//   build/bench/content_clusters_bench
#include "agent/services/ContentClusters.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace tarnwick;

namespace {

constexpr size_t kPictures = 2000;
constexpr size_t kLength = 768;

// Unit vectors around 60 themes, so that most pictures merge into groups, as
// the pictures of one shoot do.
const std::vector<std::vector<float>>& embeddings()
{
    static const std::vector<std::vector<float>> vectors = [] {
        std::mt19937 random(11);
        std::normal_distribution<float> normal(0, 1);
        std::vector<std::vector<float>> themes(60, std::vector<float>(kLength));
        for (auto& theme : themes)
            for (float& value : theme)
                value = normal(random);
        std::vector<std::vector<float>> result;
        for (size_t i = 0; i < kPictures; ++i) {
            std::vector<float> vector = themes[random() % themes.size()];
            float length = 0;
            for (float& value : vector) {
                value += 0.5F * normal(random);
                length += value * value;
            }
            for (float& value : vector)
                value /= std::sqrt(length);
            result.push_back(std::move(vector));
        }
        return result;
    }();
    return vectors;
}

void tableFill(benchmark::State& state)
{
    const auto& vectors = embeddings();
    std::vector<float> table(kPictures * kPictures);
    for (auto _ : state) {
        for (size_t i = 0; i < kPictures; ++i)
            for (size_t j = i + 1; j < kPictures; ++j) {
                float sum = 0;
                for (size_t k = 0; k < kLength; ++k)
                    sum += vectors[i][k] * vectors[j][k];
                table[i * kPictures + j] = table[j * kPictures + i] = sum;
            }
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(tableFill)->Unit(benchmark::kMillisecond);

void clusterBySimilarity(benchmark::State& state)
{
    const auto& vectors = embeddings();
    for (auto _ : state) {
        auto clusters = Agent::clusterBySimilarity(vectors, 0.7F);
        benchmark::DoNotOptimize(clusters);
        state.counters["clusters"] = double(clusters.size());
    }
}
BENCHMARK(clusterBySimilarity)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
