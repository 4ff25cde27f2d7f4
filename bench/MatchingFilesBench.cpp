// The agent's match over a tree of 20,000 items (names, kinds and a size
// bound, into subfolders) beside the file model reading the same items into
// FileItems: the match asks for every file once or twice more than a
// listing, and should cost no more than half again as much.
#include "agent/planner/AgentSimulation.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/MatchingFiles.h"
#include "core/files/FileItem.h"
#include "platform/files/NativePath.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// 20 folders of 999 files: with the folders, exactly the most a deep
// listing returns.
class Tree {
public:
    static const Tree& shared()
    {
        static const Tree tree;
        return tree;
    }

    QUrl root() const { return fileURL(dir_.path()); }
    const QList<QUrl>& items() const { return items_; }

private:
    Tree()
    {
        constexpr const char* kExtensions[] = {".jpg", ".png", ".txt", ".pdf", ".mov"};
        for (int folder = 0; folder < 20; ++folder) {
            const QByteArray path = nativePath(dir_.path()) + "/Folder " + QByteArray::number(folder);
            ::mkdir(path.constData(), 0755);
            for (int file = 0; file < 999; ++file) {
                const QByteArray name = path + "/IMG_" + QByteArray::number(file)
                                        + kExtensions[file % 5];
                const int descriptor = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
                const QByteArray content(file % 7 * 100, 'x');
                if (::write(descriptor, content.constData(), size_t(content.size())) < 0)
                    std::abort();
                ::close(descriptor);
            }
        }
        items_ = Agent::folderItems(root(), true);
    }

    QTemporaryDir dir_;
    QList<QUrl> items_;
};

void BM_MatchingFilesInTree(benchmark::State& state)
{
    const Tree& tree = Tree::shared();
    Agent::Match match;
    match.names = {u"IMG_*"_s, u"*.png"_s};
    match.kinds = {Agent::Kind::image};
    match.sizeMax = 400;
    match.subfolders = true;
    const Agent::Simulation simulation;
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        std::optional<QString> warning;
        benchmark::DoNotOptimize(Agent::matchingFilesIn(tree.root(), match, simulation, now, warning));
    }
    state.SetItemsProcessed(state.iterations() * tree.items().size());
}

void BM_FileItemsOfTheSameItems(benchmark::State& state)
{
    const Tree& tree = Tree::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(FileItem::items(tree.items()));
    state.SetItemsProcessed(state.iterations() * tree.items().size());
}

BENCHMARK(BM_FileItemsOfTheSameItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatchingFilesInTree)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
