// The splits of three steps (extract, convert to JPEG, compress) over a
// folder of 20,000 mixed files, beside the agent's listing of the same
// folder: asking each file's name and the simulated state's folder test
// should cost no more than 1.5 times the listing itself.
#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/preview/InputPartitions.h"
#include "agent/services/AgentFolderItems.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 20'000;

// One folder of 20,000 items: pictures, archives, documents, videos, ".ts"
// files that are text (read for their sync bytes), and every fiftieth item
// a folder with an archive's name.
class Folder {
public:
    static const Folder& shared()
    {
        static const Folder folder;
        return folder;
    }

    QUrl url() const { return fileURL(dir_.path()); }

private:
    Folder()
    {
        constexpr const char* kExtensions[] = {".jpg", ".png", ".zip", ".tar.gz", ".txt",
                                               ".pdf", ".mov", ".ts",  ".heic",   ".docx"};
        const QByteArray path = nativePath(dir_.path());
        for (int item = 0; item < kItems; ++item) {
            const QByteArray name = path + "/item_" + QByteArray::number(item) + kExtensions[item % 10];
            if (item % 50 == 0) {
                ::mkdir(name.constData(), 0755);
                continue;
            }
            const int descriptor = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
            const QByteArray content = "plain text, no transport stream\n";
            if (::write(descriptor, content.constData(), size_t(content.size())) < 0)
                std::abort();
            ::close(descriptor);
        }
    }

    QTemporaryDir dir_;
};

void BM_ListingOfTheFolder(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(Agent::folderItems(folder.url(), false));
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_ExtractConvertAndCompressSplits(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    const QList<QUrl> items = Agent::folderItems(folder.url(), false);
    const Agent::Context context(fileURL(QDir::homePath()));
    const Agent::Simulation simulation;
    for (auto _ : state) {
        const Agent::Partition archives = Agent::partitionArchives(simulation, items);
        const Agent::Partition convertible = Agent::partitionURLs(items, [&](const QUrl& file) {
            return Agent::isConvertible(file, u"jpg"_s, simulation, context);
        });
        const Agent::Partition compressible = Agent::partitionURLs(
            items, [&](const QUrl& file) { return Agent::isCompressible(file, simulation, context); });
        if (archives.taken.isEmpty() || convertible.taken.isEmpty() || compressible.taken.isEmpty())
            state.SkipWithError("a split took nothing");
        benchmark::DoNotOptimize(archives);
        benchmark::DoNotOptimize(convertible);
        benchmark::DoNotOptimize(compressible);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_ListingOfTheFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExtractConvertAndCompressSplits)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Folder::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
