// The visual query over 20,000 stored assets:
// - VisualQuery::search for "red car 2021" beside the plainest way to the
//   same answer: allAssets() followed by a loop of match over every asset
//   and std::stable_sort of the results by score. Goal: at most 1.2 times
//   the loop (the full-text look-ups must not cost more than they save).
// - the parse of 10,000 phrases, Russian and English.
#include "search/index/VisualIndex.h"
#include "search/query/VisualQuery.h"

#include "TimesReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace tarnwick;

namespace {

constexpr int kAssets = 20000;
constexpr int kPhrases = 10000;
// A fixed present makes phrases such as "this year" mean 2025 on every run, so the parsed date
// ranges do not depend on the day the benchmark is run.
const QDateTime kNow(QDate(2025, 6, 15), QTime(12, 0));

// Members are destroyed in reverse order, so the index is closed before its folder is removed.
// Swapping the two would delete the files under an open database.
struct Corpus {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<VisualIndex> index;
};

// Kept in memory when the system has a memory file system, so that storing
// 20,000 records times no disk flushes; the timed part reads the cache.
Corpus& corpus()
{
    static Corpus made;
    static const bool ready = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        made.folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/visual-query-bench-XXXXXX"));
        made.index = std::make_unique<VisualIndex>(made.folder->path() + QStringLiteral("/visual-index.sqlite"));
        // The fixed seed stores the same 20,000 assets on every run, which keeps the "found"
        // counters and the times comparable.
        QRandomGenerator random(166);
        // The lengths of these three lists, 9, 7 and 8, are repeated as the limits of the random
        // draws below. A word added here is never drawn until its limit is raised as well.
        static const char* const labels[] = {"car", "people", "dog", "cat", "sky", "tree", "building", "road", "beach"};
        static const char* const colors[] = {"red", "blue", "green", "white", "black", "gray", "yellow"};
        static const char* const words[] = {"sale", "hotel", "open", "menu", "exit", "taxi", "bar", "rome"};
        for (int number = 0; number < kAssets; ++number) {
            VisualAsset asset;
            // Spreads the files over 50 folders: number 123 becomes "/pictures/23/shot-123.jpg".
            asset.path = QStringLiteral("/pictures/%1/shot-%2.jpg").arg(number % 50).arg(number);
            asset.mtime = 1.7e9;
            asset.size = 100000;
            asset.width = 1600;
            asset.height = 1200;
            // The years run from 2018 to 2025, so about one asset in eight is from 2021. Day 10
            // exists in every month, which keeps each drawn date valid.
            asset.created = double(QDateTime(QDate(2018 + random.bounded(8), 1 + random.bounded(12), 10), QTime(12, 0))
                                       .toSecsSinceEpoch());
            // The same label may be drawn twice. An asset has "car" with a chance of 1 - (8/9)^3,
            // about 0.30, and "red" with 1 - (6/7)^3, about 0.37. Together with the year that
            // leaves some 275 of the 20,000 assets holding all three, before match judges how
            // strong they are.
            for (int label = 0; label < 3; ++label)
                asset.labels.append({QString::fromLatin1(labels[random.bounded(9)]), random.bounded(1.0)});
            for (int color = 0; color < 3; ++color)
                asset.colors.append({QStringLiteral("#808080"), random.bounded(0.5), QString::fromLatin1(colors[random.bounded(7)])});
            // The two drawn numbers stay below 0.8 and are followed by 0.2 and 0.1, so each sum
            // stays under 1.
            for (int box = 0; box < 2; ++box)
                asset.text.append({QString::fromLatin1(words[random.bounded(8)]), random.bounded(0.8), random.bounded(0.8), 0.2, 0.1, std::nullopt});
            made.index->store(asset);
        }
        return true;
    }();
    Q_UNUSED(ready);
    return made;
}

const VisualQuery& redCar()
{
    // Parsed on the first call and then reused, so BM_MatchLoop and BM_Search ask the very same
    // question. Parsing has its own benchmark below.
    static const VisualQuery query(QStringLiteral("red car 2021"), kNow);
    return query;
}

void BM_MatchLoop(benchmark::State& state)
{
    VisualIndex& index = *corpus().index;
    qsizetype found = 0;
    for (auto _ : state) {
        QList<VisualQuery::Match> kept;
        // The assets are fetched anew in each iteration, so the loop pays for allAssets() every
        // time and not only for the matching.
        for (const VisualAsset& asset : index.allAssets()) {
            if (auto match = redCar().match(asset, {}, false))
                kept.append(std::move(*match));
        }
        // Sorts by falling score. Being stable, it leaves assets with equal scores in the order
        // allAssets() gave them.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const VisualQuery::Match& a, const VisualQuery::Match& b) { return a.score > b.score; });
        found = kept.size();
        benchmark::DoNotOptimize(kept);
    }
    // Belongs beside the same counter in BM_Search: the two times can be compared only if both
    // sides find the same number of assets.
    state.counters["found"] = double(found);
}
BENCHMARK(BM_MatchLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void BM_Search(benchmark::State& state)
{
    VisualIndex& index = *corpus().index;
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<VisualQuery::Match> matches =
            redCar().search(index, std::nullopt, SemanticModel::Manifest{}, std::nullopt, false, kAssets);
        found = matches.size();
        benchmark::DoNotOptimize(matches);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// The same search with a text term, so one full-text query and the caption
// query run before the loop.
void BM_SearchWithTerm(benchmark::State& state)
{
    VisualIndex& index = *corpus().index;
    // "hotel" is one of the words stored as picture text, so the term has rows to find. The query
    // is built before the loop, which keeps its parsing out of the time.
    static const VisualQuery query(QStringLiteral("red car hotel 2021"), kNow);
    for (auto _ : state)
        benchmark::DoNotOptimize(query.search(index, std::nullopt, SemanticModel::Manifest{}, std::nullopt, false, kAssets));
}
BENCHMARK(BM_SearchWithTerm)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void BM_Parse10000(benchmark::State& state)
{
    static const QString phrases[] = {
        QStringLiteral("красная машина в прошлом году"), QStringLiteral("logo top left"),
        QStringLiteral("vertical banner 2023"),          QStringLiteral("фото с собакой на пляже"),
        QStringLiteral("тёмно-синий автомобиль справа"), QStringLiteral("sunset over the sea this year"),
        QStringLiteral("надпись SALE в правом верхнем углу"), QStringLiteral("wide banner with prices"),
    };
    for (auto _ : state) {
        // The eight phrases take turns, so each is parsed 10,000 / 8 = 1250 times in one
        // iteration. The modulus has to follow the length of the list.
        for (int number = 0; number < kPhrases; ++number)
            benchmark::DoNotOptimize(VisualQuery(phrases[number % 8], kNow));
    }
}
BENCHMARK(BM_Parse10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    corpus(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double loop = reporter.time("BM_MatchLoop/repeats:5");
    const double search = reporter.time("BM_Search/repeats:5");
    const double parse = reporter.time("BM_Parse10000/repeats:5");
    // The two reports are independent. The ratio needs a positive loop time to divide by, while
    // the parse has no baseline and prints its time alone.
    if (loop > 0)
        std::printf("VisualQuery::search beside allAssets + match loop + stable_sort, 20,000 assets: "
                    "%.3f ms / %.3f ms = %.2fx (median)\n",
                    search, loop, search / loop);
    if (parse > 0)
        std::printf("Parse of 10,000 phrases: %.3f ms (median)\n", parse);
    return 0;
}
