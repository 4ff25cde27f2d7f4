// A words search of the visual search view from submitting "red car 2021"
// to its results model holding the answer, over 20,000 indexed assets and
// no semantic model, beside VisualQuery::search called directly on the same
// index in the same run. Goal: at most 1.2 times the direct search (the
// hops to the work pool and back, the history and the model reset must
// stay small beside the ranking).
#include "platform/store/Defaults.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/VisualIndexJob.h"
#include "search/query/VisualQuery.h"
#include "search/semantic/SemanticCatalog.h"
#include "ui/visualsearch/VisualSearchResults.h"
#include "ui/visualsearch/VisualSearchState.h"

#include "OwnHome.h"
#include "TimesReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tarnwick;

namespace {

constexpr int kAssets = 20000;
const QDateTime kNow(QDate(2025, 6, 15), QTime(12, 0));
const QString kPhrase = QStringLiteral("red car 2021");

struct Corpus {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<VisualIndex> index;
    std::unique_ptr<Defaults> settings;
    std::unique_ptr<VisualIndexJob> job;
    std::unique_ptr<VisualSearchState> state;
};

// In memory when the system has a memory file system, so storing 20,000
// records times no disk flushes; the timed parts read the index's cache.
Corpus& corpus()
{
    static Corpus made;
    static const bool ready = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        made.folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/visual-search-run-bench-XXXXXX"));
        made.index = std::make_unique<VisualIndex>(made.folder->path() + QStringLiteral("/visual-index.sqlite"));
        QRandomGenerator random(171);
        static const char* const labels[] = {"car", "people", "dog", "cat", "sky", "tree", "building", "road", "beach"};
        static const char* const colors[] = {"red", "blue", "green", "white", "black", "gray", "yellow"};
        static const char* const words[] = {"sale", "hotel", "open", "menu", "exit", "taxi", "bar", "rome"};
        for (int number = 0; number < kAssets; ++number) {
            VisualAsset asset;
            asset.path = QStringLiteral("/pictures/%1/shot-%2.jpg").arg(number % 50).arg(number);
            asset.mtime = 1.7e9;
            asset.size = 100000;
            asset.width = 1600;
            asset.height = 1200;
            asset.created = double(QDateTime(QDate(2018 + random.bounded(8), 1 + random.bounded(12), 10), QTime(12, 0))
                                       .toSecsSinceEpoch());
            for (int label = 0; label < 3; ++label)
                asset.labels.append({QString::fromLatin1(labels[random.bounded(9)]), random.bounded(1.0)});
            for (int color = 0; color < 3; ++color)
                asset.colors.append(
                    {QStringLiteral("#808080"), random.bounded(0.5), QString::fromLatin1(colors[random.bounded(7)])});
            for (int box = 0; box < 2; ++box)
                asset.text.append({QString::fromLatin1(words[random.bounded(8)]), random.bounded(0.8),
                                   random.bounded(0.8), 0.2, 0.1, std::nullopt});
            made.index->store(asset);
        }
        made.settings = std::make_unique<Defaults>(made.folder->path() + QStringLiteral("/defaults.json"));
        VisualIndexJob::Services jobServices;
        jobServices.index = made.index.get();
        made.job = std::make_unique<VisualIndexJob>(jobServices);
        VisualSearchState::Services services;
        services.index = made.index.get();
        services.job = made.job.get();
        services.settings = made.settings.get();
        services.now = [] { return kNow; };
        made.state = std::make_unique<VisualSearchState>(services);
        // The asset cache is filled before any timing.
        made.index->allAssets();
        return true;
    }();
    Q_UNUSED(ready);
    return made;
}

void BM_DirectSearch(benchmark::State& state)
{
    VisualIndex& index = *corpus().index;
    VisualQuery query(kPhrase, kNow);
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<VisualQuery::Match> matches = query.search(index, std::nullopt, SemanticModel::base(), std::nullopt,
                                                               false, VisualSearchState::kMostMatches);
        found = matches.size();
        benchmark::DoNotOptimize(matches);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_DirectSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void BM_Run(benchmark::State& state)
{
    VisualSearchState& search = *corpus().state;
    qsizetype found = 0;
    for (auto _ : state) {
        search.clearWords();
        search.setQuery(kPhrase);
        QEventLoop loop;
        const QMetaObject::Connection done = QObject::connect(&search, &VisualSearchState::changed, &loop, [&] {
            if (!search.searching())
                loop.quit();
        });
        search.run();
        if (search.searching())
            loop.exec();
        QObject::disconnect(done);
        found = search.results().rowCount();
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_Run)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    // No model of the user's is found, whatever is installed: the words
    // search ranks by the index alone, as the direct search does.
    const OwnHome home;
    QCoreApplication application(argc, argv);
    corpus();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double direct = reporter.time("BM_DirectSearch/repeats:5");
    const double run = reporter.time("BM_Run/repeats:5");
    if (direct > 0)
        std::printf("run() beside VisualQuery::search, 20,000 assets, \"red car 2021\": %.3f ms / %.3f ms = %.2fx "
                    "(median)\n",
                    run, direct, run / direct);
    return 0;
}
