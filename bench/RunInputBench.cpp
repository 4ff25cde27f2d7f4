// A plan run's re-check of a tag step's input over 20,000 items, 1,000 of
// them symbolic links: whether each is still there and whether it is a
// link to drop, beside an lstat of the same items. The re-check is one look
// at each entry, so it should cost no more than 1.3 times the lstat.
#include "TimesReporter.h"

#include "agent/run/AgentRun.h"
#include "agent/run/RunChecks.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>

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

void lstatOfTheItems(benchmark::State& state)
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

void stepInputOfATagStep(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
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
    const Folder& folder = Folder::shared();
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
    Folder::shared(); // before any timing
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
