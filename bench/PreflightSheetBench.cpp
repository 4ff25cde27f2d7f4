// A check of 20 two-second clips through the preflight sheet (a tool tab's
// page, shown offscreen, its progress drawn as it comes) beside the
// assistant's `checker` called on the same clips one after another, in
// the same run. Both check against "TV HD 25 Master" (the sheet's choice
// for videos), safe-zone scan included, and without a logo guide. What the
// sheet adds (its first questions off the window, a work-pool hop per
// file, the queued progress and the redrawing) should keep it within 1.1
// times the checker. The work runs on the pool's threads, so the process's
// processor time is compared too; --benchmark_enable_random_interleaving=
// true mixes the two's runs.
#include "MadeOnce.h"
#include "OwnHome.h"
#include "ShotClips.h"
#include "TimesReporter.h"

#include "agent/planner/AgentTools.h"
#include "checks/preflight/PreflightSheetState.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/preflight/PreflightSheet.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kClips = 20;
const QString kProfile = u"TV HD 25 Master"_s;

const QList<QUrl>& clips()
{
    static const QList<QUrl> made = [] {
        QList<QUrl> files;
        for (int index = 0; index < kClips; ++index) {
            const QByteArray path = bench::madeOnce(u"clip %1.mp4"_s.arg(index), [index](const QString& target) {
                bench::makeWithFfmpeg(
                    bench::ffmpegProgram(),
                    {u"-f"_s, u"lavfi"_s, u"-i"_s,
                     u"testsrc2=size=640x360:rate=25:duration=2"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                     u"sine=frequency=%1:duration=2"_s.arg(300 + 20 * index), u"-c:v"_s, u"libx264"_s,
                     u"-preset"_s, u"veryfast"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s, u"-shortest"_s,
                     target});
            });
            files.append(fileURL(path));
        }
        return files;
    }();
    return made;
}

void checker(benchmark::State& state)
{
    const Agent::Tools tools = Agent::Tools::make(QUrl(), u"qwen2.5vl:7b"_s);
    Agent::Step step(Agent::Tool::preflight);
    step.against = kProfile;
    for (auto _ : state) {
        qsizetype items = 0;
        for (const QUrl& file : clips()) {
            const std::optional<Preflight::Report> report = QCoro::waitFor(tools.checker(file, step));
            if (!report || !report->safeZone)
                state.SkipWithError("the check gave no safe-zone snapshot");
            items += report ? report->items.size() : 0;
        }
        benchmark::DoNotOptimize(items);
    }
}

void sheet(benchmark::State& state)
{
    QTemporaryDir folder;
    Defaults defaults(folder.filePath(u"defaults.json"_s));
    AppState app(Clock::system(), defaults);
    for (auto _ : state) {
        app.toolTabs().openToolTab(ToolTab::Kind::preflight, clips(), PaneSide::left);
        TabModel& tab = *app.pane(PaneSide::left).activeTab();
        PreflightSheet view(app, tab.toolTab().get());
        view.resize(1280, 780);
        view.show();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (view.state().prepared() && !view.state().busy())
                loop.quit();
        });
        poll.start(5);
        loop.exec();
        if (view.state().reports().size() != kClips || view.state().currentProfile().name != kProfile)
            state.SkipWithError("the sheet did not check every clip against the profile");
        benchmark::DoNotOptimize(view.state().reports().size());
    }
}

BENCHMARK(checker)->Iterations(1)->Apply(fiveRuns)->MeasureProcessCPUTime();
BENCHMARK(sheet)->Iterations(1)->Apply(fiveRuns)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    // The settings, the profiles folder and the brand store of a home of
    // the benchmark's own.
    const OwnHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The clips made, the recogniser and the decoders loaded before either
    // is timed.
    Agent::Step step(Agent::Tool::preflight);
    step.against = kProfile;
    QCoro::waitFor(Agent::Tools::make(QUrl(), u"qwen2.5vl:7b"_s).checker(clips().first(), step));
    RealAndProcessorTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    times.printBeside("sheet beside the checker", "sheet/iterations:1/repeats:5", "checker/iterations:1/repeats:5", 1.1);
    return 0;
}
