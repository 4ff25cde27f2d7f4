// The renames "Holiday {n}" plans for 10,000 files of one folder, 5,000 of
// which already carry their planned names (and keep them), beside the
// agent's listing of the same folder: each name's existence test should
// cost no more than twice the listing itself.
#include "agent/planner/AgentSimulation.h"
#include "agent/preview/RenameTemplates.h"
#include "agent/services/AgentFolderItems.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 10'000;

// "Holiday 00001.jpg" … "Holiday 05000.jpg" and "img_5001.jpg" …
// "img_10000.jpg": in name order, the first half is already named.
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
        const QByteArray path = nativePath(dir_.path());
        for (int item = 1; item <= kItems; ++item) {
            const QByteArray name = item <= kItems / 2
                ? "Holiday " + QByteArray::number(item).rightJustified(5, '0') + ".jpg"
                : "img_" + QByteArray::number(item) + ".jpg";
            const int descriptor = ::open((path + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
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

void BM_PlannedRenames(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    QList<QUrl> items = Agent::folderItems(folder.url(), false);
    // The listing's order is the display order; the names are planned in
    // the order of the files' numbers.
    std::sort(items.begin(), items.end(), [](const QUrl& a, const QUrl& b) {
        const bool aNamed = a.fileName().startsWith(u"Holiday"_s);
        const bool bNamed = b.fileName().startsWith(u"Holiday"_s);
        if (aNamed != bNamed)
            return aNamed;
        return a.fileName().size() != b.fileName().size() ? a.fileName().size() < b.fileName().size()
                                                           : a.fileName() < b.fileName();
    });
    const Agent::Simulation simulation;
    for (auto _ : state) {
        const Agent::PlannedRenames planned = Agent::plannedRenames(items, u"Holiday {n}"_s, simulation, {});
        if (planned.problem || planned.renames.size() != kItems / 2)
            state.SkipWithError("unexpected plan");
        benchmark::DoNotOptimize(planned);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_ListingOfTheFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannedRenames)->Unit(benchmark::kMillisecond);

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
