// 2,000 delivery-sheet rows matched against 2,200 files, beside a QHash of
// the same folded stems looked up by the same folded row names, in one run:
// what the near-miss search over the rows left without a file adds.
// 1,800 files carry a row's name; 200 carry a row's name with its frame
// size the other way round, so 200 rows are missing and these files nearly
// match one each; 200 more are named like no row. Each of the 400 files no
// row takes is weighed against each of the 200 missing rows.
//   build/bench/row_matching_bench
#include "TimesReporter.h"

#include "checks/specs/FoldedForm.h"
#include "checks/specs/RowMatching.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"

#include <QHash>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;

namespace {

constexpr int kRows = 2'000;
constexpr int kMisnamed = 200;
constexpr int kUnrelated = 200;

QString rowName(int index)
{
    return QStringLiteral("Autumn_Campaign_%1_%2_15s_1080x1920")
        .arg(index, 4, 10, QLatin1Char('0'))
        .arg(index % 3 ? QStringLiteral("Meta") : QStringLiteral("TikTok"));
}

const QList<SpecSheet::Row>& rows()
{
    static const QList<SpecSheet::Row> made = [] {
        QList<SpecSheet::Row> list;
        for (int index = 0; index < kRows; ++index) {
            SpecSheet::Row row;
            row.name = rowName(index);
            row.vendors = {index % 3 ? QStringLiteral("Meta Reels") : QStringLiteral("TikTok")};
            list.append(row);
        }
        return list;
    }();
    return made;
}

const QList<QUrl>& files()
{
    static const QList<QUrl> made = [] {
        QList<QUrl> list;
        for (int index = 0; index < kRows; ++index) {
            QString name = rowName(index);
            if (index % (kRows / kMisnamed) == 0)
                name.replace(QStringLiteral("1080x1920"), QStringLiteral("1920x1080"));
            list.append(fileURL(QStringLiteral("/deliveries/") + name + QStringLiteral(".mp4")));
        }
        for (int index = 0; index < kUnrelated; ++index)
            list.append(fileURL(QStringLiteral("/deliveries/Making-of interview %1 take 2.mov").arg(index)));
        return list;
    }();
    return made;
}

void foldedStemLookup(benchmark::State& state)
{
    for (auto _ : state) {
        QHash<QString, qsizetype> byStem;
        byStem.reserve(files().size());
        for (qsizetype index = 0; index < files().size(); ++index) {
            QString stem = SpecSheet::foldedForm(nameWithoutExtension(files().at(index)));
            if (!byStem.contains(stem))
                byStem.insert(std::move(stem), index);
        }
        qsizetype found = 0;
        for (const SpecSheet::Row& row : rows())
            found += byStem.contains(SpecSheet::foldedForm(row.name)) ? 1 : 0;
        if (found != kRows - kMisnamed)
            std::abort();
        benchmark::DoNotOptimize(found);
    }
}

void matchRows(benchmark::State& state)
{
    for (auto _ : state) {
        const SpecCheck::Matching matching = SpecCheck::match(rows(), files());
        if (matching.extras.size() != kMisnamed + kUnrelated || !matching.extras.first().nearMiss
            || matching.extras.last().nearMiss)
            std::abort();
        benchmark::DoNotOptimize(matching);
    }
}

BENCHMARK(foldedStemLookup)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(matchRows)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    files();
    rows();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("foldedStemLookup/repeats:5");
    const double measured = reporter.time("matchRows/repeats:5");
    if (baseline > 0)
        std::printf("match of 2,000 rows and 2,200 files beside a QHash of their folded stems: %.2f ms / %.2f ms = "
                    "%.2fx (median, goal 20x)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
