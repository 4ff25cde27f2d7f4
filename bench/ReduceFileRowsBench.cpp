// The Reduce File Size sheet's file column over 2,000 pictures receiving
// 2,000 progress reports, each one repaint of the row it names, beside a
// plain QListView over a QStringListModel of the same names receiving the
// same dataChanged signals, in the same run. Both lists are shown 560 × 400
// offscreen and the reports go to the rows on screen, as the two files a run
// reduces at once are. The goal is at most 1.5× the plain list: a report
// repaints only its row, and one delegate paints it.
#include "TimesReporter.h"

#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "media/compress/CompressSheetModel.h"
#include "platform/store/Defaults.h"
#include "ui/compress/CompressFileRows.h"

#include <QApplication>
#include <QStringListModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 2000;
constexpr int kReports = 2000;
// The rows a 400-point list shows.
constexpr int kShown = 16;

QList<QUrl> names()
{
    QList<QUrl> files;
    for (int index = 0; index < kRows; ++index)
        files.append(QUrl::fromLocalFile(u"/nonexistent/bench/photo %1.jpg"_s.arg(index)));
    return files;
}

void report(QAbstractItemModel& model, QListView& view, benchmark::State& state)
{
    view.resize(560, 400);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        for (int index = 0; index < kReports; ++index) {
            const QModelIndex row = model.index(index % kShown, 0);
            Q_EMIT model.dataChanged(row, row);
            QApplication::processEvents();
        }
    }
}

void plainList(benchmark::State& state)
{
    QStringList titles;
    for (const QUrl& file : names())
        titles.append(file.fileName());
    QStringListModel model(titles);
    QListView view;
    view.setModel(&model);
    report(model, view, state);
}

void fileColumn(benchmark::State& state)
{
    QTemporaryDir store;
    Defaults defaults(store.filePath(u"defaults.json"_s));
    const QList<QUrl> files = names();
    CompressSheet::Services services;
    services.defaults = &defaults;
    CompressSheetModel sheet({nullptr, [files] { return files; }, []() -> TabModel* { return nullptr; }, []() -> TabModel* { return nullptr; }},
                             services);
    sheet.loadSources();
    CompressFileRows view(sheet);
    view.follow();
    report(view.rows(), view, state);
}

BENCHMARK(plainList)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fileColumn)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("plainList/repeats:5");
    const double measured = reporter.time("fileColumn/repeats:5");
    if (baseline > 0)
        std::printf("%d progress reports to a column of %d files beside a plain list: %.1f ms / %.1f ms = %.2fx "
                    "(median)\n",
                    kReports, kRows, measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
