// The cells of the table file list: painting the 60 rows of four columns a
// pane shows (names with icons, tags, sizes, dates) through the list's
// delegate, beside Qt's own item delegate painting the same texts.
//   build/bench/file_list_cells_bench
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
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/xattr.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;

namespace {

constexpr int kRows = 60;
constexpr int kColumns = 4;

// Sixty files, every third with tags, listed into a tab and shown by a page
// whose table holds them all on screen; and a plain table of their texts.
class Fixture {
public:
    // Both benchmarks dereference this without a check, so it has to be set before either of them
    // runs.
    static std::unique_ptr<Fixture> instance;

private:
    QTemporaryDir root_; // first made, last gone

public:
    // Members are destroyed in reverse order: the page goes before the app state and the defaults,
    // which are both made before it, and the folder on disk goes last.
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<AppState> app;
    QWidget window;
    std::unique_ptr<FileListController> page;
    QStandardItemModel texts{kRows, kColumns};
    // Becomes a child of the window while being a member itself. Declared after the window, it is
    // destroyed first and leaves the window's children; in the other order the window would try to
    // delete it.
    QTableView plain;
    QStyledItemDelegate plainDelegate;

    Fixture()
    {
        const QString folder = root_.path() + "/Shoot";
        QDir().mkpath(folder);
        // Makes 59 files, not 60: the parent link set in the options below accounts for the
        // remaining row.
        for (int index = 0; index < kRows - 1; ++index) {
            const QString name = QString::asprintf("IMG_%04d retouched final.jpg", index);
            QFile file(folder + u'/' + name);
            file.open(QIODevice::WriteOnly);
            // Sizes run from 0 to 5,800 bytes in steps of 100, so that the size column has a
            // different value for each file.
            file.write(QByteArray(100 * index, 'x'));
            file.close();
            if (index % 3 == 0) {
                const QByteArray tags = "Red,Blue,Client";
                ::setxattr(QFile::encodeName(file.fileName()).constData(), "user.xdg.tags", tags.constData(),
                           size_t(tags.size()), 0);
            }
        }
        defaults = std::make_unique<Defaults>(root_.path() + "/defaults.json");
        app = std::make_unique<AppState>(Clock::system(), *defaults);
        // Tall enough for all rows at once: 1900 pixels over 60 rows leave about 31 for each,
        // header included. Cells below the viewport's edge would fall outside the picture and cost
        // less to paint.
        window.resize(900, 1900);
        window.show();

        TabModel& tab = *app->left().activeTab();
        DisplayList::Options options;
        options.sortOrder = {{FileItemKey::name, true}};
        options.parentLink = fileURL(root_.path());
        // Reads the folder directly and builds the state by hand, so the rows do not depend on
        // when the tab's own listing ends.
        const QList<FileItem> items = FolderListing::readLocal(fileURL(folder)).items;
        FileListState state = FileListState::of(tab, *app, FileListLayout::files, 16, true, true);
        state.folder = fileURL(folder);
        state.items = DisplayList(DisplayList::sorted(items, options.sortOrder, options.foldersFirst), options).rows;
        page = std::make_unique<FileListController>(*defaults);
        FileListTableView& table = page->makeTable();
        table.setParent(&window);
        table.setGeometry(window.rect());
        // Setting a parent hides a widget, so the table has to be shown again.
        table.show();
        page->update(*app, tab, PaneSide::left, FileListLayout::files, state);
        // Lets pending layout work run before the row heights and column widths are copied below.
        QCoreApplication::processEvents();

        // The same texts, fonts and widths in a table of Qt's own.
        plain.setParent(&window);
        plain.setModel(&texts);
        plain.setItemDelegate(&plainDelegate);
        plain.setGeometry(window.rect());
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const QModelIndex index = page->index(row, column);
                // The model takes ownership of the item in setItem.
                auto* item = new QStandardItem(page->data(index).toString());
                item->setFont(page->data(index, Qt::FontRole).value<QFont>());
                texts.setItem(row, column, item);
            }
            // Equal row heights, and equal column widths below, give both delegates the same area
            // to fill.
            plain.setRowHeight(row, page->table()->rowHeight(row));
        }
        for (int column = 0; column < kColumns; ++column)
            plain.setColumnWidth(column, page->table()->columnWidth(column));
        plain.show();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> Fixture::instance;

// Paints every cell of the table through its delegate into a picture.
void paintCells(QTableView& table, benchmark::State& state)
{
    // As large as the viewport, because visualRect answers in viewport coordinates.
    QImage picture(table.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QAbstractItemDelegate& delegate = *table.itemDelegate();
    // One option serves all cells, with only its rectangle changing; text, font and icon are left
    // for the delegate to take from the index.
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.widget = &table;
    option.state |= QStyle::State_Enabled;
    for (auto _ : state) {
        // Clearing the picture is timed too, equally for both tables.
        picture.fill(Qt::white);
        QPainter painter(&picture);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const QModelIndex index = table.model()->index(row, column);
                option.rect = table.visualRect(index);
                delegate.paint(&painter, option, index);
            }
        }
        // Ends the painting before the pixels are handed over below.
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void listCells(benchmark::State& state) { paintCells(*Fixture::instance->page->table(), state); }
void plainCells(benchmark::State& state) { paintCells(Fixture::instance->plain, state); }

BENCHMARK(listCells)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(plainCells)->Unit(benchmark::kMicrosecond)->UseRealTime();

class RatioReporter : public TimesReporter {
public:
    void printRatios() const
    {
        // The names have to match the benchmark functions registered above.
        const double list = time("listCells");
        const double plain = time("plainCells");
        // Prints nothing unless both times are above zero, which also keeps the division defined.
        // For example, 900 us beside 300 us prints 3.00x, just within the goal.
        if (list > 0 && plain > 0)
            std::printf("60 rows of four columns through the list's delegate beside Qt's: %.2fx (goal 3x at most)\n",
                        list / plain);
    }
};

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks<Fixture, RatioReporter>(argc, argv); }
