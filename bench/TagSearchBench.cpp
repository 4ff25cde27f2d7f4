// Tag search of a 100,000-file tree beside `getfattr -R -n user.xdg.tags` of
// the same tree: the search's deadline should cover about as much of a home
// folder as a plain attribute walk does.
#include "core/jobs/CancelFlag.h"
#include "core/listing/TagSearch.h"

#include "HundredThousandFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <sys/xattr.h>

#include <string>

using namespace tarnwick;

namespace {

// The 100,000-file tree, one file in ten tagged, made once.
const QString& tree()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        makeHundredThousandFiles(dir.path().toStdString(), [](const std::string& path, int file) {
            if (file % 10 == 0)
                ::setxattr(path.c_str(), "user.xdg.tags", "Work,Red", 8, 0);
        });
        return dir.path();
    }();
    return root;
}

void BM_TagSearch(benchmark::State& state)
{
    const QList<QUrl> scopes{QUrl::fromLocalFile(tree())};
    for (auto _ : state) {
        const QList<QUrl> found = findTaggedFiles(QStringLiteral("Red"), scopes, CancelFlag());
        benchmark::DoNotOptimize(found);
        state.counters["found"] = double(found.size());
    }
}
BENCHMARK(BM_TagSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the attribute tool's own recursive read of the same tree.
void BM_GetfattrRecursive(benchmark::State& state)
{
    const QString root = tree();
    for (auto _ : state) {
        QProcess getfattr;
        getfattr.start(QStringLiteral("/usr/bin/getfattr"),
                       {QStringLiteral("-R"), QStringLiteral("-n"), QStringLiteral("user.xdg.tags"), root});
        getfattr.waitForFinished(-1);
        benchmark::DoNotOptimize(getfattr.readAllStandardOutput());
    }
}
BENCHMARK(BM_GetfattrRecursive)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
