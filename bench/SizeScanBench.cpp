// A folder size scan of a 100,000-file tree beside `du -s` of the same tree.
#include "core/files/SizeScanner.h"

#include "HundredThousandFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

// The 100,000-file tree, made once.
const QString& tree()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        makeHundredThousandFiles(dir.path().toStdString());
        return dir.path();
    }();
    return root;
}

void BM_SizeScannerScan(benchmark::State& state)
{
    const QUrl root = QUrl::fromLocalFile(tree());
    for (auto _ : state) {
        auto node = SizeScanner::scan(root, [](const auto&) {}, [](const auto&, qint64) {}, [] { return false; });
        benchmark::DoNotOptimize(node);
        state.counters["files"] = double(node->files);
    }
}
BENCHMARK(BM_SizeScannerScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the system's own disk-usage summary of the same tree.
void BM_DuSummary(benchmark::State& state)
{
    const QString root = tree();
    for (auto _ : state) {
        QProcess du;
        du.start(QStringLiteral("/usr/bin/du"), {QStringLiteral("-s"), root});
        du.waitForFinished(-1);
        benchmark::DoNotOptimize(du.readAllStandardOutput());
    }
}
BENCHMARK(BM_DuSummary)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
