// The nearest-vector search over 100,000 rows of 768 binary16 values (k 500,
// the lowest score 0.077 of the text searches), beside the least any search
// of those rows must do: the same rows already widened to float32, one Eigen
// matrix-vector product over all of them and std::partial_sort of the
// scores. The search widens its rows a chunk at a time and keeps the best
// row of each file; the baseline holds twice the memory and keeps nothing.
//   build/bench/vector_set_bench
#include "TimesReporter.h"

#include "search/semantic/VectorSet.h"

#include <QFloat16>

#include <Eigen/Core>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

using namespace tarnwick;

namespace {

constexpr qsizetype kRows = 100'000;
constexpr qint64 kDim = 768;
constexpr qsizetype kK = 500;
constexpr float kMinScore = 0.077f;
// Four frames a file, as a folder of short videos would give.
constexpr qsizetype kRowsPerFile = 4;

std::vector<float> unitVector(std::mt19937& random)
{
    std::normal_distribution<float> normal;
    std::vector<float> values(static_cast<size_t>(kDim));
    for (float& value : values)
        value = normal(random);
    const float norm = std::sqrt(std::inner_product(values.begin(), values.end(), values.begin(), 0.0f));
    for (float& value : values)
        value /= norm;
    return values;
}

struct Fixture {
    VectorSet set;
    std::vector<float> widened; // the same rows as float32, for the baseline
    std::vector<float> query;
};

const Fixture& fixture()
{
    static const Fixture built = [] {
        Fixture made;
        std::mt19937 random(161);
        made.query = unitVector(random);
        made.set.dim = kDim;
        made.set.halfs.resize(kRows * kDim);
        made.widened.resize(size_t(kRows * kDim));
        for (qsizetype row = 0; row < kRows; ++row) {
            made.set.paths.append(QStringLiteral("/Volumes/Footage/clip %1.mov").arg(row / kRowsPerFile));
            made.set.times.append(double(row % kRowsPerFile) * 2.5);
            // Rows lean toward the query a little, so that about one in
            // twenty clears the threshold, as a phrase that matches a part
            // of a library does.
            std::vector<float> values = unitVector(random);
            for (qint64 j = 0; j < kDim; ++j) {
                const qfloat16 half(0.9998f * values[size_t(j)] + 0.02f * made.query[size_t(j)]);
                std::memcpy(&made.set.halfs[row * kDim + j], &half, sizeof(quint16));
                made.widened[size_t(row * kDim + j)] = float(half);
            }
        }
        return made;
    }();
    return built;
}

void floatGemvAndPartialSort(benchmark::State& state)
{
    const Fixture& data = fixture();
    using Rows = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
    const Eigen::Map<const Rows> rows(data.widened.data(), kRows, kDim);
    const Eigen::Map<const Eigen::VectorXf> query(data.query.data(), kDim);
    Eigen::VectorXf scores(kRows);
    std::vector<int> order(static_cast<size_t>(kRows));
    for (auto _ : state) {
        scores.noalias() = rows * query;
        std::iota(order.begin(), order.end(), 0);
        std::partial_sort(order.begin(), order.begin() + kK, order.end(),
                          [&scores](int a, int b) { return scores[a] > scores[b]; });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void vectorSetSearch(benchmark::State& state)
{
    const Fixture& data = fixture();
    for (auto _ : state) {
        const QList<VectorSet::Hit> hits = data.set.search(data.query, kK, kMinScore);
        benchmark::DoNotOptimize(hits.constData());
    }
    // How many files clear the threshold before the best k are taken.
    state.counters["files"] = double(data.set.search(data.query, kRows, kMinScore).size());
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(floatGemvAndPartialSort)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(vectorSetSearch)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    fixture(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("floatGemvAndPartialSort/repeats:5");
    const double measured = reporter.time("vectorSetSearch/repeats:5");
    if (baseline > 0 && measured > 0)
        std::printf("VectorSet::search beside a float32 GEMV and partial_sort of 100,000 x 768: %.2f ms / %.2f ms = "
                    "%.2fx (median), %.0f rows/s\n",
                    measured, baseline, measured / baseline, double(kRows) / (measured / 1000));
    benchmark::Shutdown();
    return 0;
}
