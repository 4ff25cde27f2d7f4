// A plan run's tag step over 20,000 files beside setxattr(2) of the same
// attribute on the same files, in the same run. The step looks at each
// file, reads its tags, writes them and reads them back to confirm, so it
// should cost no more than 3 times the bare writes.
#include "agent/run/AgentRun.h"
#include "platform/files/NativePath.h"
#include "TimesReporter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 20'000;
constexpr const char* kAttribute = "user.xdg.tags";

// Makes 20,000 small files in a temporary folder on the first call of shared() and holds each one
// twice at the same index: as a native path for the system calls and as a URL for the step. Both
// benchmarks work on this one set, so each has to clear the tags the other left.
class Files {
public:
    static Files& shared()
    {
        static Files files;
        return files;
    }

    // Every file without tags, as before a step.
    void untag() const
    {
        // The results are ignored because removing an attribute a file lacks fails, and that file
        // is already in the wanted state.
        for (const QByteArray& path : paths_)
            ::removexattr(path.constData(), kAttribute);
    }
    bool allTagged() const
    {
        // getxattr returns the length of the value, 3 for "Red". A missing attribute gives -1, and
        // so does a value longer than these 8 bytes, so both count as not tagged. Just the length
        // is compared, not the letters.
        char value[8];
        for (const QByteArray& path : paths_)
            if (::getxattr(path.constData(), kAttribute, value, sizeof value) != 3)
                return false;
        return true;
    }

    const QList<QByteArray>& paths() const { return paths_; }
    const QList<QUrl>& urls() const { return urls_; }

private:
    Files()
    {
        const QByteArray root = nativePath(dir_.path());
        for (int file = 0; file < kFiles; ++file) {
            paths_.append(root + "/IMG_" + QByteArray::number(file) + ".jpg");
            const int descriptor = ::open(paths_.last().constData(), O_CREAT | O_WRONLY, 0644);
            if (descriptor < 0 || ::write(descriptor, "jpeg", 4) != 4)
                std::abort();
            ::close(descriptor);
            urls_.append(fileURL(pathText(paths_.last())));
        }
        // One trial write shows before any timing whether the file system takes user attributes.
        // It leaves the first file tagged until the first untag().
        if (::setxattr(paths_.first().constData(), kAttribute, "Red", 3, 0) != 0) {
            std::fprintf(stderr, "%s keeps no user attributes\n", root.constData());
            std::exit(1);
        }
    }

    // Deletes the folder with its files when the shared object is destroyed at exit.
    QTemporaryDir dir_;
    QList<QByteArray> paths_;
    QList<QUrl> urls_;
};

void BM_Setxattr(benchmark::State& state)
{
    const Files& files = Files::shared();
    for (auto _ : state) {
        // Untagging stays off the clock, and without it every iteration after the first would
        // replace a value instead of adding one, which is other work for the file system.
        state.PauseTiming();
        files.untag();
        state.ResumeTiming();
        for (const QByteArray& path : files.paths())
            if (::setxattr(path.constData(), kAttribute, "Red", 3, 0) != 0)
                state.SkipWithError("a setxattr failed");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_TagStep(benchmark::State& state)
{
    const Files& files = Files::shared();
    // The targets are filled in by hand, so the time holds no planning or previewing, just the
    // run.
    Agent::Preview preview{Agent::Step(Agent::Tool::tag)};
    preview.step.tag = u"Red"_s;
    preview.targets = files.urls();
    for (auto _ : state) {
        state.PauseTiming();
        files.untag();
        state.ResumeTiming();
        // The run is built and destroyed within the timed part, so both count towards the step.
        Agent::AgentRun run({preview}, nullptr, Agent::Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr);
        const Agent::Report report = QCoro::waitFor(run.run());
        if (report.journal.size() != kFiles)
            state.SkipWithError("some files were not tagged");
    }
    // The journal is the step's own account; this reads the attributes back from the files. It
    // comes after the loop, so it is not timed and sees the last iteration's tags.
    if (!files.allTagged())
        state.SkipWithError("the files are not tagged");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_Setxattr)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TagStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Files::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must follow the registrations above: with another count than Repetitions(5) the
    // lookup gives 0 and nothing is printed, as when a filter leaves the baseline out. Medians of
    // 300 ms and 120 ms would print 2.50.
    if (const double writes = reporter.time("BM_Setxattr/repeats:5"); writes > 0)
        std::printf("tag step / setxattr(2): %.2f (goal: at most 3)\n", reporter.time("BM_TagStep/repeats:5") / writes);
    benchmark::Shutdown();
    return 0;
}
