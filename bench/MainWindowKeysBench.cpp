// The whole main window on a folder of 100,000 files and on one of 1,000:
// Down, Page Down, Shift+Down and Ctrl+A in the left pane, each timed from
// the key event to the end of the repaint it causes, and a refresh with
// every row selected after a file appeared or went, timed on the main
// thread alone (the listing itself is read on the listing threads); beside
// them the repaint of one page scrolled, in the same run.
//   build/bench/main_window_keys_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include "app/MainWindow.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/filelist/ShadingView.h"
#include "ui/panes/PaneSplit.h"
#include "ui/panes/PaneView.h"

#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QEventLoop>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

using namespace tarnwick;

namespace {

constexpr std::array<const char*, 5> kPatterns{"IMG_%06d.jpg", "Report %06d final.pdf", "clip-%06d.mp4",
                                               "notes %06d.txt", "Board %06d.psd"};

void makeFolder(const std::string& path, int files)
{
    ::mkdir(path.c_str(), 0755);
    for (int index = 0; index < files; ++index) {
        std::array<char, 64> name;
        std::snprintf(name.data(), name.size(), kPatterns[size_t(index) % kPatterns.size()], index);
        const int file = ::open((path + '/' + name.data()).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        [[maybe_unused]] const auto written = ::write(file, name.data(), 8);
        ::close(file);
    }
}

double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Both folders and the window, made once for the run.
class Fixture {
public:
    static std::unique_ptr<Fixture> instance;
    static Fixture& shared() { return *instance; }

private:
    QTemporaryDir root_; // first made, last gone

public:
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<AppState> app;
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        const std::string base = QFile::encodeName(root_.path()).toStdString();
        makeFolder(base + "/Big", 100'000);
        makeFolder(base + "/Small", 1'000);
        defaults = std::make_unique<Defaults>(root_.path() + "/defaults.json");
        app = std::make_unique<AppState>(Clock::system(), *defaults);
        window = std::make_unique<MainWindow>(*app, [] {});
        app->setPrompter(&window->prompter());
        window->resize(1280, 900);
        window->show();
        window->activateWindow();
        settle();
    }

    TabModel& tab() const { return *app->left().activeTab(); }
    FileListTableView& table() const
    {
        return *window->panes().paneView(PaneSide::left)->fileList().pages().current()->table();
    }
    QString path(qint64 files) const { return root_.path() + (files > 1000 ? "/Big" : "/Small"); }

    // Lists the folder of that many files in the left pane, the first file
    // selected and the table focused.
    void show(qint64 files)
    {
        const QUrl url = fileURL(path(files));
        if (tab().url() != url)
            tab().navigate(url);
        // Also past the refresh the watcher asks for when a run before left
        // the folder changed.
        waitUntil([&] { return !tab().isLoading() && tab().items().size() == files; });
        table().setFocus();
        press(Qt::Key_Home);
        // The folder's first layout resized the tables, and their shading
        // redraws them whole 60 times a second for a while after: that is
        // the resize's cost, not a key's.
        waitUntil([&] { return !shadingIsLive(); });
    }

    bool shadingIsLive() const
    {
        for (const PaneSide side : {PaneSide::left, PaneSide::right}) {
            const PaneView* pane = window->panes().paneView(side);
            const ShadingView* shading = pane ? pane->fileList().pages().shading() : nullptr;
            if (shading && shading->liveRedrawing())
                return true;
        }
        return false;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key, modifiers);
        settle();
    }

    // Runs what the last step posted, the repaints among it.
    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // Sleeps in the event loop between looks: a timed processEvents would
    // spin, and the spinning would count as the main thread's work.
    template <typename Done>
    static void waitUntil(Done done)
    {
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        look.start(5);
        if (!done())
            loop.exec();
        settle();
    }

    // What a change set off for later (the menus read the selection a
    // moment after it changed) runs too.
    static void settleLater(int milliseconds)
    {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        settle();
    }

    int currentRow() const { return table().currentIndex().row(); }
};

std::unique_ptr<Fixture> Fixture::instance;

// Longer than the menus wait before they read a changed selection.
constexpr int kLaterWork = 150;

// One key after another, back at the top (untimed) once the cursor is
// within a page of the end.
void keyRepeat(benchmark::State& state, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Fixture& fixture = Fixture::shared();
    const qint64 files = state.range(0);
    fixture.show(files);
    for (auto _ : state) {
        if (fixture.currentRow() > files - 60) {
            state.PauseTiming();
            fixture.press(Qt::Key_Home);
            state.ResumeTiming();
        }
        fixture.press(key, modifiers);
    }
}

void down(benchmark::State& state) { keyRepeat(state, Qt::Key_Down, Qt::NoModifier); }
void pageDown(benchmark::State& state) { keyRepeat(state, Qt::Key_PageDown, Qt::NoModifier); }
void shiftDown(benchmark::State& state) { keyRepeat(state, Qt::Key_Down, Qt::ShiftModifier); }

// Ctrl+A from one row selected.
void selectAll(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    fixture.show(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.press(Qt::Key_Home);
        state.ResumeTiming();
        fixture.press(Qt::Key_A, Qt::ControlModifier);
    }
}

// Everything selected, a file appears or goes, and the tab lists the
// folder again: the main thread's time from the refresh to the repaint and
// to the menus' reading of the selection that follows.
void refreshAllSelected(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    const qint64 files = state.range(0);
    fixture.show(files);
    fixture.press(Qt::Key_A, Qt::ControlModifier);
    const QByteArray extra = QFile::encodeName(fixture.path(files) + "/appeared.txt");
    bool present = false;
    for (auto _ : state) {
        if (present)
            ::unlink(extra.constData());
        else
            ::close(::open(extra.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644));
        present = !present;
        const qsizetype expected = files + (present ? 1 : 0);
        const double start = threadSeconds();
        fixture.tab().refresh();
        Fixture::waitUntil([&] { return fixture.tab().items().size() == expected; });
        Fixture::settleLater(kLaterWork);
        state.SetIterationTime(threadSeconds() - start);
        if (fixture.tab().selectedURLs().size() != files)
            state.SkipWithError("the refresh lost the selection");
    }
    if (present)
        ::unlink(extra.constData());
}

// One page scrolled and painted, nothing selected changed.
void pagePaint(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    fixture.show(state.range(0));
    QScrollBar& scroll = *fixture.table().verticalScrollBar();
    for (auto _ : state) {
        scroll.setValue(scroll.value() + scroll.pageStep() > scroll.maximum() ? 0
                                                                               : scroll.value() + scroll.pageStep());
        Fixture::settle();
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(100'000)->Arg(1'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(pagePaint)->Apply(sizes)->UseRealTime();
BENCHMARK(down)->Apply(sizes)->UseRealTime();
BENCHMARK(pageDown)->Apply(sizes)->UseRealTime();
BENCHMARK(shiftDown)->Apply(sizes)->UseRealTime();
BENCHMARK(selectAll)->Apply(sizes)->UseRealTime();
BENCHMARK(refreshAllSelected)->Apply(sizes)->UseManualTime()->Iterations(3);

class RatioReporter : public TimesReporter {
public:
    void printRatios() const
    {
        for (const char* files : {"100000", "1000"}) {
            const auto at = [&](const char* name) { return timeOf(name, files, "real_time"); };
            const double paint = at("pagePaint");
            std::printf("%s files: page repaint %.2f ms\n", files, paint);
            for (const char* key : {"down", "pageDown", "shiftDown"})
                std::printf("  %-10s %.2f ms, %.2fx the page repaint (goal 16 ms and 2x at most)\n", key, at(key),
                            paint > 0 ? at(key) / paint : 0.0);
            std::printf("  selectAll  %.2f ms (goal 100 ms at most)\n", at("selectAll"));
            std::printf("  refresh    %.2f ms on the main thread (goal 100 ms at most)\n",
                        timeOf("refreshAllSelected", files, "iterations:3/manual_time"));
        }
    }

private:
    double timeOf(const char* name, const char* files, const char* suffix) const
    {
        return runTime(std::string(name) + '/' + files + '/' + suffix);
    }
};

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks<Fixture, RatioReporter>(argc, argv); }
