// Verified copies by FileCopier beside `cp -a` of the same data, run as a
// child process in the same run: one 1 GiB file, and a tree of 10,000 small
// files. The data lives in a private folder under $TARNWICK_BENCH_DIR (the
// system's temporary folder when unset) and is removed at the end; every
// copy is deleted and flushed to disk outside the timing, so each one starts
// from the same state.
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

#include <stdexcept>

extern char** environ;

namespace {

using namespace tarnwick;

constexpr qint64 kBigFileSize = qint64(1) << 30;
constexpr int kSmallFiles = 10'000;
constexpr int kFilesPerFolder = 100;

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

class CopyData {
public:
    static const CopyData& shared()
    {
        static const CopyData data;
        return data;
    }

    QString bigFile() const { return root_.path() + "/big.bin"; }
    QString smallTree() const { return root_.path() + "/Small"; }
    QString destination() const { return root_.path() + "/copy"; }
    QString folder() const { return root_.path(); }

private:
    CopyData() : root_(parentFolder() + "/file-copy-bench-XXXXXX")
    {
        if (!root_.isValid())
            throw std::runtime_error("cannot create the benchmark folder");
        QRandomGenerator random(20240501);

        QFile big(bigFile());
        if (!big.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the big file");
        QByteArray chunk(1 << 20, '\0');
        for (qint64 written = 0; written < kBigFileSize; written += chunk.size()) {
            random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
            big.write(chunk);
        }
        big.close();

        for (int i = 0; i < kSmallFiles; ++i) {
            const QString folder = QString("%1/folder %2").arg(smallTree()).arg(i / kFilesPerFolder);
            if (i % kFilesPerFolder == 0)
                QDir().mkpath(folder);
            QFile file(QString("%1/file %2.txt").arg(folder).arg(i));
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write a small file");
            file.write(chunk.first(int(random.bounded(1, 8192))));
        }
        flushToDisk(folder());
    }

    QTemporaryDir root_;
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

void copyWithFileCopier(const QString& source, const QString& destination)
{
    qint64 reported = 0;
    FileCopier::copy(QUrl::fromLocalFile(source), QUrl::fromLocalFile(destination), true,
                     [&](qint64 bytes) { reported = bytes; }, [] { return false; });
    benchmark::DoNotOptimize(reported);
}

template <typename Copy>
void measure(benchmark::State& state, const QString& source, Copy copy)
{
    const CopyData& data = CopyData::shared();
    for (auto _ : state) {
        copy(source, data.destination());
        state.PauseTiming();
        FileCopier::removeItem(QUrl::fromLocalFile(data.destination()));
        flushToDisk(data.folder());
        state.ResumeTiming();
    }
}

void BM_BigFile_FileCopier(benchmark::State& state)
{
    measure(state, CopyData::shared().bigFile(), copyWithFileCopier);
    state.SetBytesProcessed(state.iterations() * kBigFileSize);
}

void BM_BigFile_cp(benchmark::State& state)
{
    measure(state, CopyData::shared().bigFile(), copyWithCp);
    state.SetBytesProcessed(state.iterations() * kBigFileSize);
}

void BM_SmallFiles_FileCopier(benchmark::State& state)
{
    measure(state, CopyData::shared().smallTree(), copyWithFileCopier);
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
}

void BM_SmallFiles_cp(benchmark::State& state)
{
    measure(state, CopyData::shared().smallTree(), copyWithCp);
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
}

BENCHMARK(BM_BigFile_FileCopier)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BigFile_cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SmallFiles_FileCopier)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SmallFiles_cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
