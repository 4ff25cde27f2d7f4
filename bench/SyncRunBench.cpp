// A left-to-right synchronisation into an empty folder (FolderCompare::sync:
// a verified copy per file under a hidden name, renamed into place, with
// its journal records) beside FileCopier::copy of the same tree into
// another empty folder, in the same run and in turn with it, pair after
// pair: 5,000 files of 4 KiB, 50 to a folder. The plan is made once, before
// the timing. The data lies in a private folder under $TARNWICK_BENCH_DIR
// (the system's temporary folder when unset); every copy is deleted and
// flushed to disk outside the timing.
//
// The time shown is the synchronisation's; the counters give the copier's
// time and the ratio of the two sums (goal: at most 1.3), the same for the
// copier on one thread, and for the floor a synchronisation stands on: the
// copier's own routine for one file (FileCopier::copyAt, checked) making
// each file under a hidden name and renaming it into place without
// replacing, by six threads taking a folder each, as the run's workers do,
// without the run's plan, checks, report or journal.
#include "core/fileops/FileCopier.h"
#include "core/journal/OperationJournal.h"
#include "files/compare/FolderCompare.h"
#include "files/compare/SyncPlan.h"
#include "files/compare/SyncRun.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/trash/Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace tarnwick;

constexpr int kPairs = 5;
constexpr int kFiles = 5'000;
constexpr int kPerFolder = 50;

void flushToDisk(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

QString parentFolder()
{
    const QString chosen = qEnvironmentVariable("TARNWICK_BENCH_DIR");
    return chosen.isEmpty() ? QDir::tempPath() : chosen;
}

class SyncData {
public:
    SyncData() : root_(parentFolder() + "/sync-run-bench-XXXXXX")
    {
        if (!root_.isValid())
            throw std::runtime_error("cannot create the benchmark folder");
        const QByteArray content(4096, 's');
        for (int i = 0; i < kFiles; ++i) {
            const QString folder = QString("%1/folder %2").arg(source()).arg(i / kPerFolder);
            if (i % kPerFolder == 0)
                QDir().mkpath(folder);
            QFile file(QString("%1/file %2.bin").arg(folder).arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                throw std::runtime_error("cannot write a source file");
        }
        QDir().mkpath(synced());
        FolderCompare::CompareOptions options;
        options.leftRoot = QUrl::fromLocalFile(source());
        options.rightRoot = QUrl::fromLocalFile(synced());
        const ComparedPair pair{options.leftRoot, options.rightRoot,
                                FolderCompare::compare(FolderCompare::inventory(options.leftRoot, false),
                                                       FolderCompare::inventory(options.rightRoot, false), options),
                                {}};
        actions_ = FolderCompare::plan(pair, SyncDirection::leftToRight, false);
        if (actions_.size() != kFiles)
            throw std::runtime_error("the plan does not copy every file");
        flushToDisk(folder());
    }

    QString folder() const { return root_.path(); }
    QString source() const { return folder() + "/Source"; }
    QString synced() const { return folder() + "/Synced"; }
    QString copied() const { return folder() + "/Copied"; }
    QString renamed() const { return folder() + "/Renamed"; }
    const QList<FolderCompare::Action>& actions() const { return actions_; }

private:
    QTemporaryDir root_;
    QList<FolderCompare::Action> actions_;
};

// Seconds one run takes into an empty folder, which is emptied (or removed)
// and flushed afterwards.
template <typename Step>
double timed(const SyncData& data, const QString& destination, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    FileCopier::removeItem(QUrl::fromLocalFile(destination));
    flushToDisk(data.folder());
    return took.count();
}

// The floor: every file copied aside and renamed into place, a folder per
// thread at a time.
void copyAsideAndRename(const SyncData& data)
{
    constexpr int kThreads = CopyWorkers{}.count;
    constexpr int kFolders = kFiles / kPerFolder;
    QDir().mkpath(data.renamed());
    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        for (int folder; (folder = next++) < kFolders;) {
            const QByteArray from = QFile::encodeName(QString("%1/folder %2").arg(data.source()).arg(folder));
            const QByteArray to = QFile::encodeName(QString("%1/folder %2").arg(data.renamed()).arg(folder));
            const FileDescriptor in(::open(from.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            const FileDescriptor out(::mkdir(to.constData(), 0777) == 0
                                         ? ::open(to.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                                         : -1);
            for (int file = folder * kPerFolder; file < (folder + 1) * kPerFolder && !failed; ++file) {
                const QByteArray name = QString("file %1.bin").arg(file).toUtf8();
                const QByteArray aside = ".aside-" + name;
                try {
                    FileCopier::copyAt({in.get(), name, from + '/' + name}, {out.get(), aside, to + '/' + aside},
                                       true, {}, {});
                } catch (const Error&) {
                    failed = true;
                }
                failed = failed
                    || renameWithoutReplacingAt(out.get(), aside.constData(), name.constData(), to + '/' + aside,
                                                to + '/' + name)
                        != 0;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    if (failed)
        throw std::runtime_error("the floor did not copy every file");
}

void BM_SyncIntoEmptyFolder(benchmark::State& state)
{
    const SyncData data;
    OperationJournal journal(data.folder() + "/journal.json");
    const auto synchronise = [&] {
        QDir().mkpath(data.synced());
        const FolderCompare::SyncReport report = FolderCompare::sync(
            data.actions(), [](const QUrl& url) { return std::optional(trashItemReturningURL(url)); }, {},
            [] { return false; }, std::nullopt, journal);
        if (report.copied != kFiles)
            throw std::runtime_error("the synchronisation did not copy every file");
        benchmark::DoNotOptimize(report);
    };
    // The copier as the copy engine runs it (small files by six workers side
    // by side, as the run's copies are made) and on the calling thread alone.
    const auto copier = [&](int workers) {
        return [&data, workers] {
            FileCopier::copy(QUrl::fromLocalFile(data.source()), QUrl::fromLocalFile(data.copied()), true, {},
                             [] { return false; }, {.count = workers});
        };
    };
    double ours = 0;
    double theirs = 0;
    double theirsAlone = 0;
    double floor = 0;
    bool copierFirst = true;
    for (auto _ : state) {
        // Who goes first changes every pair, so that neither always meets
        // the caches and the disk as the other left them.
        const auto references = [&] {
            theirs += timed(data, data.copied(), copier(CopyWorkers{}.count));
            theirsAlone += timed(data, data.copied(), copier(1));
            floor += timed(data, data.renamed(), [&] { copyAsideAndRename(data); });
        };
        if (copierFirst)
            references();
        const double mine = timed(data, data.synced(), synchronise);
        if (!copierFirst)
            references();
        copierFirst = !copierFirst;
        ours += mine;
        state.SetIterationTime(mine);
    }
    // The journal's entries, queued for this thread's event loop, arrive
    // after the timing.
    QCoreApplication::processEvents();
    const double pairs = double(state.iterations());
    state.counters["copier_ms"] = theirs / pairs * 1000;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["one_thread_ms"] = theirsAlone / pairs * 1000;
    state.counters["ratio_one_thread"] = theirsAlone > 0 ? ours / theirsAlone : 0;
    state.counters["floor_ms"] = floor / pairs * 1000;
    state.counters["ratio_floor"] = floor > 0 ? ours / floor : 0;
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_SyncIntoEmptyFolder)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPairs);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
