// Listing a folder into FileItems, beside the least a listing can do: read
// the folder and ask for each entry's status (what `ls -l` does).
#include "core/FileItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace tarnwick;

namespace {

constexpr std::array<const char*, 7> kExtensions{".jpg", ".txt", ".pdf", ".mp4", ".md", ".pptx", ""};

// Folders of 10,000 and 100,000 entries, made once for the whole run: mostly
// files of a few kinds, some hidden, every hundredth a folder and every
// five-hundredth a symbolic link.
class Folders {
public:
    static const Folders& shared()
    {
        static const Folders folders;
        return folders;
    }

    QByteArray path(qsizetype count) const
    {
        return QFile::encodeName(root_.path()) + '/' + QByteArray::number(count);
    }

private:
    Folders()
    {
        for (const qsizetype count : {10'000, 100'000})
            fill(path(count), count);
    }

    static void fill(const QByteArray& folder, qsizetype count)
    {
        ::mkdir(folder.constData(), 0755);
        for (qsizetype index = 0; index < count; ++index) {
            std::array<char, 64> name;
            std::snprintf(name.data(), name.size(), "%sentry %06lld%s", index % 50 == 0 ? "." : "",
                          static_cast<long long>(index), kExtensions[index % kExtensions.size()]);
            const std::string path = std::string(folder.constData()) + '/' + name.data();
            if (index % 100 == 1) {
                ::mkdir(path.c_str(), 0755);
            } else if (index % 500 == 3) {
                ::symlink("entry 000002.pdf", path.c_str());
            } else {
                const int file = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
                ::write(file, name.data(), std::strlen(name.data()));
                ::close(file);
            }
        }
    }

    QTemporaryDir root_;
};

template <typename Visit>
void readFolder(const QByteArray& folder, Visit visit)
{
    DIR* stream = ::opendir(folder.constData());
    while (const dirent* entry = ::readdir(stream)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            visit(::dirfd(stream), entry->d_name);
    }
    ::closedir(stream);
}

void readdirAndLstat(benchmark::State& state)
{
    const QByteArray folder = Folders::shared().path(state.range(0));
    for (auto _ : state) {
        qint64 bytes = 0;
        readFolder(folder, [&](int descriptor, const char* name) {
            struct stat status {};
            ::fstatat(descriptor, name, &status, AT_SYMLINK_NOFOLLOW);
            bytes += status.st_size;
        });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void fileItems(benchmark::State& state)
{
    const QByteArray folder = Folders::shared().path(state.range(0));
    const QString prefix = QFile::decodeName(folder) + u'/';
    for (auto _ : state) {
        QList<QUrl> urls;
        urls.reserve(state.range(0));
        readFolder(folder, [&](int, const char* name) {
            urls.append(QUrl::fromLocalFile(prefix + QFile::decodeName(name)));
        });
        const QList<FileItem> items = FileItem::items(urls);
        benchmark::DoNotOptimize(items.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(readdirAndLstat)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fileItems)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table, then how many times the baseline each listing took.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        for (const char* size : {"10000", "100000"}) {
            const auto baseline = times_.find(std::string("readdirAndLstat/") + size + "/real_time");
            const auto listing = times_.find(std::string("fileItems/") + size + "/real_time");
            if (baseline != times_.end() && listing != times_.end())
                std::printf("FileItem::items / readdir+lstat, %s entries: %.2f\n", size,
                            listing->second / baseline->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Folders::shared();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
