// The size map's tiles of a folder of 10,000 items beside the squarified
// treemap of the same sizes alone: what the grouping, the sorting and the
// second level add to the rectangles themselves.
#include "TimesReporter.h"

#include "core/files/SizeScanner.h"
#include "ui/sizemap/SizeMapModel.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kItems = 10'000;
constexpr double kWidth = 1200, kHeight = 800;

// Sizes spread over five orders of magnitude, largest first like a
// scanned folder; every tenth item a folder of three files.
struct Folder {
    std::shared_ptr<SizeNode> root;
    QList<double> values;

    static const Folder& shared()
    {
        static const Folder folder = [] {
            Folder made;
            QList<std::shared_ptr<SizeNode>> children;
            qint64 total = 0, files = 0;
            for (int index = 0; index < kItems; ++index) {
                const qint64 size = 4096 + qint64(100'000'000.0 / (1 + index) / (1 + index % 7));
                const QUrl url = QUrl::fromLocalFile(QStringLiteral("/data/item-%1").arg(index));
                std::shared_ptr<SizeNode> child;
                if (index % 10 == 0) {
                    QList<std::shared_ptr<SizeNode>> inner;
                    for (int part = 0; part < 3; ++part) {
                        auto leaf = std::make_shared<SizeNode>();
                        leaf->url = QUrl::fromLocalFile(url.path() + QStringLiteral("/part-%1").arg(part));
                        leaf->name = SizeNode::nameOf(leaf->url);
                        leaf->size = size / 3;
                        leaf->files = 1;
                        inner.append(leaf);
                    }
                    child = SizeNode::folder(url, size / 3 * 3, 3, inner);
                } else {
                    child = std::make_shared<SizeNode>();
                    child->url = url;
                    child->name = SizeNode::nameOf(url);
                    child->size = size;
                    child->files = 1;
                }
                total += child->size;
                files += child->files;
                children.append(child);
            }
            made.root = SizeNode::folder(QUrl::fromLocalFile(QStringLiteral("/data")), total, files, children);
            for (const auto& child : made.root->children)
                made.values.append(double(child->size));
            return made;
        }();
        return folder;
    }
};

void treemapOfTheSizes(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    for (auto _ : state) {
        const QList<QRectF> rects = SizeScanner::treemap(folder.values, QRectF(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(rects);
    }
}

// The model's tiles of the folder, the scan answering with the fixture.
// The canvas alternates by a point so that every call lays out afresh
// instead of answering from the cache.
void tilesOfTheFolder(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    SizeMapModel::Setup setup;
    setup.scan = [&folder](const QUrl&, const auto&, const auto&, const auto&) { return folder.root; };
    SizeMapModel model(folder.root->url, setup);
    model.rescan();
    while (model.scanning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    double width = kWidth;
    for (auto _ : state) {
        width = width == kWidth ? kWidth + 1 : kWidth;
        const QList<SizeTile> tiles = model.tiles(width, kHeight);
        if (tiles.isEmpty())
            state.SkipWithError("no tiles");
        benchmark::DoNotOptimize(tiles);
    }
}

BENCHMARK(treemapOfTheSizes)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(tilesOfTheFolder)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Folder::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("treemapOfTheSizes/repeats:5");
    const double measured = reporter.time("tilesOfTheFolder/repeats:5");
    if (baseline > 0)
        std::printf("tiles of 10,000 items beside their treemap alone: %.1f us / %.1f us = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
