// The preview of a two-step plan (select the JPEG files under a size bound
// in a folder of 20,000 files, then tag what that hands on) beside the
// match of the same files alone: what the preview adds to the match (its
// closing checks of both steps, the link and cloud-only looks at every
// target, the hops to the thread pool and back) should cost no more than
// 30 % more than the match.
#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/preview/PlanPreview.h"
#include "agent/services/MatchingFiles.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 20'000;

// One folder of 20,000 files: a fifth of them JPEG pictures, of sizes from
// 0 to 600 bytes.
class Folder {
public:
    static const Folder& shared()
    {
        static const Folder folder;
        return folder;
    }

    QUrl url() const { return fileURL(dir_.path()); }

private:
    Folder()
    {
        constexpr const char* kExtensions[] = {".jpg", ".png", ".txt", ".pdf", ".mov"};
        const QByteArray path = nativePath(dir_.path());
        for (int file = 0; file < kFiles; ++file) {
            const QByteArray name = path + "/IMG_" + QByteArray::number(file) + kExtensions[file % 5];
            const int descriptor = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
            const QByteArray content(file % 7 * 100, 'x');
            if (::write(descriptor, content.constData(), size_t(content.size())) < 0)
                std::abort();
            ::close(descriptor);
        }
    }

    QTemporaryDir dir_;
};

Agent::Match jpegsUnderABound()
{
    Agent::Match match;
    match.names = {u"*.jpg"_s};
    match.sizeMax = 400;
    return match;
}

void BM_MatchOfTheFolder(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    const Agent::Match match = jpegsUnderABound();
    const Agent::Simulation simulation;
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        std::optional<QString> problem;
        benchmark::DoNotOptimize(Agent::matchingFilesIn(folder.url(), match, simulation, now, problem));
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_PreviewOfSelectThenTag(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    Agent::Context context(fileURL(QDir::homePath()));
    context.current = folder.url();
    context.now = QDateTime::currentDateTime();
    Agent::Step select(Agent::Tool::select);
    select.source = Agent::Source::match;
    select.match = jpegsUnderABound();
    Agent::Step tag(Agent::Tool::tag);
    tag.source = Agent::Source::previous;
    const QList<Agent::Step> steps{select, tag};
    for (auto _ : state) {
        const QList<Agent::Preview> previews = QCoro::waitFor(Agent::previewPlan(steps, context));
        if (previews.size() != 2 || previews[1].targets.isEmpty())
            state.SkipWithError("the plan previewed wrongly");
        benchmark::DoNotOptimize(previews);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// The CPU column counts every thread: the preview does its work on the pool
// and its own thread mostly waits.
BENCHMARK(BM_MatchOfTheFolder)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_PreviewOfSelectThenTag)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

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
