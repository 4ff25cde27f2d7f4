// A name-mask search of the file search runner over a 100,000-file tree
// beside `find -name` over the same tree, started and ended the same way (a
// child through the process runner, the runner's whole search until it
// reports its end). Four files of each folder end in ".txt", so the search
// finds 4,000, under its limit of 5,000, and walks the whole tree as find
// does. Goal: at most twice find's time. Beside it the same over a tree of
// 19,600 entries with names that are not UTF-8, links and unreadable
// folders, the runner's mask and find's pattern both "*.txt". Goal: at most
// 1.5 times find's time. find -name reads no file's status (the listing
// tells files from folders); the search shows each hit's size, dates and
// kind, so beside it find also printing each hit's size, time and mode,
// which reads the status of every hit as the search does.
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "search/files/FileSearchRunner.h"

#include "HundredThousandFiles.h"
#include "TimesReporter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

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

// 14 folders of 10 subfolders of 140 entries: of each subfolder's, every
// seventh file's name is not UTF-8 ("caf\xE9"), every tenth entry a link to
// the file before it, and each folder's last subfolder is unreadable (mode
// 0; a root user reads it all the same). Two entries in ten end in ".txt".
const QString& mixedTree()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const std::string base = dir.path().toStdString();
        for (int top = 0; top < 14; ++top) {
            const std::string folder = base + "/m" + std::to_string(top);
            ::mkdir(folder.c_str(), 0755);
            for (int sub = 0; sub < 10; ++sub) {
                const std::string inner = folder + "/s" + std::to_string(sub);
                ::mkdir(inner.c_str(), 0755);
                std::string previous;
                for (int entry = 0; entry < 140; ++entry) {
                    const std::string name = (entry % 7 == 0 ? "caf\xE9-" : "entry-") + std::to_string(entry)
                        + (entry % 10 < 2 ? ".txt" : ".dat");
                    const std::string path = inner + "/" + name;
                    if (entry % 10 == 9 && !previous.empty()) {
                        [[maybe_unused]] const int linked = ::symlink(previous.c_str(), path.c_str());
                        continue;
                    }
                    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                    if (descriptor >= 0)
                        ::close(descriptor);
                    previous = path;
                }
                if (sub == 9)
                    ::chmod(inner.c_str(), 0);
            }
        }
        return dir.path();
    }();
    return root;
}

// Removes the tree by its names' bytes, which QTemporaryDir, going by
// text, cannot do for the names that are not UTF-8; the unreadable folders
// readable first.
void removeMixedTree()
{
    const std::string root = mixedTree().toStdString();
    for (int top = 0; top < 14; ++top)
        ::chmod((root + "/m" + std::to_string(top) + "/s9").c_str(), 0755);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void findByName(benchmark::State& state, const QString& root, const QStringList& more = {})
{
    qint64 lines = 0;
    for (auto _ : state) {
        const ProcessRunner::Result result = ProcessRunner::run(
            QStringLiteral("/usr/bin/find"), QStringList{root, QStringLiteral("-name"), QStringLiteral("*.txt")} + more);
        lines = result.stdout.count('\n');
    }
    state.counters["found"] = double(lines);
}

void BM_FindByName(benchmark::State& state)
{
    findByName(state, tree());
}
BENCHMARK(BM_FindByName)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

void BM_FindByNameMixed(benchmark::State& state)
{
    findByName(state, mixedTree());
}
BENCHMARK(BM_FindByNameMixed)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

void BM_FindWithStatusMixed(benchmark::State& state)
{
    findByName(state, mixedTree(), {QStringLiteral("-printf"), QStringLiteral("%p %s %T@ %m\n")});
}
BENCHMARK(BM_FindWithStatusMixed)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

// The whole search of `pattern` over the tree, until the runner ends it.
void searchTree(benchmark::State& state, const QString& pattern, const QString& root = tree())
{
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
BENCHMARK(BM_SearchByMask)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

// The walk and the name test alone: a mask nothing matches.
void BM_SearchWithoutHits(benchmark::State& state)
{
    searchTree(state, QStringLiteral("*.none"));
}
BENCHMARK(BM_SearchWithoutHits)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

void BM_SearchMixed(benchmark::State& state)
{
    searchTree(state, QStringLiteral("*.txt"), mixedTree());
}
BENCHMARK(BM_SearchMixed)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    tree(); // before any timing
    mixedTree();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("BM_FindByName/repeats:5");
    const double measured = reporter.time("BM_SearchByMask/repeats:5");
    if (baseline > 0)
        std::printf("mask search beside find over 100,000 files: %.1f ms / %.1f ms = %.2fx (median)\n", measured,
                    baseline, measured / baseline);
    const double mixedFind = reporter.time("BM_FindByNameMixed/repeats:5");
    const double mixed = reporter.time("BM_SearchMixed/repeats:5");
    if (mixedFind > 0)
        std::printf("mask search beside find over 19,600 mixed entries: %.1f ms / %.1f ms = %.2fx (median, goal "
                    "1.5x at most)\n",
                    mixed, mixedFind, mixed / mixedFind);
    const double withStatus = reporter.time("BM_FindWithStatusMixed/repeats:5");
    if (withStatus > 0)
        std::printf("mask search beside find printing each hit's status: %.1f ms / %.1f ms = %.2fx (median, goal "
                    "1.5x at most)\n",
                    mixed, withStatus, mixed / withStatus);
    benchmark::Shutdown();
    removeMixedTree();
    return 0;
}
