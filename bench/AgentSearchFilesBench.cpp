// The agent's semantic file search over 20,000 indexed assets with vectors:
// Agent::searchFiles for "red car at night" beside the visual query it runs,
// VisualQuery::search with the same semantic hits on the same index, both
// with the hits taken out of the timing (the search alone) and with them
// made each time as searchFiles makes them. Goal: searchFiles at most 1.3
// times the query with its hits (name matching and merging on top).
#include "agent/services/SemanticFileSearch.h"
#include "search/index/VisualIndex.h"
#include "search/picture/ImageQuerySearch.h"
#include "search/query/VisualQuery.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "support/TinySigLip.h"

#include "TimesReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace tarnwick;

namespace {

constexpr int kAssets = 20000;
constexpr qsizetype kLimit = 300;
const QString kPhrase = QStringLiteral("red car at night");

struct Fixture {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<VisualIndex> index;
    std::shared_ptr<SemanticEncoder> encoder;
    std::optional<QHash<QString, VectorSet::Hit>> hits;
};

std::vector<float> randomUnit(QRandomGenerator& random, qsizetype length)
{
    std::vector<float> vector(static_cast<std::size_t>(length));
    double norm = 0;
    for (float& value : vector) {
        value = float(random.generateDouble() * 2 - 1);
        norm += double(value) * value;
    }
    for (float& value : vector)
        value = float(value / std::sqrt(norm));
    return vector;
}

// A home of its own with the tiny model of the base length installed, and
// an index in memory when the system has a memory file system.
Fixture& fixture()
{
    static Fixture made;
    static const bool ready = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        made.home = std::make_unique<QTemporaryDir>(base + QStringLiteral("/agent-search-bench-XXXXXX"));
        const QString home = made.home->path();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, QFile::encodeName(home + u'/' + QString::fromLatin1(name)));
        test::TinySigLip::Shape shape;
        shape.embedding = 768;
        test::TinySigLip(shape).install(SemanticModel::base());
        made.encoder = SemanticEncoder::create(SemanticModel::base());
        made.encoder->prepare();

        made.index = std::make_unique<VisualIndex>(home + QStringLiteral("/visual-index.sqlite"));
        QRandomGenerator random(174);
        static const char* const colors[] = {"red", "blue", "green", "white", "black", "gray", "yellow"};
        const QString model = SemanticModel::base().key();
        for (int number = 0; number < kAssets; ++number) {
            VisualAsset asset;
            // One in a hundred is named for the phrase.
            asset.path = number % 100 == 0 ? QStringLiteral("/pictures/%1/red car night %2.jpg").arg(number % 50).arg(number)
                                           : QStringLiteral("/pictures/%1/shot-%2.jpg").arg(number % 50).arg(number);
            asset.mtime = 1.7e9;
            asset.size = 100000;
            asset.width = 1600;
            asset.height = 1200;
            for (int color = 0; color < 3; ++color)
                asset.colors.append({QStringLiteral("#808080"), random.bounded(0.5), QString::fromLatin1(colors[random.bounded(7)])});
            made.index->store(asset);
            made.index->setVectors(asset.path, {{std::nullopt, randomUnit(random, 768)}}, model);
        }
        made.hits = ImageQuerySearch::phraseHitsBy(*made.encoder, kPhrase, *made.index);
        // The index keeps its assets read: whichever runs first must not
        // pay for reading them.
        made.index->allAssets();
        return true;
    }();
    Q_UNUSED(ready);
    return made;
}

void BM_SearchFiles(benchmark::State& state)
{
    Fixture& made = fixture();
    const Agent::EncoderSource source = [encoder = made.encoder] { return encoder; };
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<QUrl> files = Agent::searchFiles(kPhrase, *made.index, kLimit, source);
        found = files.size();
        benchmark::DoNotOptimize(files);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_SearchFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

void BM_QueryWithHits(benchmark::State& state)
{
    Fixture& made = fixture();
    const QDateTime now = QDateTime::currentDateTime();
    qsizetype found = 0;
    for (auto _ : state) {
        const VisualQuery query(kPhrase, now);
        const auto hits = ImageQuerySearch::phraseHitsBy(*made.encoder, kPhrase, *made.index);
        const QList<VisualQuery::Match> matches =
            query.search(*made.index, hits, made.encoder->manifest(), std::nullopt, false, kLimit);
        found = matches.size();
        benchmark::DoNotOptimize(matches);
    }
    state.counters["found"] = double(found);
    state.counters["hits"] = double(made.hits ? made.hits->size() : 0);
}
BENCHMARK(BM_QueryWithHits)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

void BM_QueryGivenHits(benchmark::State& state)
{
    Fixture& made = fixture();
    const VisualQuery query(kPhrase, QDateTime::currentDateTime());
    for (auto _ : state)
        benchmark::DoNotOptimize(query.search(*made.index, made.hits, made.encoder->manifest(), std::nullopt, false, kLimit));
}
BENCHMARK(BM_QueryGivenHits)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    fixture(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double files = reporter.time("BM_SearchFiles/min_time:1.000/repeats:5");
    const double withHits = reporter.time("BM_QueryWithHits/min_time:1.000/repeats:5");
    const double givenHits = reporter.time("BM_QueryGivenHits/min_time:1.000/repeats:5");
    if (withHits > 0)
        std::printf("Agent::searchFiles beside its hits and VisualQuery::search, 20,000 assets: "
                    "%.3f ms / %.3f ms = %.2fx (median; goal at most 1.3x)\n",
                    files, withHits, files / withHits);
    if (givenHits > 0)
        std::printf("Agent::searchFiles beside VisualQuery::search given the hits: %.3f ms / %.3f ms = %.2fx (median)\n",
                    files, givenHits, files / givenHits);
    return 0;
}
