// The change detection of a work copy (WorkCopy::changes: a snapshot of the
// local copy and of the cloud folder, each walked by descriptor with the
// hidden rule, and the comparison with both bases) over 20,000 files, 100 to
// a folder, 20 of them edited, beside a plain walk of the same two trees by
// std::filesystem::recursive_directory_iterator with an lstat of every
// entry, in the same run. The trees lie in a private folder under
// $TARNWICK_BENCH_DIR (the system's temporary folder when unset) and are
// walked once before the timing, so both read a warm cache.
//
// Goal: WorkCopy::changes at most 1.5 times the plain walk.
#include "TimesReporter.h"

#include "platform/files/NativePath.h"
#include "remote/workcopies/WorkCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

using namespace tarnwick;

constexpr int kFiles = 20'000;
constexpr int kPerFolder = 100;
constexpr int kEdited = 20;

QString parentFolder()
{
    const QString chosen = qEnvironmentVariable("TARNWICK_BENCH_DIR");
    return chosen.isEmpty() ? QDir::tempPath() : chosen;
}

class Trees {
public:
    Trees() : root_(parentFolder() + "/work-copy-changes-bench-XXXXXX")
    {
        if (!root_.isValid())
            throw std::runtime_error("cannot create the benchmark folder");
        const QByteArray content(64, 'w');
        for (int i = 0; i < kFiles; ++i) {
            const QString folder = QString("%1/Cloud/folder %2").arg(root_.path()).arg(i / kPerFolder);
            if (i % kPerFolder == 0)
                QDir().mkpath(folder);
            QFile file(QString("%1/file %2.bin").arg(folder).arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                throw std::runtime_error("cannot write a cloud file");
        }
        copy = WorkCopy::make(QUrl::fromLocalFile(root_.path() + "/Cloud"), QUrl::fromLocalFile(root_.path() + "/Local"));
        for (int i = 0; i < kEdited; ++i) {
            QFile file(QString("%1/folder %2/file %3.bin").arg(copy.local).arg(i).arg(i * kPerFolder));
            if (!file.open(QIODevice::Append) || file.write("edit") != 4)
                throw std::runtime_error("cannot edit a local file");
        }
        if (copy.changes().modified.size() != kEdited)
            throw std::runtime_error("the edits are not seen");
    }

    QString local() const { return copy.local; }
    QString cloud() const { return copy.cloud; }

    WorkCopy copy;

private:
    QTemporaryDir root_;
};

std::unique_ptr<Trees> trees;

qint64 walkWithLstat(const QString& folder)
{
    qint64 entries = 0;
    struct stat status {};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(nativePath(folder).toStdString())) {
        if (::lstat(entry.path().c_str(), &status) == 0)
            ++entries;
    }
    return entries;
}

void workCopyChanges(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(trees->copy.changes());
}
BENCHMARK(workCopyChanges)->Unit(benchmark::kMillisecond)->UseRealTime();

void directoryIteratorWithLstat(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkWithLstat(trees->local()));
        benchmark::DoNotOptimize(walkWithLstat(trees->cloud()));
    }
}
BENCHMARK(directoryIteratorWithLstat)->Unit(benchmark::kMillisecond)->UseRealTime();

class Reporter : public TimesReporter {
public:
    void printRatio() const
    {
        const double changes = time("workCopyChanges");
        const double walk = time("directoryIteratorWithLstat");
        if (changes > 0 && walk > 0)
            std::printf("WorkCopy::changes beside recursive_directory_iterator with lstat: %.2fx (goal 1.5x at most)\n",
                        changes / walk);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    trees = std::make_unique<Trees>();
    walkWithLstat(trees->local());
    walkWithLstat(trees->cloud());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    trees.reset();
    benchmark::Shutdown();
    return 0;
}
