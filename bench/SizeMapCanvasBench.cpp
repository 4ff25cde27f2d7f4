// One paint of the size map's canvas over about 5,000 tiles (50 folders of
// 100 files, each folder's files laid out inside its tile) into an image,
// beside filling the same rectangles with plain QPainter::fillRect. Goal:
// at most 4 times the plain fills. Measured twice: the first paint of a
// tree (every tile drawn, the canvas's tile image made anew), and the
// repaint after the pointer moved to another tile (the image kept, the
// hovered tiles drawn again).
//   build/relwithdebinfo/bench/size_map_canvas_bench
#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include "ui/sizemap/SizeMapCanvas.h"
#include "ui/sizemap/SizeMapModel.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;

namespace {

// With 100 files in each of 50 folders there are 5,000 leaves, and tree() passes that same product
// on as the root's file count.
constexpr int kFolders = 50;
constexpr int kFiles = 100;
constexpr int kWidth = 1200, kHeight = 800;

// Builds the tree in memory, so nothing under /data has to exist on disk. Sizes rise by 10,000 per
// file and 1,000 per folder: folder 0 runs from 1,000,000 to 1,990,000 and sums to 149,500,000,
// folder 49 to 154,400,000. The sums are passed to SizeNode::folder, so each folder's size agrees
// with its leaves. The total, 7,597,500,000, no longer fits 32 bits.
std::shared_ptr<SizeNode> tree()
{
    QList<std::shared_ptr<SizeNode>> folders;
    qint64 total = 0;
    for (int f = 0; f < kFolders; ++f) {
        const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/data/folder-%1").arg(f));
        QList<std::shared_ptr<SizeNode>> files;
        qint64 size = 0;
        for (int i = 0; i < kFiles; ++i) {
            auto leaf = std::make_shared<SizeNode>();
            leaf->url = QUrl::fromLocalFile(folder.path() + QStringLiteral("/clip-%1.mov").arg(i));
            leaf->name = SizeNode::nameOf(leaf->url);
            leaf->size = 1'000'000 + qint64(i) * 10'000 + qint64(f) * 1'000;
            leaf->files = 1;
            size += leaf->size;
            files.append(leaf);
        }
        total += size;
        folders.append(SizeNode::folder(folder, size, kFiles, files));
    }
    return SizeNode::folder(QUrl::fromLocalFile(QStringLiteral("/data")), total, qint64(kFolders) * kFiles, folders);
}

// Member order matters here: root is filled before the constructor body reads it, and the canvas,
// which is handed the model by reference, is destroyed before the model.
struct Fixture {
    static std::unique_ptr<Fixture> instance;

    std::shared_ptr<SizeNode> root = tree();
    std::unique_ptr<SizeMapModel> model;
    std::unique_ptr<SizeMapCanvas> canvas;
    QList<SizeTile> tiles;

    Fixture()
    {
        SizeMapModel::Setup setup;
        // The scan answers with the ready tree whatever it is asked. The lambda holds its own
        // shared pointer, so the answer does not depend on this object.
        setup.scan = [root = root](const QUrl&, const auto&, const auto&, const auto&) { return root; };
        model = std::make_unique<SizeMapModel>(root->url, setup);
        model->rescan();
        // The tiles are read only once the scan is over; events have to be processed meanwhile,
        // because no event loop is running yet.
        while (model->scanning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        canvas = std::make_unique<SizeMapCanvas>(*model, false, [](const auto&) {}, [](const auto&) {});
        canvas->resize(kWidth, kHeight);
        // Laid out at the canvas's own size, so plainFills covers the same area, and hoverRepaint
        // takes its ids from here.
        tiles = model->tiles(kWidth, kHeight);
        std::printf("tiles on the canvas: %lld\n", static_cast<long long>(tiles.size()));
    }
};

// Starts empty, since a widget cannot be made during static initialisation, before the application
// object. The benchmarks dereference it unchecked, so it must be set before they run.
std::unique_ptr<Fixture> Fixture::instance;

// Alternating canvas widths by a point make every paint a first one.
void canvasPaint(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    // One point wider than kWidth, so that both widths fit.
    QImage image(kWidth + 1, kHeight, QImage::Format_ARGB32_Premultiplied);
    int width = kWidth;
    for (auto _ : state) {
        // The canvas comes in at 1200, so the first pass goes to 1201 and the next back to 1200:
        // even the first pass is a real change of size.
        width = width == kWidth ? kWidth + 1 : kWidth;
        fixture.canvas->resize(width, kHeight);
        image.fill(Qt::transparent);
        fixture.canvas->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // An odd number of passes ends at 1201; hoverRepaint's image is only 1200 wide.
    fixture.canvas->resize(kWidth, kHeight);
}
BENCHMARK(canvasPaint)->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The pointer going back and forth between two files inside folder tiles.
void hoverRepaint(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const QString first = fixture.tiles.back().id;
    const QString second = fixture.tiles[fixture.tiles.size() / 2].id;
    for (auto _ : state) {
        // With nothing hovered the first pass picks first, then the two alternate, so each pass
        // changes the hovered tile.
        fixture.model->setHovered(fixture.model->hovered() == first ? second : first);
        image.fill(Qt::transparent);
        fixture.canvas->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    fixture.model->setHovered(std::nullopt);
}
BENCHMARK(hoverRepaint)->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();

void plainFills(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        for (const SizeTile& tile : fixture.tiles)
            painter.fillRect(tile.rect, QColor(40, 120, 200));
        // Ends painting inside the timed pass, before the pixels are handed to DoNotOptimize.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(plainFills)->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Adds the two ratios to the collected times. The names looked up carry the repetition count, so a
// change to Repetitions(5) has to be made here too.
class Reporter : public TimesReporter {
public:
    void printRatios() const
    {
        const double paint = time("canvasPaint/repeats:5");
        const double hover = time("hoverRepaint/repeats:5");
        const double fills = time("plainFills/repeats:5");
        // A time that is not above zero gives no ratio, which also keeps the division from a zero
        // divisor.
        if (paint > 0 && fills > 0)
            std::printf("first canvas paint beside plain fills of the same rectangles: %.1f us / %.1f us = %.2fx "
                        "(median; goal 4x at most)\n",
                        paint, fills, paint / fills);
        if (hover > 0 && fills > 0)
            std::printf("hover repaint beside plain fills of the same rectangles: %.1f us / %.1f us = %.2fx "
                        "(median; goal 4x at most)\n",
                        hover, fills, hover / fills);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The fixture goes in as a type, not an object: its constructor processes events and makes a
    // widget, which need an application that does not exist at this point.
    return runWidgetBenchmarks<Fixture, Reporter>(argc, argv);
}
