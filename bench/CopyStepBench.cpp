// A plan run's copy step of 2,000 files of 64 KiB into another folder of the
// same volume, beside `cp -a` of the same files in the same run. The goal is
// at most twice the plain copy. The step copies one verified file at a time,
// each on a background task that the run on the main thread awaits, so two
// more lines show where its time goes: the verified copier alone, one file
// after another on one thread, and 2,000 awaited empty background tasks (the
// handing over between the main thread and the pool). The copies are
// removed, and flushed to disk, outside the timing. The data lies under
// $TARNWICK_BENCH_DIR (the system's temporary folder when unset).
#include "TimesReporter.h"

#include "agent/run/AgentRun.h"
#include "core/fileops/FileCopier.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 2'000;
constexpr qint64 kFileSize = 64 * 1024;

class Files {
public:
    static const Files& shared()
    {
        static const Files files;
        return files;
    }

    const QList<QUrl>& items() const { return items_; }
    const QStringList& paths() const { return paths_; }
    QString destination() const { return dir_.path() + u"/Copies"_s; }

    // Removes the copies and lets the disk settle, so every copy starts alike.
    void clear() const
    {
        QDir(destination()).removeRecursively();
        QDir().mkpath(destination());
        const int folder = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
        if (folder >= 0) {
            ::syncfs(folder);
            ::close(folder);
        }
    }

private:
    Files() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-copy-step-XXXXXX"_s)
    {
        QDir().mkpath(dir_.path() + u"/Shoot"_s);
        QByteArray data(kFileSize, '\0');
        for (int index = 0; index < kFiles; ++index) {
            for (qint64 at = 0; at < kFileSize; at += 8)
                data[at] = char(index + at);
            const QString path = dir_.path() + u"/Shoot/IMG_%1.jpg"_s.arg(index, 4, 10, QChar(u'0'));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != kFileSize)
                std::abort();
            paths_.append(path);
            items_.append(fileURL(path));
        }
    }

    QTemporaryDir dir_;
    QStringList paths_;
    QList<QUrl> items_;
};

void cpOfTheFiles(benchmark::State& state)
{
    const Files& files = Files::shared();
    const QStringList arguments = QStringList{u"-a"_s} + files.paths() + QStringList{files.destination()};
    for (auto _ : state) {
        state.PauseTiming();
        files.clear();
        state.ResumeTiming();
        if (QProcess::execute(u"cp"_s, arguments) != 0)
            state.SkipWithError("cp failed");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void copyStepOfTheFiles(benchmark::State& state)
{
    const Files& files = Files::shared();
    Agent::Step step(Agent::Tool::copy);
    step.source = Agent::Source::selection;
    Agent::Preview preview(step);
    preview.targets = files.items();
    preview.destination = fileURL(files.destination());
    for (auto _ : state) {
        state.PauseTiming();
        files.clear();
        state.ResumeTiming();
        Agent::AgentRun run({preview}, nullptr, Agent::Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr);
        const Agent::Report report = QCoro::waitFor(run.run());
        if (report.journal.size() != kFiles)
            state.SkipWithError("the copy step did not copy every file");
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void copierOnOneThread(benchmark::State& state)
{
    const Files& files = Files::shared();
    for (auto _ : state) {
        state.PauseTiming();
        files.clear();
        state.ResumeTiming();
        for (const QUrl& item : files.items())
            FileCopier::copy(item, fileURL(files.destination() + u'/' + item.fileName()), true, [](qint64) {},
                             [] { return false; });
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

QCoro::Task<> awaitEmptyTasks()
{
    for (int index = 0; index < kFiles; ++index) {
        auto task = QtConcurrent::run(&workPool(), [index] { return index; });
        co_await task;
    }
}

void emptyBackgroundTasks(benchmark::State& state)
{
    for (auto _ : state)
        QCoro::waitFor(awaitEmptyTasks());
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(cpOfTheFiles)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(copyStepOfTheFiles)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(copierOnOneThread)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(emptyBackgroundTasks)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Files::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("cpOfTheFiles/repeats:7");
    if (baseline > 0) {
        std::printf("beside cp -a of the 2,000 files (%.1f ms, median):\n", baseline);
        for (const char* name : {"copyStepOfTheFiles", "copierOnOneThread", "emptyBackgroundTasks"}) {
            const double measured = reporter.time(std::string(name) + "/repeats:7");
            std::printf("  %-22s %8.1f ms  %5.2fx\n", name, measured, measured / baseline);
        }
    }
    benchmark::Shutdown();
    return 0;
}
