// Extracting a whole tar through Archive::extract, beside running bsdtar
// -xf on the same archive: what the private staging folder, the checks
// before and after and moving the output in cost over the plain tool. The
// archive holds 256 MiB (64 files of 4 MiB that do not compress) to keep a
// run short; the cost over the plain tool is per file and per byte alike.
#include "actions/archives/Extraction.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

using namespace tarnwick;

namespace {

constexpr int kFiles = 64;
constexpr qsizetype kFileBytes = 4 << 20;

class Fixture {
public:
    static const Fixture& shared()
    {
        static const Fixture fixture;
        return fixture;
    }

    QString archive() const { return root_.path() + QStringLiteral("/data.tar"); }
    QString destination() const { return root_.path() + QStringLiteral("/out"); }

private:
    Fixture()
    {
        QDir(root_.path()).mkpath(QStringLiteral("tree/data"));
        std::mt19937_64 random(1);
        QByteArray bytes(kFileBytes, Qt::Uninitialized);
        for (int file = 0; file < kFiles; ++file) {
            for (qsizetype at = 0; at + 8 <= bytes.size(); at += 8) {
                const quint64 word = random();
                std::memcpy(bytes.data() + at, &word, 8);
            }
            QFile out(root_.path() + QStringLiteral("/tree/data/file %1.bin").arg(file));
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
        }
        ProcessRunner::run(QStringLiteral("/usr/bin/bsdtar"),
                           {QStringLiteral("-cf"), archive(), QStringLiteral("-C"),
                            root_.path() + QStringLiteral("/tree"), QStringLiteral("data")},
                           {.output = ProcessRunner::Output::discard()});
        QDir(root_.path() + QStringLiteral("/tree")).removeRecursively();
    }

    QTemporaryDir root_;
};

// Each round extracts into a fresh folder, removed outside the timing.
template <typename Extract>
void rounds(benchmark::State& state, Extract extract)
{
    const Fixture& fixture = Fixture::shared();
    for (auto _ : state) {
        extract(fixture.archive(), fixture.destination());
        state.PauseTiming();
        if (!QFile::exists(fixture.destination() + QStringLiteral("/data/file 0.bin")))
            state.SkipWithError("nothing was extracted");
        QDir(fixture.destination()).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kFiles * kFileBytes);
}

void plainBsdtar(benchmark::State& state)
{
    rounds(state, [](const QString& archive, const QString& destination) {
        QDir().mkpath(destination);
        ProcessRunner::run(QStringLiteral("/usr/bin/bsdtar"),
                           {QStringLiteral("-xf"), archive, QStringLiteral("-C"), destination},
                           {.output = ProcessRunner::Output::discard()});
    });
}

void archiveExtract(benchmark::State& state)
{
    rounds(state, [](const QString& archive, const QString& destination) {
        Archive::extract(fileURL(archive), fileURL(destination));
    });
}

} // namespace

BENCHMARK(plainBsdtar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(archiveExtract)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
