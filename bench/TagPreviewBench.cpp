// A tag step's preview over 20,000 selected items, 1,000 of them symbolic
// links, with the closing stage's drop of the links, beside an lstat of
// the same items: the branch reads nothing, so the step should cost no more
// than 1.3 times the one look at each entry the link drop needs.
#include "agent/planner/AgentContext.h"
#include "agent/preview/LinkDrop.h"
#include "agent/preview/TagPreview.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 20'000;
constexpr int kLinkEvery = 20; // 1,000 links

// One folder of 20,000 entries: pictures, and every twentieth a link to
// the picture before it.
class Folder {
public:
    static const Folder& shared()
    {
        static const Folder folder;
        return folder;
    }

    const QList<QUrl>& items() const { return items_; }
    const QList<QByteArray>& paths() const { return paths_; }

private:
    Folder()
    {
        const QByteArray folder = nativePath(dir_.path());
        for (int item = 0; item < kItems; ++item) {
            const QByteArray path = folder + "/IMG_" + QByteArray::number(item) + ".jpg";
            if (item % kLinkEvery == kLinkEvery - 1) {
                if (::symlink(paths_.last().constData(), path.constData()) != 0)
                    std::abort();
            } else {
                const int descriptor = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
                if (descriptor < 0)
                    std::abort();
                ::close(descriptor);
            }
            paths_.append(path);
            items_.append(fileURL(pathText(path)));
        }
    }

    QTemporaryDir dir_;
    QList<QByteArray> paths_;
    QList<QUrl> items_;
};

void BM_LstatOfTheItems(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    for (auto _ : state) {
        int links = 0;
        for (const QByteArray& path : folder.paths()) {
            struct stat status;
            if (::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode))
                ++links;
        }
        if (links != kItems / kLinkEvery)
            state.SkipWithError("the folder is not as made");
        benchmark::DoNotOptimize(links);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_TagPreviewWithItsLinkDrop(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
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

BENCHMARK(BM_LstatOfTheItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TagPreviewWithItsLinkDrop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Folder::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
