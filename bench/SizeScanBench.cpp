// A folder size scan of a 100,000-file tree beside `du -s` of the same tree.
#include "core/files/SizeScanner.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace tarnwick;

namespace {

// 100 folders of 10 subfolders of 100 small files, made once.
const QString& tree()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const std::string base = dir.path().toStdString();
        for (int top = 0; top < 100; ++top) {
            const std::string folder = base + "/f" + std::to_string(top);
            ::mkdir(folder.c_str(), 0755);
            for (int sub = 0; sub < 10; ++sub) {
                const std::string inner = folder + "/s" + std::to_string(sub);
                ::mkdir(inner.c_str(), 0755);
                for (int file = 0; file < 100; ++file) {
                    const std::string path = inner + "/file" + std::to_string(file) + ".txt";
                    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                    if (descriptor >= 0) {
                        [[maybe_unused]] const auto written = ::write(descriptor, "x", 1);
                        ::close(descriptor);
                    }
                }
            }
        }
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
