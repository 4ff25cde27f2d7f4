// The batch rename's preview over 5,000 files of one folder: reading its
// rows, its change count and its summary 100 times after a new rule, beside
// one plan of the same files by the engine, in the same run.
//   build/bench/batch_rename_preview_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "files/rename/RenamePlan.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/rename/BatchRenameSheetModel.h"

#include "TimesReporter.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;

namespace {

// The fixture fills a folder with empty files, lists it through the left pane's tab and keeps the
// items. One benchmark hands those items straight to planRenames; the other goes through
// BatchRenameSheetModel on the same AppState. Each iteration sets a prefix not used before in that
// run, so a plan kept from the previous iteration cannot answer for it. At the end main divides
// the two times.
constexpr int kFiles = 5000;

class Fixture {
public:
    static Fixture& shared()
    {
        // The first call must come after the application object exists, because the constructor
        // turns the event loop.
        static Fixture fixture;
        return fixture;
    }

    Fixture() : defaults(settings.filePath(QStringLiteral("defaults.json"))), app(Clock::system(), defaults)
    {
        for (int index = 0; index < kFiles; ++index) {
            // Padded to six digits, so index 42 becomes IMG_000042.jpg and the names all have one
            // length.
            const QString name = QStringLiteral("IMG_%1.jpg").arg(index, 6, 10, QLatin1Char('0'));
            const int file = ::open(nativePath(folder.filePath(name)).constData(), O_CREAT | O_WRONLY, 0644);
            ::close(file);
        }
        TabModel& tab = *app.pane(PaneSide::left).activeTab();
        tab.navigate(QUrl::fromLocalFile(folder.path()));
        // The listing arrives through the event loop, so it is turned here, at most 50 ms at a
        // time, until the tab is idle and holds all the files.
        while (tab.isLoading() || tab.fileItemCount() < kFiles)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        items = tab.fileItems();
    }

    // The order matters: members are built as declared, and defaults needs settings while app
    // needs defaults. The settings have a folder of their own so that defaults.json is not listed
    // among the pictures.
    QTemporaryDir folder;
    QTemporaryDir settings;
    Defaults defaults;
    AppState app;
    QList<FileItem> items;
};

RenameRule prefixed(qint64 round)
{
    RenameRule rule;
    // Round 3 gives the prefix "3 ", so IMG_000042.jpg would become "3 IMG_000042.jpg".
    rule.prefix = QStringLiteral("%1 ").arg(round);
    return rule;
}

void BM_PlanOnce(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    qint64 round = 0;
    for (auto _ : state) {
        const QList<PlannedRename> plan = planRenames(fixture.items, prefixed(++round));
        benchmark::DoNotOptimize(plan.size());
    }
}

void BM_PreviewReads(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    BatchRenameSheetModel model(fixture.app, nullptr, fixture.defaults);
    model.prepare();
    if (model.targets().size() != kFiles)
        state.SkipWithError("the folder was not listed");
    qint64 round = 0;
    for (auto _ : state) {
        // One new rule is followed by 400 reads, four in each of 100 turns. A model that planned
        // afresh for each read would cost about 400 plans, far over the goal.
        model.setRule(prefixed(++round));
        qsizetype total = 0;
        for (int read = 0; read < 100; ++read) {
            total += model.previewRows().size();
            total += model.changeCount();
            total += model.summaryText().size();
            total += model.renameTitle().size();
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_PlanOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewReads)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Set before the application starts, so that code which finds its folders through these
    // variables lands in the temporary home and not in the user's.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(home.path()));
    QApplication application(argc, argv);
    Fixture::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A time of zero leaves no ratio to print. With 10 ms for the plan and 11 ms for the reads the
    // line shows 1.10, within the goal.
    const double baseline = reporter.time("BM_PlanOnce");
    if (baseline > 0)
        std::printf("100 preview reads / one plan: %.2f (goal: at most 1.2)\n",
                    reporter.time("BM_PreviewReads") / baseline);
    benchmark::Shutdown();
    return 0;
}
