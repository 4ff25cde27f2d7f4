// The related step's duplicate search over 2,000 files of 1 MiB, half of
// them in identical pairs (all of one size, so every file is read), beside
// sha256sum reading the same files: the search should cost at most 1.2
// times the outside program.
#include "files/relations/DuplicateGroups.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 2'000;
constexpr qsizetype kSize = 1024 * 1024;

class Files {
public:
    static const Files& shared()
    {
        static const Files files;
        return files;
    }

    QList<QUrl> urls;
    QStringList paths;

private:
    Files()
    {
        std::mt19937_64 random(42);
        QByteArray content(kSize, '\0');
        for (int file = 0; file < kFiles; ++file) {
            // Files 0..999 come in pairs (2k and 2k+1 equal), the rest are all different.
            if (file >= kFiles / 2 || file % 2 == 0) {
                for (qsizetype at = 0; at + 8 <= kSize; at += 8) {
                    const quint64 value = random();
                    memcpy(content.data() + at, &value, 8);
                }
            }
            const QString path = dir_.path() + u"/file_%1.bin"_s.arg(file);
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(content) != kSize)
                std::abort();
            paths.append(path);
            urls.append(fileURL(path));
        }
    }

    QTemporaryDir dir_;
};

void BM_DuplicateGroups(benchmark::State& state)
{
    const Files& files = Files::shared();
    for (auto _ : state) {
        const auto groups = Relations::duplicateGroups(files.urls, {});
        if (groups.size() != kFiles / 4)
            state.SkipWithError("wrong number of groups");
        benchmark::DoNotOptimize(groups);
    }
    state.SetBytesProcessed(state.iterations() * kFiles * kSize);
}

void BM_Sha256sumOfTheSameFiles(benchmark::State& state)
{
    const Files& files = Files::shared();
    for (auto _ : state) {
        const auto result = ProcessRunner::run(u"/usr/bin/sha256sum"_s, files.paths,
                                               {.output = ProcessRunner::Output::discard()});
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * kFiles * kSize);
}

// Real time: sha256sum's work is the child's, not this process's.
BENCHMARK(BM_DuplicateGroups)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sha256sumOfTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Files::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
