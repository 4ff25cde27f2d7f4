// Listing a tar.gz and a ZIP of about 100,000 members and building the tree
// the archive browser shows, beside bsdtar listing the same file ("-tf" into
// /dev/null): what opening a big archive as a folder costs over the reading
// itself. On a shared machine, run the pairs interleaved and repeated:
//   archive_listing_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "HundredThousandFiles.h"

#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveListing.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

// 100 folders of 10 folders of 100 files: 101,100 members, and the root
// "./" in the tar.
constexpr qsizetype kMembers = 101'100;

// The two archives of one tree, made once for the whole run.
class Fixture {
public:
    static const Fixture& shared()
    {
        static const Fixture fixture;
        return fixture;
    }

    QString tarGz() const { return root_.path() + QStringLiteral("/members.tar.gz"); }
    QString zip() const { return root_.path() + QStringLiteral("/members.zip"); }

private:
    Fixture()
    {
        const QString tree = root_.path() + QStringLiteral("/tree");
        ::mkdir(nativePath(tree).constData(), 0755);
        makeHundredThousandFiles(nativePath(tree).toStdString());
        const ProcessRunner::Options quiet{.output = ProcessRunner::Output::discard()};
        ProcessRunner::run(QStringLiteral("/usr/bin/bsdtar"),
                           {QStringLiteral("-czf"), tarGz(), QStringLiteral("-C"), tree, QStringLiteral(".")},
                           quiet);
        ProcessRunner::run(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-q"), QStringLiteral("-r"), zip(), QStringLiteral(".")},
                           {.directory = tree, .output = ProcessRunner::Output::discard()});
    }

    QTemporaryDir root_;
};

QString archive(const benchmark::State& state)
{
    return state.range(0) == 0 ? Fixture::shared().tarGz() : Fixture::shared().zip();
}

void bsdtarList(benchmark::State& state)
{
    const QString file = archive(state);
    for (auto _ : state) {
        const ProcessRunner::Result result =
            ProcessRunner::run(QStringLiteral("/usr/bin/bsdtar"), {QStringLiteral("-tf"), file},
                               {.output = ProcessRunner::Output::discard()});
        if (result.status != 0)
            state.SkipWithError("bsdtar failed");
    }
}

// What the browser does on a cache miss: the listing, then the tree.
void browseTree(benchmark::State& state)
{
    const QUrl file = fileURL(archive(state));
    for (auto _ : state) {
        const ArchiveBrowser::Listing tree = ArchiveBrowser::buildListing(Archive::entries(file));
        if (tree.entries.size() != kMembers)
            state.SkipWithError("the tree is incomplete");
        benchmark::DoNotOptimize(tree.entries.size());
    }
}

// The listing alone, to tell its share from the tree's.
void listing(benchmark::State& state)
{
    const QUrl file = fileURL(archive(state));
    for (auto _ : state) {
        const QList<Archive::Entry> entries = Archive::entries(file);
        if (entries.size() < kMembers)
            state.SkipWithError("the listing is incomplete");
        benchmark::DoNotOptimize(entries.size());
    }
}

} // namespace

// Argument 0 is the tar.gz, 1 the ZIP.
BENCHMARK(bsdtarList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(browseTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(listing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Fixture::shared();   // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
