// Verified copies by FileCopier beside `cp -a` of the same data, run as a
// child process in the same run and in turn with it, pair after pair, so
// that both meet the same load: a tree of 10,000 files of 4 KiB, 100 files
// of 10 MiB, and one 1 GiB file. Each data set is made only when its
// benchmark runs, in a private folder under $TARNWICK_BENCH_DIR (the
// system's temporary folder when unset; a tmpfs such as /dev/shm measures
// the copy without a disk), and removed at the end. Every copy is deleted
// and flushed to disk outside the timing, so each one starts from the same
// state; with TARNWICK_BENCH_COLD=1 the page cache is dropped too (root
// only), so each copy reads its source from the disk.
//
// The time shown is FileCopier's; the counters give cp's time and the
// ratio of the two sums (below 1: FileCopier is faster).
#include "core/fileops/FileCopier.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

extern char** environ;

namespace {

using namespace tarnwick;

constexpr int kPairs = 5;

void flushToDisk(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

bool coldCache()
{
    return qEnvironmentVariable("TARNWICK_BENCH_COLD") == QLatin1String("1");
}

// Drops the clean pages of the page cache, so that the next copy reads its
// source from the disk.
void dropCaches()
{
    QFile control(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (!control.open(QIODevice::WriteOnly) || control.write("3\n") != 2)
        throw std::runtime_error("cannot drop the page cache (TARNWICK_BENCH_COLD needs root)");
}

QString parentFolder()
{
    const QString chosen = qEnvironmentVariable("TARNWICK_BENCH_DIR");
    return chosen.isEmpty() ? QDir::tempPath() : chosen;
}

// One data set: `count` files of `size` bytes, `perFolder` to a folder (0:
// the files lie in the set's folder itself; a single file is the source
// itself).
class CopyData {
public:
    CopyData(int count, qint64 size, int perFolder)
        : root_(parentFolder() + "/file-copy-bench-XXXXXX")
    {
        if (!root_.isValid())
            throw std::runtime_error("cannot create the benchmark folder");
        QRandomGenerator random(20240501);
        QByteArray chunk(int(std::min<qint64>(size, 1 << 20)), '\0');
        const auto write = [&](const QString& path) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write a source file");
            for (qint64 written = 0; written < size; written += chunk.size()) {
                random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
                file.write(chunk.first(int(std::min<qint64>(chunk.size(), size - written))));
            }
        };
        if (count == 1) {
            source_ = root_.path() + "/source.bin";
            write(source_);
        } else {
            source_ = root_.path() + "/Source";
            for (int i = 0; i < count; ++i) {
                const QString folder = perFolder == 0
                    ? source_
                    : QString("%1/folder %2").arg(source_).arg(i / perFolder);
                if (perFolder == 0 ? i == 0 : i % perFolder == 0)
                    QDir().mkpath(folder);
                write(QString("%1/file %2.bin").arg(folder).arg(i));
            }
        }
        flushToDisk(root_.path());
    }

    const QString& source() const { return source_; }
    QString destination() const { return root_.path() + "/copy"; }
    QString folder() const { return root_.path(); }

private:
    QTemporaryDir root_;
    QString source_;
};

void copyWithCp(const QString& source, const QString& destination)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    char cp[] = "cp";
    char archive[] = "-a";
    char endOfOptions[] = "--";
    char* arguments[] = {cp, archive, endOfOptions, const_cast<char*>(from.constData()),
                         const_cast<char*>(to.constData()), nullptr};
    pid_t child = 0;
    int status = 0;
    if (::posix_spawnp(&child, "cp", nullptr, nullptr, arguments, environ) != 0
        || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cp -a failed");
}

void copyWithFileCopier(const QString& source, const QString& destination, const CopyWorkers& workers)
{
    qint64 reported = 0;
    FileCopier::copy(QUrl::fromLocalFile(source), QUrl::fromLocalFile(destination), true,
                     [&](qint64 bytes) { reported = bytes; }, [] { return false; }, workers);
    benchmark::DoNotOptimize(reported);
}

// Seconds one copy takes, from a state where the destination is free and
// (for a cold cache) nothing is cached; the copy is removed afterwards.
template <typename Copy>
double timed(const CopyData& data, Copy copy)
{
    if (coldCache())
        dropCaches();
    const auto start = std::chrono::steady_clock::now();
    copy(data.source(), data.destination());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    FileCopier::removeItem(QUrl::fromLocalFile(data.destination()));
    flushToDisk(data.folder());
    return took.count();
}

void measurePairs(benchmark::State& state, int count, qint64 size, int perFolder,
                  const CopyWorkers& workers = {})
{
    const auto copyWithFileCopier = [&workers](const QString& source, const QString& destination) {
        ::copyWithFileCopier(source, destination, workers);
    };
    const CopyData data(count, size, perFolder);
    double ours = 0;
    double theirs = 0;
    bool cpFirst = true;
    for (auto _ : state) {
        // Who goes first changes every pair, so that neither always meets
        // the caches and the disk as the other left them.
        if (cpFirst)
            theirs += timed(data, copyWithCp);
        const double mine = timed(data, copyWithFileCopier);
        if (!cpFirst)
            theirs += timed(data, copyWithCp);
        cpFirst = !cpFirst;
        ours += mine;
        state.SetIterationTime(mine);
    }
    const double pairs = double(state.iterations());
    state.counters["cp_ms"] = theirs / pairs * 1000;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.SetBytesProcessed(state.iterations() * count * size);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_SmallFiles(benchmark::State& state)
{
    measurePairs(state, 10'000, 4096, 100);
}

void BM_MediumFiles(benchmark::State& state)
{
    measurePairs(state, 100, qint64(10) << 20, 0);
}

void BM_BigFile(benchmark::State& state)
{
    measurePairs(state, 1, qint64(1) << 30, 0);
}

// The same tree with each number of workers, for choosing it.
void BM_SmallFilesByWorkers(benchmark::State& state)
{
    measurePairs(state, 10'000, 4096, 100, {.count = int(state.range(0))});
}

// 256 MiB in files of one size, with and without workers, for choosing the
// size below which files go to the workers.
void BM_FilesOfSize(benchmark::State& state)
{
    const qint64 size = state.range(0) << 10;
    measurePairs(state, int((qint64(256) << 20) / size), size, 100,
                 {.count = int(state.range(1)), .smallFile = size + 1});
}

BENCHMARK(BM_SmallFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPairs);
BENCHMARK(BM_MediumFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPairs);
BENCHMARK(BM_BigFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPairs);
BENCHMARK(BM_SmallFilesByWorkers)
    ->ArgName("workers")
    ->DenseRange(1, 4)
    ->Arg(6)
    ->Arg(8)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kPairs);
BENCHMARK(BM_FilesOfSize)
    ->ArgNames({"KiB", "workers"})
    ->ArgsProduct({{64, 256, 1024, 4096}, {1, 6}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kPairs);

} // namespace

BENCHMARK_MAIN();
