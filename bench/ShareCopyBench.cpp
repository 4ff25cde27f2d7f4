// The share service's chunked copy with its progress reports beside the
// file manager's own copyItem of the same 300 MB file, in turn, pair after
// pair, so that both meet the same page cache and load. The file is made
// once in a private folder under $TARNWICK_BENCH_DIR (the system's
// temporary folder when unset) and removed at the end; each copy is
// deleted outside the timing.
//
// The time shown is the chunked copy's; the counters give copyItem's time
// and the ratio of the two sums (above 1: the chunked copy is slower).
#include "platform/files/CopyFile.h"
#include "platform/files/NativePath.h"
#include "remote/sharing/ChunkedCopy.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

using namespace tarnwick;

constexpr qint64 kSize = 300'000'000;

QString parentFolder()
{
    const QString chosen = qEnvironmentVariable("TARNWICK_BENCH_DIR");
    return chosen.isEmpty() ? QDir::tempPath() : chosen;
}

double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ShareCopyBesideCopyItem(benchmark::State& state)
{
    QTemporaryDir root(parentFolder() + QStringLiteral("/share-copy-bench-XXXXXX"));
    if (!root.isValid())
        throw std::runtime_error("cannot create the benchmark folder");
    const QString source = root.filePath(QStringLiteral("source.bin"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the source file");
        QByteArray block(1 << 20, Qt::Uninitialized);
        QRandomGenerator random(20261228);
        for (qint64 written = 0; written < kSize; written += block.size()) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block.constData(), std::min<qint64>(block.size(), kSize - written));
        }
    }
    const QString target = root.filePath(QStringLiteral("copy.bin"));
    double chunked = 0;
    double reference = 0;
    qint64 reports = 0;
    for (auto _ : state) {
        const double took = timed([&] {
            ShareService::copy(fileURL(source), fileURL(target), [] { return false; },
                               [&reports](double) { ++reports; });
        });
        state.SetIterationTime(took);
        chunked += took;
        QFile::remove(target);
        reference += timed([&] {
            const CopyResult copied = copyItem(nativePath(source), nativePath(target), false,
                                               [](const CopyStatus&) { return CopyAnswer::proceed; });
            if (copied.error != 0)
                throw std::runtime_error("copyItem failed");
        });
        QFile::remove(target);
    }
    state.counters["copyItem_s"] = reference / double(state.iterations());
    state.counters["ratio"] = chunked / reference;
    state.counters["reports"] = double(reports) / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * kSize);
}

BENCHMARK(BM_ShareCopyBesideCopyItem)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
