// A name-mask search of the file search runner over a 100,000-file tree
// beside `find -name` over the same tree, started and ended the same way (a
// child through the process runner, the runner's whole search until it
// reports its end). Four files of each folder end in ".txt", so the search
// finds 4,000, under its limit of 5,000, and walks the whole tree as find
// does. Goal: at most twice find's time.
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "search/files/FileSearchRunner.h"

#include "HundredThousandFiles.h"
#include "TimesReporter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

const QString& tree()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        makeHundredThousandFiles(dir.path().toStdString(), [](const std::string& path, int number) {
            if (number >= 4)
                ::rename(path.c_str(), (path.substr(0, path.size() - 4) + ".dat").c_str());
        });
        return dir.path();
    }();
    return root;
}

void BM_FindByName(benchmark::State& state)
{
    const QString root = tree();
    qint64 lines = 0;
    for (auto _ : state) {
        const ProcessRunner::Result result =
            ProcessRunner::run(QStringLiteral("/usr/bin/find"), {root, QStringLiteral("-name"), QStringLiteral("*.txt")});
        lines = result.stdout.count('\n');
    }
    state.counters["found"] = double(lines);
}
BENCHMARK(BM_FindByName)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// The whole search of `pattern` over the tree, until the runner ends it.
void searchTree(benchmark::State& state, const QString& pattern)
{
    const QString root = tree();
    FileSearchRunner runner;
    SearchQuery query;
    query.namePattern = pattern;
    qsizetype found = 0;
    for (auto _ : state) {
        QEventLoop loop;
        const auto ended = QObject::connect(&runner, &FileSearchRunner::isRunningChanged, &loop, [&] {
            if (!runner.isRunning())
                loop.quit();
        });
        runner.start(query, {fileURL(root)});
        loop.exec();
        QObject::disconnect(ended);
        found = runner.results().size();
    }
    state.counters["found"] = double(found);
}

void BM_SearchByMask(benchmark::State& state)
{
    searchTree(state, QStringLiteral("*.txt|*~*"));
}
BENCHMARK(BM_SearchByMask)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// The walk and the name test alone: a mask nothing matches.
void BM_SearchWithoutHits(benchmark::State& state)
{
    searchTree(state, QStringLiteral("*.none"));
}
BENCHMARK(BM_SearchWithoutHits)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    tree(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("BM_FindByName/repeats:5");
    const double measured = reporter.time("BM_SearchByMask/repeats:5");
    if (baseline > 0)
        std::printf("mask search beside find over 100,000 files: %.1f ms / %.1f ms = %.2fx (median)\n", measured,
                    baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
