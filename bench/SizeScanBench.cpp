// A folder size scan of a 200,000-file tree beside `du -s` of the same tree:
// the time each takes and the most memory each holds.
#include "core/files/SizeScanner.h"

#include "HundredThousandFiles.h"
#include "ProcessStatus.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace tarnwick;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// The 200,000-file tree, made once.
const QString& tree()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        makeHundredThousandFiles(dir.path().toStdString(), {}, 200);
        return dir.path();
    }();
    return root;
}

std::shared_ptr<SizeNode> scanTree()
{
    return SizeScanner::scan(QUrl::fromLocalFile(tree()), [](const auto&) {}, [](const auto&, qint64) {},
                             [] { return false; });
}

// The most memory a scan holds over what was resident before it (the
// resident set's high-water mark, reset first). Run first, while the
// allocator holds no freed memory a scan could take without growing.
void BM_SizeScannerPeak(benchmark::State& state)
{
    tree();
    double peak = 0;
    for (auto _ : state) {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) {
            state.SkipWithError("the resident set's high-water mark cannot be reset");
            return;
        }
        reset.close();
        const qint64 before = statusBytes("VmRSS");
        auto node = scanTree();
        peak = double(statusBytes("VmHWM") - before) / kMiB;
        state.counters["files"] = double(node->files);
    }
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_SizeScannerPeak)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SizeScannerScan(benchmark::State& state)
{
    tree();
    for (auto _ : state) {
        auto node = scanTree();
        benchmark::DoNotOptimize(node);
        state.counters["files"] = double(node->files);
    }
}
BENCHMARK(BM_SizeScannerScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the system's own disk-usage summary of the same tree, and
// the most memory du held, as GNU time reports it (du's own resident set: a
// child's peak read here would count this process's memory it was started
// from).
void BM_DuSummary(benchmark::State& state)
{
    const QString root = tree();
    double peak = 0;
    for (auto _ : state) {
        QProcess du;
        du.setStandardOutputFile(QProcess::nullDevice());
        du.start(QStringLiteral("/usr/bin/time"), {QStringLiteral("-f"), QStringLiteral("%M"),
                                                  QStringLiteral("/usr/bin/du"), QStringLiteral("-s"), root});
        du.waitForFinished(-1);
        const QList<QByteArray> lines = du.readAllStandardError().trimmed().split('\n');
        peak = std::max(peak, lines.last().toDouble() * 1024 / kMiB);
    }
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_DuSummary)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
