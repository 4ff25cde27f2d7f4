// A tag step's preview over 20,000 selected items, 1,000 of them symbolic
// links, with the closing stage's drop of the links, beside an lstat of
// the same items: the branch reads nothing, so the step should cost no more
// than 1.3 times the one look at each entry the link drop needs.
#include "agent/planner/AgentContext.h"
#include "agent/preview/LinkDrop.h"
#include "agent/preview/TagPreview.h"
#include "LinkedPicturesFolder.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

using bench::LinkedPicturesFolder;
using bench::lstatOfTheItems;
constexpr int kItems = LinkedPicturesFolder::kItems;
constexpr int kLinkEvery = LinkedPicturesFolder::kLinkEvery;

void BM_TagPreviewWithItsLinkDrop(benchmark::State& state)
{
    const LinkedPicturesFolder& folder = LinkedPicturesFolder::shared();
    Agent::Context context(fileURL(QDir::homePath()));
    Agent::Step step(Agent::Tool::tag);
    step.source = Agent::Source::selection;
    step.tag = u"Красный"_s;
    const Agent::PictureMatcher matcher;
    const Agent::ProgressReporter progress;
    for (auto _ : state) {
        Agent::PreviewRun run;
        Agent::Preview preview(step);
        preview.targets = folder.items();
        Agent::ToolStage stage{step, preview, run, context, matcher, progress};
        const Agent::HandedOn handed = QCoro::waitFor(Agent::previewTag(stage));
        const QList<QUrl> outputs = Agent::droppingLinks(preview, handed.outputs);
        if (outputs.size() != kItems - kItems / kLinkEvery || preview.step.tag != u"Red")
            state.SkipWithError("the step previewed wrongly");
        benchmark::DoNotOptimize(outputs);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(lstatOfTheItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TagPreviewWithItsLinkDrop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    LinkedPicturesFolder::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
