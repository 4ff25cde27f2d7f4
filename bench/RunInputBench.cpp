// A plan run's re-check of a tag step's input over 20,000 items, 1,000 of
// them symbolic links: whether each is still there and whether it is a
// link to drop, beside an lstat of the same items. The re-check is one look
// at each entry, so it should cost no more than 1.3 times the lstat.
#include "TimesReporter.h"

#include "agent/run/AgentRun.h"
#include "agent/run/RunChecks.h"
#include "LinkedPicturesFolder.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

using bench::LinkedPicturesFolder;
using bench::lstatOfTheItems;
constexpr int kItems = LinkedPicturesFolder::kItems;
constexpr int kLinkEvery = LinkedPicturesFolder::kLinkEvery;

void stepInputOfATagStep(benchmark::State& state)
{
    const LinkedPicturesFolder& folder = LinkedPicturesFolder::shared();
    for (auto _ : state) {
        const QList<QUrl> input = Agent::stepInput(folder.items(), Agent::Tool::tag);
        if (input.size() != kItems - kItems / kLinkEvery)
            state.SkipWithError("the input was re-checked wrongly");
        benchmark::DoNotOptimize(input);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// The whole loop around one tag step whose branch does nothing: the input
// resolved and re-checked, the (empty) locked check, the finish.
void runOfATagStep(benchmark::State& state)
{
    const LinkedPicturesFolder& folder = LinkedPicturesFolder::shared();
    Agent::Step step(Agent::Tool::tag);
    step.source = Agent::Source::selection;
    step.tag = u"Red"_s;
    Agent::Preview preview(step);
    preview.targets = folder.items();
    for (auto _ : state) {
        Agent::AgentRun run({preview}, nullptr, Agent::Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr);
        const Agent::Report report = QCoro::waitFor(run.run());
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(lstatOfTheItems)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(stepInputOfATagStep)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(runOfATagStep)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    LinkedPicturesFolder::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("lstatOfTheItems/repeats:7");
    if (baseline > 0) {
        std::printf("beside lstat of the 20,000 items (%.2f ms, median):\n", baseline);
        for (const char* name : {"stepInputOfATagStep", "runOfATagStep"}) {
            const double measured = reporter.time(std::string(name) + "/repeats:7");
            std::printf("  %-22s %7.2f ms  %5.2fx\n", name, measured, measured / baseline);
        }
    }
    benchmark::Shutdown();
    return 0;
}
