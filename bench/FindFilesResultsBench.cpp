// The Find Files hits list taking in 5,000 hits as a search hands them
// over, in batches of 40 moved into the list with the table shown and laid
// out after each, beside the same 5,000 hits arriving in one insertion.
// Goal: the batches at most 1.5 times the single insertion.
//   build/relwithdebinfo/bench/find_files_results_bench
#include "core/files/FileItem.h"
#include "ui/findfiles/FindFilesHitsTable.h"
#include "ui/findfiles/FindFilesResultsModel.h"

#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kHits = 5'000;
constexpr int kBatch = 40;

QList<FileItem> hits()
{
    QList<FileItem> made;
    made.reserve(kHits);
    for (int index = 0; index < kHits; ++index) {
        FileItem item;
        item.url = QUrl::fromLocalFile(u"/srv/Work/project %1/layer %2.psd"_s.arg(index / 50).arg(index));
        item.name = u"layer %1.psd"_s.arg(index);
        item.size = 1'000 + index;
        made.append(std::move(item));
    }
    return made;
}

// The Find Files view's table over a model of the hits list, shown at the
// size of the sheet's list.
class Fixture {
public:
    static std::unique_ptr<Fixture> instance;

    const QList<FileItem> all = hits();
    QList<FileItem> shown;
    FindFilesResultsModel model{shown};
    FindFilesHitsTable table{model, 24};

    Fixture()
    {
        table.resize(720, 320);
        table.show();
        QCoreApplication::processEvents();
    }

    void clear()
    {
        shown.clear();
        model.hitsChanged();
        QCoreApplication::processEvents();
    }

    void settle()
    {
        table.doItemsLayout();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> Fixture::instance;

void inBatches(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    for (auto _ : state) {
        // The search's worker makes the hits and the main thread moves each
        // batch into the list, as the runner does: making them is not the
        // table's work, nor is freeing the last search's copies (the single
        // insertion shares its list and frees nothing).
        state.PauseTiming();
        QList<QList<FileItem>> batches;
        for (int from = 0; from < kHits; from += kBatch)
            batches.append(fixture.all.mid(from, kBatch));
        QList<FileItem>().swap(fixture.shown);
        state.ResumeTiming();
        fixture.clear();
        for (QList<FileItem>& batch : batches) {
            fixture.shown.append(std::move(batch));
            fixture.model.hitsChanged();
            fixture.settle();
        }
    }
    if (fixture.model.rowCount() != kHits)
        state.SkipWithError("the table does not hold every hit");
}
BENCHMARK(inBatches)->Unit(benchmark::kMillisecond)->UseRealTime();

void atOnce(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    for (auto _ : state) {
        fixture.clear();
        fixture.shown = fixture.all;
        fixture.model.hitsChanged();
        fixture.settle();
    }
    if (fixture.model.rowCount() != kHits)
        state.SkipWithError("the table does not hold every hit");
}
BENCHMARK(atOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

class Reporter : public TimesReporter {
public:
    void printRatios() const
    {
        const double batches = time("inBatches");
        const double once = time("atOnce");
        if (batches > 0 && once > 0)
            std::printf("5000 hits in batches of 40 beside one insertion: %.2fx (goal 1.5x at most)\n",
                        batches / once);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks<Fixture, Reporter>(argc, argv);
}
