// 2,000 video measurement sets, each with six audio tracks, read through the
// strict reader and written through the ordered writer, beside Qt's own
// JSON parse and write of the same texts: the type checks on top should
// cost no more than twice Qt's work.
#include "checks/preflight/PreflightMeasurements.h"
#include "support/PreflightSets.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

constexpr int kSets = 2'000;

class Sets {
public:
    static const Sets& shared()
    {
        static const Sets sets;
        return sets;
    }

    QList<Preflight::Measurements> values;
    QList<QByteArray> texts;
    QList<QJsonDocument> documents;

private:
    Sets()
    {
        for (int index = 0; index < kSets; ++index) {
            // Sets that differ, as the sets of many files would.
            Preflight::Measurements set = test::videoSet(6);
            set.file.name = QStringLiteral("clip_%1.mov").arg(index);
            set.file.sizeBytes += index;
            set.video->bitrate += index * 0.25;
            set.audio[index % 6].duration += index / 1000.0;
            values.append(set);
            texts.append(Preflight::toJson(set));
            documents.append(QJsonDocument::fromJson(texts.last()));
        }
    }
};

void BM_QtParse(benchmark::State& state)
{
    const Sets& sets = Sets::shared();
    for (auto _ : state) {
        for (const QByteArray& text : sets.texts)
            benchmark::DoNotOptimize(QJsonDocument::fromJson(text));
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}

void BM_StrictRead(benchmark::State& state)
{
    const Sets& sets = Sets::shared();
    for (auto _ : state) {
        for (const QByteArray& text : sets.texts)
            benchmark::DoNotOptimize(Preflight::fromJson<Preflight::Measurements>(text));
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}

void BM_QtWrite(benchmark::State& state)
{
    const Sets& sets = Sets::shared();
    for (auto _ : state) {
        for (const QJsonDocument& document : sets.documents)
            benchmark::DoNotOptimize(document.toJson(QJsonDocument::Compact));
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}

void BM_OrderedWrite(benchmark::State& state)
{
    const Sets& sets = Sets::shared();
    for (auto _ : state) {
        for (const Preflight::Measurements& set : sets.values)
            benchmark::DoNotOptimize(Preflight::toJson(set));
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}

BENCHMARK(BM_QtParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StrictRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrderedWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Every set reads back equal before any timing.
    for (qsizetype index = 0; index < kSets; ++index) {
        const Sets& sets = Sets::shared();
        if (Preflight::fromJson<Preflight::Measurements>(sets.texts.at(index)) != sets.values.at(index))
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
