// The preflight step's split of 20,000 mixed files (what a preflight reads:
// pictures, videos, transport streams, sounds; what it leaves: documents
// and ".ts" files that are text) beside an lstat of the same files: the
// split asks names and reads a ".ts" file's first bytes, and should cost no
// more than 1.5 times the lstat.
#include "agent/planner/AgentContext.h"
#include "agent/preview/InputPartitions.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;

namespace {

constexpr int kItems = 20'000;

class Files {
public:
    static const Files& shared()
    {
        static const Files files;
        return files;
    }

    const QList<QUrl>& urls() const { return urls_; }
    const QList<QByteArray>& paths() const { return paths_; }

private:
    Files()
    {
        constexpr const char* kExtensions[] = {".jpg", ".mov", ".ts", ".wav", ".pdf",
                                               ".mp3", ".ts",  ".png", ".docx", ".mp4"};
        // A transport stream's sync bytes at 0 and 188; the other ".ts" is text.
        QByteArray stream(189, '\0');
        stream[0] = 0x47;
        stream[188] = 0x47;
        const QByteArray text = "export const a = 1;\n";
        const QByteArray folder = nativePath(dir_.path());
        for (int item = 0; item < kItems; ++item) {
            const int kind = item % 10;
            const QByteArray path = folder + "/item_" + QByteArray::number(item) + kExtensions[kind];
            const QByteArray& content = kind == 2 ? stream : text;
            const int descriptor = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
            if (descriptor < 0 || ::write(descriptor, content.constData(), size_t(content.size())) < 0)
                std::abort();
            ::close(descriptor);
            paths_.append(path);
            urls_.append(fileURL(QString::fromUtf8(path)));
        }
    }

    QTemporaryDir dir_;
    QList<QByteArray> paths_;
    QList<QUrl> urls_;
};

void BM_LstatOfTheFiles(benchmark::State& state)
{
    const Files& files = Files::shared();
    for (auto _ : state) {
        struct stat status {};
        for (const QByteArray& path : files.paths())
            benchmark::DoNotOptimize(::lstat(path.constData(), &status));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_PreflightSplit(benchmark::State& state)
{
    const Files& files = Files::shared();
    const Agent::Context context(fileURL(QDir::homePath()));
    for (auto _ : state) {
        const Agent::Partition checkable =
            Agent::partitionURLs(files.urls(), [&](const QUrl& file) { return context.isCheckableFile(file); });
        if (checkable.taken.size() != kItems / 10 * 7)
            state.SkipWithError("the split took the wrong files");
        benchmark::DoNotOptimize(checkable);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_LstatOfTheFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreflightSplit)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Files::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
