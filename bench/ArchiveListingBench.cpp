// Listing a tar.gz of 100,000 members into archive entries, beside bsdtar
// listing the same file verbosely into /dev/null: the cost of reading its
// output back into members over the tool's own work.
#include "actions/archives/ArchiveListing.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using namespace tarnwick;

namespace {

constexpr int kMembers = 100'000;

// The archive, made once for the whole run: 100 folders of 999 small files
// each, plus the folders themselves.
class Fixture {
public:
    static const Fixture& shared()
    {
        static const Fixture fixture;
        return fixture;
    }

    QString archive() const { return root_.path() + QStringLiteral("/members.tar.gz"); }

private:
    Fixture()
    {
        const std::string tree = nativePath(root_.path()).toStdString() + "/tree";
        ::mkdir(tree.c_str(), 0755);
        for (int folder = 0; folder < 100; ++folder) {
            const std::string folderPath = tree + "/folder " + std::to_string(folder);
            ::mkdir(folderPath.c_str(), 0755);
            for (int file = 0; file < kMembers / 100 - 1; ++file) {
                const std::string path = folderPath + "/file " + std::to_string(file) + ".txt";
                const int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
                ::write(descriptor, path.data(), path.size() % 64);
                ::close(descriptor);
            }
        }
        ProcessRunner::run(QStringLiteral("/usr/bin/bsdtar"),
                           {QStringLiteral("-czf"), archive(), QStringLiteral("-C"), root_.path() + "/tree",
                            QStringLiteral(".")},
                           {.output = ProcessRunner::Output::discard()});
    }

    QTemporaryDir root_;
};

void bsdtarToDevNull(benchmark::State& state)
{
    const QString archive = Fixture::shared().archive();
    for (auto _ : state) {
        const ProcessRunner::Result result = ProcessRunner::run(
            QStringLiteral("/usr/bin/bsdtar"), {QStringLiteral("-tvf"), archive},
            {.output = ProcessRunner::Output::discard()});
        benchmark::DoNotOptimize(result.status);
    }
}

void archiveEntries(benchmark::State& state)
{
    const QUrl archive = fileURL(Fixture::shared().archive());
    for (auto _ : state) {
        const QList<Archive::Entry> entries = Archive::entries(archive);
        if (entries.size() != kMembers + 1)   // the members and the root "./"
            state.SkipWithError("the listing is incomplete");
        benchmark::DoNotOptimize(entries.size());
    }
}

} // namespace

BENCHMARK(bsdtarToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(archiveEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
