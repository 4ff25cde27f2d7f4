// A plan run's copy_link step over 10,000 files whose preview lines still
// fit, beside making the 10,000 path keys of the targets. The step re-checks
// its input, tests the fit and writes the clipboard and the report; it should
// cost no more than twice the keys.
#include "TimesReporter.h"

#include "agent/run/AgentRun.h"
#include "agent/run/LinkFit.h"
#include "agent/run/RunComparisons.h"
#include "platform/files/NativePath.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 10'000;

// One folder of 10,000 pictures, each with the Drive line its preview chose.
class Folder {
public:
    static const Folder& shared()
    {
        static const Folder folder;
        return folder;
    }

    const QList<QUrl>& files() const { return files_; }
    const QList<Agent::LinkLine>& lines() const { return lines_; }

private:
    Folder()
    {
        const QByteArray folder = nativePath(dir_.path());
        for (int file = 0; file < kFiles; ++file) {
            const QByteArray path = folder + "/IMG_" + QByteArray::number(file) + ".jpg";
            const int descriptor = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
            if (descriptor < 0)
                std::abort();
            ::close(descriptor);
            const QUrl url = fileURL(pathText(path));
            files_.append(url);
            lines_.append({{url}, u"https://drive.google.com/open?id=item-%1"_s.arg(file), Agent::LinkSource::drive,
                           {}, {}});
        }
    }

    QTemporaryDir dir_;
    QList<QUrl> files_;
    QList<Agent::LinkLine> lines_;
};

void pathKeysOfTheTargets(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    for (auto _ : state) {
        const QStringList keys = Agent::pathKeys(folder.files());
        benchmark::DoNotOptimize(keys);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void fitTest(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    for (auto _ : state) {
        if (!Agent::linesStillFit(folder.lines(), folder.files()))
            state.SkipWithError("the lines should fit");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// The whole run of one copy_link step: its input re-checked on disk, the
// fit test, the clipboard and the report.
void copyLinkStep(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    Agent::Step step(Agent::Tool::copyLink);
    step.source = Agent::Source::selection;
    Agent::Preview preview(step);
    preview.targets = folder.files();
    preview.links = folder.lines();
    Agent::Tools tools{QUrl()};
    for (auto _ : state) {
        Agent::AgentRun run({preview}, nullptr, tools, {u"en"_s, u"en"_s}, {}, nullptr);
        const Agent::Report report = QCoro::waitFor(run.run());
        if (report.lines.size() != 12)
            state.SkipWithError("the step did not copy");
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(pathKeysOfTheTargets)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fitTest)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(copyLinkStep)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv); // the clipboard
    Folder::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("pathKeysOfTheTargets/repeats:7");
    if (baseline > 0) {
        std::printf("beside the 10,000 path keys of the targets (%.2f ms, median):\n", baseline);
        for (const char* name : {"fitTest", "copyLinkStep"}) {
            const double measured = reporter.time(std::string(name) + "/repeats:7");
            std::printf("  %-14s %7.2f ms  %5.2fx\n", name, measured, measured / baseline);
        }
    }
    benchmark::Shutdown();
    return 0;
}
