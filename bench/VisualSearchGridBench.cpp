// Scrolling the visual search's result grid through 2,000 results whose
// thumbnails were put in the cache (as many stay as its byte budget keeps;
// the others are made again as their cells come), beside a list view in
// icon mode drawing the same model with the plain text delegate, the same
// size and cells. A frame is one scroll step, the viewport drawn and the
// answers that came handled; the grid's frame should cost at most 1.5
// times the plain one.
//   build/bench/visual_search_grid_bench
#include "core/files/FileItem.h"
#include "core/files/ThumbnailCache.h"
#include "platform/files/NativePath.h"
#include "ui/visualsearch/ResultGrid.h"
#include "ui/visualsearch/VisualSearchResults.h"

#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kResults = 2'000;
constexpr int kStep = 37;

void waitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// 2,000 small pictures on disk, their thumbnails stored in the shared
// cache, one results model, and the two views side by side at the window
// form's size.
class Fixture {
public:
    static std::unique_ptr<Fixture> instance;

private:
    QTemporaryDir root_;

public:
    VisualSearchResults results;
    QWidget window;
    ResultGrid* grid = nullptr;
    QListView* plain = nullptr;

    Fixture()
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QImage thumbnail(440, 330, QImage::Format_ARGB32_Premultiplied);
        thumbnail.fill(QColor(200, 90, 60));

        QList<VisualQuery::Match> matches;
        for (int index = 0; index < kResults; ++index) {
            const QString path = root_.path() + u"/IMG_%1.png"_s.arg(index, 6, 10, QChar(u'0'));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.close();
            ThumbnailCache::shared().store(ThumbnailCache::key(FileItem(fileURL(path)), ResultThumb::kThumbnailSize),
                                           thumbnail);
            VisualQuery::Match match;
            match.asset.path = path;
            match.asset.width = 1600;
            match.asset.height = 900;
            match.asset.colors = {{u"#D02030"_s, 0.6, u"red"_s}, {u"#2040E0"_s, 0.2, u"blue"_s}};
            match.reasons = {u"red 60%"_s, u"car 90%"_s};
            match.exact = index % 7 == 0;
            matches.append(match);
        }
        results.setMatches(matches);

        window.resize(1700, 480);
        grid = new ResultGrid(results, ResultGrid::Form::window, nullptr, &window);
        grid->setGeometry(0, 0, 836, 440);
        plain = new QListView(&window);
        plain->setViewMode(QListView::IconMode);
        plain->setMovement(QListView::Static);
        plain->setWrapping(true);
        plain->setUniformItemSizes(true);
        plain->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        plain->setModel(&results);
        plain->setGeometry(850, 0, 836, 440);
        window.show();
        waitFor([] { return false; }, 300);
        plain->setGridSize(grid->gridSize());
        // Every cell drawn once, so the files' items are read and the
        // thumbs on screen at the start have their pictures.
        for (QListView* view : {static_cast<QListView*>(grid), plain}) {
            QImage frame(view->viewport()->size(), QImage::Format_RGB32);
            view->viewport()->render(&frame);
        }
        waitFor([] { return false; }, 1000);
    }
};

std::unique_ptr<Fixture> Fixture::instance;

void scroll(benchmark::State& state, QListView& view)
{
    QScrollBar& bar = *view.verticalScrollBar();
    // What an opaque window's backing store holds on a 24-bit display.
    QImage frame(view.viewport()->size(), QImage::Format_RGB32);
    int value = 0;
    for (auto _ : state) {
        value = value + kStep > bar.maximum() ? 0 : value + kStep;
        bar.setValue(value);
        frame.fill(Qt::black);
        view.viewport()->render(&frame);
        // The pictures of the cells that came in arrive as a user's frames
        // would receive them.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void resultGrid(benchmark::State& state) { scroll(state, *Fixture::instance->grid); }
void plainTextGrid(benchmark::State& state) { scroll(state, *Fixture::instance->plain); }

BENCHMARK(plainTextGrid)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(resultGrid)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

class RatioReporter : public TimesReporter {
public:
    void printRatios() const
    {
        const double reference = time("plainTextGrid/min_time:2.000");
        const double cells = time("resultGrid/min_time:2.000");
        if (reference > 0 && cells > 0)
            std::printf("result grid beside the plain text grid, per frame: %.2fx (goal 1.5x at most)\n",
                        cells / reference);
    }
};

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks<Fixture, RatioReporter>(argc, argv); }
