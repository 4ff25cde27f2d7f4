// The profile store's load of a folder of 500 profile files, beside reading
// the same files with QFile and parsing them with QJsonDocument in the same
// run: the strict reading, the merge by id and the safe-zone pruning on top
// should cost no more than 1.5 times that.
#include "checks/preflight/PreflightProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

constexpr int kFiles = 500;

class Folder {
public:
    static const Folder& shared()
    {
        static const Folder folder;
        return folder;
    }

    QString path() const { return dir_.path(); }
    const QStringList& files() const { return files_; }

private:
    Folder()
    {
        // Users' copies of the built-ins under ids of their own, every
        // tenth replacing a built-in, as a team's shared folder would hold.
        const QList<PreflightProfile>& builtIns = PreflightProfile::builtIns();
        for (int index = 0; index < kFiles; ++index) {
            PreflightProfile profile = builtIns.at(index % builtIns.size());
            if (index % 10 != 0)
                profile.id = QStringLiteral("client_%1_%2").arg(index).arg(profile.id);
            profile.name = QStringLiteral("Client %1").arg(index);
            const QString path = dir_.path() + QStringLiteral("/profile_%1.json").arg(index, 3, 10, QChar(u'0'));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(profile.toJson()) < 0)
                std::abort();
            files_.append(path);
        }
    }

    QTemporaryDir dir_;
    QStringList files_;
};

void BM_QFileAndQtParse(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    for (auto _ : state) {
        // Listed as the store lists them, so both sides find the files.
        const QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names) {
            QFile file(folder.path() + u'/' + name);
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("a profile file did not open");
            benchmark::DoNotOptimize(QJsonDocument::fromJson(file.readAll()));
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_LoadAll(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    for (auto _ : state) {
        const LoadedProfiles loaded = PreflightProfile::loadAll(folder.path());
        if (loaded.profiles.size() != 10 + kFiles - kFiles / 10 || !loaded.skipped.isEmpty())
            state.SkipWithError("the folder did not load whole");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_QFileAndQtParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond)->UseRealTime();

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
