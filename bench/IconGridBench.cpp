// The icon grid over folders of 1,000 and 100,000 pictures at 64 points:
// painting one viewport once the thumbnails on screen are cached, and one
// step of a rubber-band drag. The work of a frame must not grow with the
// folder, so each is compared between the two folders.
//   build/bench/icon_grid_bench
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/fileviews/FileGridView.h"

#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarnwick;

namespace {

constexpr int kSmall = 1'000;
constexpr int kLarge = 100'000;

void waitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Two folders of the same small picture, listed in the two panes' tabs
// and shown each in a grid the size of a pane.
class Fixture {
public:
    static std::unique_ptr<Fixture> instance;

private:
    QTemporaryDir root_; // first made, last gone

public:
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<AppState> app;
    QWidget window;
    FileGridView* grids[2] = {};

    static QByteArray picture()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QUrl folder(const char* name, int count, const QByteArray& bytes) const
    {
        const std::string path = QFile::encodeName(root_.path()).toStdString() + '/' + name;
        ::mkdir(path.c_str(), 0755);
        for (int index = 0; index < count; ++index) {
            std::array<char, 64> file;
            std::snprintf(file.data(), file.size(), "/IMG_%06d.png", index);
            const int descriptor = ::open((path + file.data()).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            [[maybe_unused]] const auto written = ::write(descriptor, bytes.constData(), size_t(bytes.size()));
            ::close(descriptor);
        }
        return fileURL(QFile::decodeName(QByteArray::fromStdString(path)));
    }

    Fixture()
    {
        const QByteArray bytes = picture();
        const QUrl small = folder("Small", kSmall, bytes);
        const QUrl large = folder("Large", kLarge, bytes);
        defaults = std::make_unique<Defaults>(root_.path() + "/defaults.json");
        app = std::make_unique<AppState>(Clock::system(), *defaults);
        window.resize(1800, 1000);
        window.show();
        const QUrl folders[2] = {small, large};
        for (const PaneSide side : {PaneSide::left, PaneSide::right}) {
            const int at = side == PaneSide::left ? 0 : 1;
            TabModel& tab = *app->pane(side).activeTab();
            tab.navigate(folders[at]);
            waitFor([&] { return !tab.isLoading() && tab.displayItems().size() > 1; }, 120'000);
            grids[at] = new FileGridView(*app, side, &window);
            grids[at]->setGeometry(at * 900, 0, 900, 1000);
            grids[at]->setTab(&tab, 64);
            grids[at]->show();
        }
        // The pictures on screen are made once and kept by the cache.
        for (FileGridView* grid : grids) {
            QImage frame(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            grid->viewport()->render(&frame);
        }
        waitFor([] { return false; }, 4000);
    }
};

std::unique_ptr<Fixture> Fixture::instance;

void paintViewport(benchmark::State& state)
{
    FileGridView& grid = *Fixture::instance->grids[state.range(0) == kSmall ? 0 : 1];
    QImage frame(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        grid.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

// One move of a band that started in the top margin, between two ends:
// with `changing`, ends that touch different cells, so every step draws
// and writes a new selection; without, two ends in one cell, so the band
// moves but the selection stays and is not written.
void bandSteps(benchmark::State& state, bool changing)
{
    FileGridView& grid = *Fixture::instance->grids[state.range(0) == kSmall ? 0 : 1];
    QWidget& viewport = *grid.viewport();
    const QPoint start(4, 4);
    const QPoint inside = grid.cellRect(25).center();
    const QPoint ends[2] = {changing ? grid.cellRect(12).center() : inside - QPoint(3, 3), inside};
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      {});
    QApplication::sendEvent(&viewport, &press);
    int step = 0;
    for (auto _ : state) {
        const QPoint to = ends[step++ % 2];
        QMouseEvent moved(QEvent::MouseMove, to, viewport.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&viewport, &moved);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, ends[0], viewport.mapToGlobal(ends[0]), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(&viewport, &release);
    QCoreApplication::processEvents();
}

void marqueeStep(benchmark::State& state) { bandSteps(state, true); }
void marqueeStepSameCells(benchmark::State& state) { bandSteps(state, false); }

BENCHMARK(paintViewport)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(marqueeStep)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(marqueeStepSameCells)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond)->UseRealTime();

class RatioReporter : public TimesReporter {
public:
    void printRatios() const
    {
        for (const char* name : {"paintViewport", "marqueeStep", "marqueeStepSameCells"}) {
            const double small = time(std::string(name) + "/1000");
            const double large = time(std::string(name) + "/100000");
            if (small > 0 && large > 0)
                std::printf("%s, 100,000 items beside 1,000: %.2fx (goal 1.2x at most)\n", name, large / small);
        }
    }
};

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks<Fixture, RatioReporter>(argc, argv); }
