// An organize step by extension over a folder of 20,000 files in 40
// extensions, into a destination that already holds the folders of half of
// them, beside the agent's listing of the source and destination folders:
// naming, filing and placing every file should cost no more than 1.5 times
// those listings.
#include "agent/planner/AgentContext.h"
#include "agent/preview/OrganizePreview.h"
#include "agent/services/AgentFolderItems.h"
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

constexpr int kFiles = 20'000;
constexpr int kGroups = 40;

// The source and destination folders on disk, built once and shared by both benchmarks, so that
// they work on the same entries. The files are empty, since only their names and places matter
// here.
class Folders {
public:
    static const Folders& shared()
    {
        static const Folders folders;
        return folders;
    }

    QUrl source() const { return fileURL(dir_.path() + u"/source"_s); }
    QUrl destination() const { return fileURL(dir_.path() + u"/destination"_s); }

private:
    Folders()
    {
        const QByteArray root = nativePath(dir_.path());
        ::mkdir((root + "/source").constData(), 0755);
        ::mkdir((root + "/destination").constData(), 0755);
        // Only even groups get a folder, E0, E2 up to E38, which leaves 20 of the 40 without one.
        for (int group = 0; group < kGroups; group += 2)
            ::mkdir((root + "/destination/E" + QByteArray::number(group)).constData(), 0755);
        for (int file = 0; file < kFiles; ++file) {
            // The remainder spreads the files evenly, 500 to each extension; file 41, for example,
            // becomes file_41.e1.
            const QByteArray name =
                root + "/source/file_" + QByteArray::number(file) + ".e" + QByteArray::number(file % kGroups);
            ::close(::open(name.constData(), O_CREAT | O_WRONLY, 0644));
        }
    }

    QTemporaryDir dir_;
};

void BM_ListingOfSourceAndDestination(benchmark::State& state)
{
    const Folders& folders = Folders::shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Agent::folderItems(folders.source(), false));
        benchmark::DoNotOptimize(Agent::folderItems(folders.destination(), false));
    }
    // Counts the source files alone, as the organize benchmark does, so the two item rates can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_OrganizeByExtension(benchmark::State& state)
{
    const Folders& folders = Folders::shared();
    // Listed once outside the loop, so the timed part holds no listing of the benchmark's own.
    // Each round's targets start as a cheap shared copy, and changing them leaves this list whole.
    const QList<QUrl> files = Agent::folderItems(folders.source(), false);
    Agent::Context context(fileURL(QDir::homePath()));
    context.current = folders.destination();
    Agent::Step step(Agent::Tool::organize);
    step.source = Agent::Source::selection;
    const Agent::PictureMatcher matcher;
    const Agent::ProgressReporter progress;
    for (auto _ : state) {
        // A new run and preview each round, so no simulated state from one round reaches the next.
        Agent::PreviewRun run;
        run.simulation.here = context.current;
        Agent::Preview preview(step);
        preview.targets = files;
        Agent::ToolStage stage{step, preview, run, context, matcher, progress};
        // Blocks until the coroutine ends, so the stage and the locals it was built from outlive
        // it.
        QCoro::waitFor(Agent::previewOrganize(stage));
        // Guards the timing: a preview that dropped files or groups would do less work and look
        // faster than it is.
        if (preview.groups.size() != kGroups || preview.targets.size() != kFiles)
            state.SkipWithError("the files were not all sorted");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// Wall time, so that waiting on the disk and work on other threads count as well.
BENCHMARK(BM_ListingOfSourceAndDestination)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrganizeByExtension)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Folders::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
