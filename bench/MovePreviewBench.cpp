// The preview of a move of 10,000 files into a folder that already holds
// the same 10,000 names, so that every one is numbered, beside listing both
// folders (folderItems) in the same run: the preview finds the files, tests
// each for a lock, a folder and its place, numbers its name past the taken
// one and records it in the simulated state. It should cost no more than
// twice the two listings.
#include "agent/planner/AgentContext.h"
#include "agent/preview/PlanPreview.h"
#include "agent/services/AgentFolderItems.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 10'000;

// "From" and "Into", each holding the same 10,000 small files.
class Folders {
public:
    static const Folders& shared()
    {
        static const Folders folders;
        return folders;
    }

    QUrl from() const { return fileURL(dir_.path() + u"/From"_s); }
    QUrl into() const { return fileURL(dir_.path() + u"/Into"_s); }

private:
    Folders()
    {
        for (const char* side : {"/From", "/Into"}) {
            const QByteArray folder = nativePath(dir_.path()) + side;
            if (::mkdir(folder.constData(), 0755) != 0)
                std::abort();
            for (int file = 0; file < kFiles; ++file) {
                const QByteArray name = folder + "/shot " + QByteArray::number(file) + ".jpg";
                const int descriptor = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
                if (descriptor < 0 || ::write(descriptor, "x", 1) != 1)
                    std::abort();
                ::close(descriptor);
            }
        }
    }

    QTemporaryDir dir_;
};

void BM_ListingOfBothFolders(benchmark::State& state)
{
    const Folders& folders = Folders::shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Agent::folderItems(folders.from(), false));
        benchmark::DoNotOptimize(Agent::folderItems(folders.into(), false));
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_PreviewOfAMoveWhereEveryNameIsTaken(benchmark::State& state)
{
    const Folders& folders = Folders::shared();
    Agent::Context context(fileURL(QDir::homePath()));
    context.current = folders.from();
    context.other = folders.into();
    context.now = QDateTime::currentDateTime();
    Agent::Step move(Agent::Tool::move);
    move.source = Agent::Source::match;
    move.match.names = {u"*.jpg"_s};
    move.place = VoiceCommand::Place::otherPane;
    for (auto _ : state) {
        const QList<Agent::Preview> previews = QCoro::waitFor(Agent::previewPlan({move}, context));
        if (previews.size() != 1 || previews[0].numbered != kFiles)
            state.SkipWithError("the move previewed wrongly");
        benchmark::DoNotOptimize(previews);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_ListingOfBothFolders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewOfAMoveWhereEveryNameIsTaken)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Folders::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
