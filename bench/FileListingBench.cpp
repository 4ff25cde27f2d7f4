// Listing a folder into FileItems, beside the least a listing can do: read
// the folder and ask for each entry's status (what `ls -l` does); then what
// a tab does with such a listing every time it is assigned or filtered:
// sort it (by name, folders first) and filter it into display rows.
#include "core/files/FileItem.h"
#include "core/listing/DisplayList.h"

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

QList<QUrl> entryURLs(qsizetype count)
{
    const QByteArray folder = Folders::shared().path(count);
    const QString prefix = QFile::decodeName(folder) + u'/';
    QList<QUrl> urls;
    urls.reserve(count);
    readFolder(folder, [&](int, const char* name) {
        urls.append(QUrl::fromLocalFile(prefix + QFile::decodeName(name)));
    });
    return urls;
}

// The items of a folder as a listing gives them, read once per size.
const QList<FileItem>& listedItems(qsizetype count)
{
    static std::map<qsizetype, QList<FileItem>> listed;
    auto found = listed.find(count);
    if (found == listed.end())
        found = listed.emplace(count, FileItem::items(entryURLs(count))).first;
    return found->second;
}

// Typed into the filter field: about one entry in ten holds it, and its
// capitals and accent are to be ignored.
const DisplayList::Options kFiltered{.filter = QStringLiteral("ÉNTRY 01")};

void fileItems(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<FileItem> items = FileItem::items(entryURLs(state.range(0)));
        benchmark::DoNotOptimize(items.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A new listing: sorted anew, then filtered.
void displayListSortAndFilter(benchmark::State& state)
{
    const QList<FileItem>& items = listedItems(state.range(0));
    for (auto _ : state) {
        const QList<FileItem> sorted =
            DisplayList::sorted(items, kFiltered.sortOrder, kFiltered.foldersFirst);
        const DisplayList list(sorted, kFiltered);
        benchmark::DoNotOptimize(list.rows.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A keystroke in the filter field: the sorted items are kept.
void displayListFilter(benchmark::State& state)
{
    const QList<FileItem> sorted = DisplayList::sorted(listedItems(state.range(0)),
                                                       kFiltered.sortOrder, kFiltered.foldersFirst);
    for (auto _ : state) {
        const DisplayList list(sorted, kFiltered);
        benchmark::DoNotOptimize(list.rows.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(readdirAndLstat)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fileItems)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(displayListSortAndFilter)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(displayListFilter)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table, then how many times the baseline each listing
// took, and the display list's times beside the listing's.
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
        const auto listing = times_.find("fileItems/100000/real_time");
        const auto sortAndFilter = times_.find("displayListSortAndFilter/100000/real_time");
        const auto filter = times_.find("displayListFilter/100000/real_time");
        if (listing != times_.end() && sortAndFilter != times_.end() && filter != times_.end())
            std::printf("100000 entries: listing %.1f ms, display list sort+filter %.1f ms, "
                        "filter alone %.1f ms\n",
                        listing->second, sortAndFilter->second, filter->second);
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
