// The table file list on a folder of 100,000 entries: a page applying a new
// listing (a full reload) and a selection change of one row (a refresh in
// place), beside building the display list of the same folder, which every
// new listing costs before the list sees it; then painting the table's
// viewport after a scroll of one page, beside painting an empty table of
// the same size.
//   build/bench/file_list_bench
#include "core/listing/DisplayList.h"
#include "core/listing/FolderListing.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListTableView.h"

#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace tarnwick;

namespace {

constexpr qsizetype kEntries = 100'000;
constexpr std::array<const char*, 6> kPatterns{"IMG_%06d.jpg", "Report %06d final.pdf", "clip-%06d.mp4",
                                               "notes %06d.txt", "Board %06d.psd", "Folder %06d"};

// The folder, its listing and what a page needs around it, made once for
// the run: an application state on a settings file of its own, one tab,
// and a table the size of a pane on a large screen.
class Fixture {
public:
    // Made by main before the runs and gone before the application object.
    static std::unique_ptr<Fixture> instance;
    static Fixture& shared() { return *instance; }

private:
    QTemporaryDir root_; // first made, last gone

public:

    QList<FileItem> items;
    QUrl folder;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<AppState> app;
    QWidget window;

    // The rows of the listing, by name, folders first, headed by the parent row.
    DisplayRows rows(bool ascending) const
    {
        DisplayList::Options options;
        options.sortOrder = {{FileItemKey::name, ascending}};
        options.parentLink = fileURL(root_.path());
        return DisplayList(DisplayList::sorted(items, options.sortOrder, options.foldersFirst), options).rows;
    }

    FileListState state(const DisplayRows& rows, const QSet<QUrl>& selection) const
    {
        FileListState made = FileListState::of(tab(), *app, FileListLayout::files, 16, true, true);
        made.folder = folder;
        made.items = rows;
        made.selection = selection;
        return made;
    }

    TabModel& tab() const { return *app->left().activeTab(); }

    // A page with its table in the window, showing `state`.
    std::unique_ptr<FileListController> page(const FileListState& state)
    {
        auto made = std::make_unique<FileListController>(*defaults);
        FileListTableView& table = made->makeTable();
        table.setParent(&window);
        table.setGeometry(window.rect());
        table.show();
        made->update(*app, tab(), PaneSide::left, FileListLayout::files, state);
        QCoreApplication::processEvents();
        return made;
    }

    Fixture()
    {
        const QByteArray path = QFile::encodeName(root_.path()) + "/Big";
        ::mkdir(path.constData(), 0755);
        for (int index = 0; index < kEntries; ++index) {
            std::array<char, 64> name;
            std::snprintf(name.data(), name.size(), kPatterns[size_t(index) % kPatterns.size()], index);
            const std::string entry = std::string(path.constData()) + '/' + name.data();
            if (index % kPatterns.size() == kPatterns.size() - 1) {
                ::mkdir(entry.c_str(), 0755);
            } else {
                const int file = ::open(entry.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
                [[maybe_unused]] const auto written = ::write(file, name.data(), 8);
                ::close(file);
            }
        }
        folder = fileURL(QFile::decodeName(path));
        items = FolderListing::readLocal(folder).items;
        defaults = std::make_unique<Defaults>(root_.path() + "/defaults.json");
        app = std::make_unique<AppState>(Clock::system(), *defaults);
        window.resize(900, 1000);
        window.show();
    }

};

std::unique_ptr<Fixture> Fixture::instance;

// What every new listing of the folder costs before a list sees it.
void displayList(benchmark::State& state)
{
    const Fixture& fixture = Fixture::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.rows(true).size());
}

// A page given a listing other than the one it shows, one row selected.
void fullReload(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    const DisplayRows ascending = fixture.rows(true);
    const DisplayRows descending = fixture.rows(false);
    const QSet<QUrl> selected{ascending[500].url};
    const std::array<FileListState, 2> states{fixture.state(ascending, selected),
                                              fixture.state(descending, selected)};
    const std::unique_ptr<FileListController> page = fixture.page(states[1]);
    size_t turn = 0;
    for (auto _ : state)
        page->update(*fixture.app, fixture.tab(), PaneSide::left, FileListLayout::files, states[turn++ % 2]);
}

// The same page with one row selected in place of another.
void selectionChange(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    const DisplayRows rows = fixture.rows(true);
    const std::array<FileListState, 2> states{fixture.state(rows, {rows[10].url}),
                                              fixture.state(rows, {rows[11].url})};
    const std::unique_ptr<FileListController> page = fixture.page(states[1]);
    size_t turn = 0;
    for (auto _ : state)
        page->update(*fixture.app, fixture.tab(), PaneSide::left, FileListLayout::files, states[turn++ % 2]);
}

void paintAfterScroll(benchmark::State& state, bool empty)
{
    Fixture& fixture = Fixture::shared();
    const std::unique_ptr<FileListController> page =
        fixture.page(fixture.state(empty ? DisplayRows() : fixture.rows(true), {}));
    QScrollBar& scroll = *page->table()->verticalScrollBar();
    for (auto _ : state) {
        scroll.setValue(scroll.value() + scroll.pageStep() > scroll.maximum() ? 0 : scroll.value() + scroll.pageStep());
        benchmark::DoNotOptimize(page->table()->viewport()->grab().cacheKey());
    }
}

void paintTable(benchmark::State& state) { paintAfterScroll(state, false); }
void paintEmptyTable(benchmark::State& state) { paintAfterScroll(state, true); }

BENCHMARK(displayList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fullReload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(selectionChange)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(paintTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(paintEmptyTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table, then the ratios the list is held to.
class RatioReporter : public TimesReporter {
public:

    void printRatios() const
    {
        // Reported in the units of their rows: ms, ms, µs, ms, ms.
        const double list = time("displayList");
        const double reload = time("fullReload");
        const double select = time("selectionChange") / 1000;
        const double paint = time("paintTable");
        const double emptyPaint = time("paintEmptyTable");
        if (list > 0 && reload > 0)
            std::printf("full reload beside building the display list: %.3fx (goal 0.5x at most)\n", reload / list);
        if (reload > 0 && select > 0)
            std::printf("one-row selection change beside the full reload: %.4fx (goal 0.01x at most)\n",
                        select / reload);
        if (paint > 0 && emptyPaint > 0)
            std::printf("painting after a page scroll: %.2f ms (goal 8 ms at most), %.2fx an empty table\n", paint,
                        paint / emptyPaint);
    }
};

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks<Fixture, RatioReporter>(argc, argv); }
