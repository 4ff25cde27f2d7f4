// The convert view opened on 5,000 pictures, its file list unfolded and
// scrolled through from top to bottom, each step painted, beside a plain
// QListView over a QStringListModel of the same names scrolled the same
// way, in the same run. Goal: at most 2 times the plain list.
//   build/relwithdebinfo/bench/convert_view_bench
#include "media/convert/ConvertSheetModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "ui/kit/Disclosure.h"
#include "ui/media/convert/ConvertContentColumn.h"
#include "ui/media/convert/ConvertFileList.h"
#include "ui/media/convert/ConvertSheetView.h"

#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// The fixture makes this many files once, and both benchmarks read its lists: the convert view
// gets the URLs and the plain list the bare names. The convert view's row count is checked against
// this number before scrolling, and scrollThrough drives both lists, so the two times differ by
// the views and not by the way they are scrolled.
constexpr int kPictures = 5'000;

// Steps of one list height from the top to the end, each painted at once.
void scrollThrough(QListView& view)
{
    QScrollBar& bar = *view.verticalScrollBar();
    // The step is kept at 1 or more, since a page step of 0 would never leave the top. The maximum
    // is read again on each pass, so a range that grows while the list is painted is still
    // followed.
    for (int at = 0; at <= bar.maximum(); at += std::max(1, bar.pageStep())) {
        bar.setValue(at);
        // repaint() paints before it returns. With update(), or setValue() alone, Qt could merge
        // many steps into one later paint.
        view.viewport()->repaint();
    }
}

class Fixture {
public:
    // Both benchmarks dereference this unchecked, so it must be filled before they run.
    static std::unique_ptr<Fixture> instance;

    QTemporaryDir folder;
    QList<QUrl> files;
    QStringList names;
    // Declared after the folder because its initializer needs the folder's path, and members are
    // built in order of declaration.
    Defaults defaults{folder.filePath(u"defaults.json"_s)};

    Fixture()
    {
        for (int index = 0; index < kPictures; ++index) {
            const QString name = u"IMG_%1.png"_s.arg(index);
            QFile file(folder.filePath(name));
            file.open(QIODevice::WriteOnly);
            // Three bytes of text, so there is no real picture to decode.
            file.write("png");
            files.append(fileURL(file.fileName()));
            names.append(name);
        }
    }
};

std::unique_ptr<Fixture> Fixture::instance;

// Each iteration builds a new view, so the time covers opening, preparing, sorting, unfolding,
// scrolling and tearing down.
void openAndScrollTheConvertView(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    for (auto _ : state) {
        ConvertSheetView::Setup setup;
        setup.host.activeSelection = [&fixture] { return fixture.files; };
        setup.toolFolders = {};
        setup.defaults = &fixture.defaults;
        ConvertSheetView view(std::move(setup), {});
        view.resize(620, 900);
        view.show();
        // Events are handled for at most 5 ms a call, so the two conditions are tested again soon
        // after the model settles.
        while (!view.model().prepared() || view.model().sorting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        view.column().sourceHeader().disclosure().header().click();
        QCoreApplication::processEvents();
        ConvertFileList* list = view.column().sourceHeader().fileList();
        // A missing or shorter list would be scrolled faster and make the ratio look better than
        // it is.
        if (!list || list->view().model()->rowCount() != kPictures) {
            state.SkipWithError("the list does not hold every picture");
            return;
        }
        scrollThrough(list->view());
    }
}
BENCHMARK(openAndScrollTheConvertView)->Unit(benchmark::kMillisecond)->UseRealTime();

void openAndScrollAPlainList(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    for (auto _ : state) {
        // Declared before the view, so it outlives the view that points to it.
        QStringListModel names(fixture.names);
        QListView view;
        view.setModel(&names);
        // Lets the list take one row's size for all rows instead of measuring each of the 5,000,
        // which keeps the baseline lean.
        view.setUniformItemSizes(true);
        // The convert list's box: 140 high, 6 inside.
        view.resize(608, 128);
        view.show();
        QCoreApplication::processEvents();
        scrollThrough(view);
    }
}
BENCHMARK(openAndScrollAPlainList)->Unit(benchmark::kMillisecond)->UseRealTime();

class Reporter : public TimesReporter {
public:
    void printRatios() const
    {
        // Times are looked up by function name, so renaming a benchmark means changing its string
        // here.
        const double convert = time("openAndScrollTheConvertView");
        const double plain = time("openAndScrollAPlainList");
        if (convert > 0 && plain > 0)
            std::printf("the convert view beside a plain list of the same names: %.2fx (goal 2x at most)\n",
                        convert / plain);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks<Fixture, Reporter>(argc, argv);
}
