// Listing one folder of 100,000 members inside a cached archive, beside
// listing a real folder of the same 100,000 files: what walking into an
// archive costs once its tree is cached, against an ordinary folder.
#include "actions/archives/ArchiveBrowser.h"
#include "core/listing/FolderListing.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace tarnwick;

namespace {

// Two benchmarks read one fixture, built on first use: a folder of small files on disk, then a tar
// of that folder. One loop reads the folder through FolderListing; the other asks ArchiveBrowser
// for the same folder inside the tar, after one call made ahead of the loop. Both compare the item
// count with kMembers, so a fixture that did not build whole shows as a benchmark error and not as
// a fast time.
constexpr int kMembers = 100'000;

class Fixture {
public:
    static const Fixture& shared()
    {
        // Built by whichever benchmark asks first and then kept, since the library may call a
        // benchmark function several times to settle its iteration count.
        static const Fixture fixture;
        return fixture;
    }

    QString folder() const { return root_.path() + QStringLiteral("/tree/big"); }
    QString archive() const { return root_.path() + QStringLiteral("/members.tar"); }

private:
    Fixture()
    {
        const std::string tree = nativePath(root_.path()).toStdString() + "/tree";
        ::mkdir(tree.c_str(), 0755);
        ::mkdir((tree + "/big").c_str(), 0755);
        for (int file = 0; file < kMembers; ++file) {
            const std::string path = tree + "/big/file " + std::to_string(file) + ".txt";
            // Each file gets the first path.size() % 64 bytes of its own path: a 70-byte path
            // leaves 6 bytes in the file.
            const int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            ::write(descriptor, path.data(), path.size() % 64);
            ::close(descriptor);
        }
        // With -C the members are stored as "big/...", without the temporary path, which is why
        // the folder is later found directly under the archive.
        ProcessRunner::run(QStringLiteral("/usr/bin/bsdtar"),
                           {QStringLiteral("-cf"), archive(), QStringLiteral("-C"), root_.path() + "/tree",
                            QStringLiteral("big")},
                           {.output = ProcessRunner::Output::discard()});
    }

    QTemporaryDir root_;
};

void realFolder(benchmark::State& state)
{
    // Asking for the fixture ahead of the loop keeps its building out of the timing.
    const QUrl folder = fileURL(Fixture::shared().folder());
    for (auto _ : state) {
        const FolderListing listing = FolderListing::readLocal(folder);
        if (listing.items.size() != kMembers)
            state.SkipWithError("the real folder did not list whole");
        benchmark::DoNotOptimize(listing.items.data());
    }
}

void cachedArchiveFolder(benchmark::State& state)
{
    // The URL runs on past the archive file: "members.tar/big" is the folder "big" within the tar.
    const QUrl folder = fileURL(Fixture::shared().archive() + QStringLiteral("/big"));
    ArchiveBrowser::items(folder);  // fills the cache
    for (auto _ : state) {
        const QList<FileItem> items = ArchiveBrowser::items(folder);
        if (items.size() != kMembers)
            state.SkipWithError("the archive folder did not list whole");
        benchmark::DoNotOptimize(items.data());
    }
}

} // namespace

BENCHMARK(realFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(cachedArchiveFolder)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
