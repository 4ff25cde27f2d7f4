// Listing a folder into FileItems, beside the least a listing can do: read
// the folder and ask for each entry's status (what `ls -l` does); then what
// a tab does with such a listing every time it is assigned or filtered:
// sort it (by each column, folders first) and filter it into display rows;
// how long the main thread of a tab is kept from its event loop while the
// folder lists, while it refreshes after one new file with everything
// selected, and per type-to-select keystroke; and the memory a listing
// takes per item.
#include "core/files/FileItem.h"
#include "core/listing/DisplayList.h"
#include "core/listing/FolderListing.h"
#include "core/listing/ListingJob.h"
#include "core/panes/TabModel.h"
#include "core/panes/TypeSelect.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/NativePath.h"

#include "ProcessStatus.h"
#include "TimesReporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>

using namespace tarnwick;

namespace {

constexpr std::array<const char*, 7> kExtensions{".jpg", ".txt", ".pdf", ".mp4", ".md", ".pptx", ""};

// Names as a user's folders hold them: plain ASCII beside accented Latin,
// Cyrillic and CJK names, all with digit runs.
constexpr std::array<const char*, 7> kStems{
    "entry %06lld", "IMG_%06lld", "Café résumé %06lld", "Отчёт за %06lld",
    "写真 %06lld", "Ölçüm Şubat %06lld", "Report v%06lld final",
};

// Folders of 10,000 and 100,000 entries, made once for the whole run: mostly
// files of a few kinds, a day old, some hidden, every hundredth a folder and every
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
            std::array<char, 64> stem;
            std::snprintf(stem.data(), stem.size(), kStems[index % kStems.size()],
                          static_cast<long long>(index));
            std::array<char, 96> name;
            std::snprintf(name.data(), name.size(), "%s%s%s", index % 50 == 0 ? "." : "",
                          stem.data(), kExtensions[index % kExtensions.size()]);
            const std::string path = std::string(folder.constData()) + '/' + name.data();
            if (index % 100 == 1) {
                ::mkdir(path.c_str(), 0755);
            } else if (index % 500 == 3) {
                ::symlink("entry 000002.pdf", path.c_str());
            } else {
                const int file = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
                ::write(file, name.data(), std::strlen(name.data()));
                // A day old, as most of a folder one opens is: only files
                // just written are watched for their size.
                const timespec dayAgo{::time(nullptr) - 86'400, 0};
                const timespec times[2]{dayAgo, dayAgo};
                ::futimens(file, times);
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

// Typed into the filter field: a few entries hold it, and its capitals and
// accents are to be ignored, so every name is folded to be tested.
const DisplayList::Options kFiltered{.filter = QStringLiteral("RESUMÉ 01")};

// The items a listing makes are kept by the tab that asked, and what it
// lets go of is freed off its main thread: freeing them is not timed, nor
// is making the URLs the caller hands in.
void fileItems(benchmark::State& state)
{
    const QList<QUrl> urls = entryURLs(state.range(0));
    for (auto _ : state) {
        QList<FileItem> items = FileItem::items(urls);
        benchmark::DoNotOptimize(items.constData());
        state.PauseTiming();
        items = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What a tab's listing does: the folder read, then its entries' items.
void folderListing(benchmark::State& state)
{
    const QUrl folder = fileURL(Folders::shared().path(state.range(0)));
    for (auto _ : state) {
        FolderListing listing = FolderListing::readLocal(folder);
        benchmark::DoNotOptimize(listing.items.constData());
        state.PauseTiming();
        listing = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The part of a tab's listing that runs on one thread: the folder's names
// read, before the workers make their items.
void folderNames(benchmark::State& state)
{
    const QString folder = QFile::decodeName(Folders::shared().path(state.range(0)));
    for (auto _ : state) {
        const DirectoryNames names = directoryNames(folder);
        benchmark::DoNotOptimize(names.block.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A new listing: sorted anew by one column (the second argument, a
// FileItemKey), then filtered.
void displayListSortAndFilter(benchmark::State& state)
{
    const QList<FileItem>& items = listedItems(state.range(0));
    const QList<SortDescriptor> order{{FileItemKey(state.range(1)), true}};
    for (auto _ : state) {
        const SortedItems sorted = DisplayList::sorted(items, order, kFiltered.foldersFirst);
        const DisplayList list(sorted, kFiltered);
        benchmark::DoNotOptimize(list.rows.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A keystroke in the filter field: the sorted items are kept, and the rows
// it replaces are freed off the main thread, so freeing them is not timed.
void filterKeystroke(benchmark::State& state, const DisplayList::Options& options)
{
    const SortedItems sorted = DisplayList::sorted(listedItems(state.range(0)),
                                                       kFiltered.sortOrder, kFiltered.foldersFirst);
    for (auto _ : state) {
        std::optional<DisplayList> list(std::in_place, sorted, options);
        benchmark::DoNotOptimize(list->rows.size());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void displayListFilter(benchmark::State& state)
{
    filterKeystroke(state, kFiltered);
}

// The keystroke that empties the filter field: every row is shown again.
void displayListFilterCleared(benchmark::State& state)
{
    filterKeystroke(state, DisplayList::Options{});
}

// Runs the event loop until `done` holds, and answers the longest time the
// loop was kept from turning meanwhile, in milliseconds: a zero-interval
// timer fires on every turn of an idle loop, so the gaps between its shots
// are the main thread's blocks.
double longestBlock(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticks.start(0);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return double(longest) / 1e6;
}

// Waits for the listings a tab left running (refreshes its watcher asked
// for), so that none outlives the benchmark.
void settle()
{
    ListingJob::threadPool().waitForDone();
    QCoreApplication::processEvents();
}

bool loaded(const TabModel& tab)
{
    return !tab.isLoading() && tab.displayItems().size() > 1;
}

QSet<QUrl> everyRow(const TabModel& tab)
{
    QSet<QUrl> rows;
    for (const FileItem& row : tab.displayItems())
        rows.insert(row.url);
    return rows;
}

// A tab opens the folder: the longest block from the request until its
// rows are there.
void tabOpensFolder(benchmark::State& state)
{
    const QUrl folder = fileURL(Folders::shared().path(state.range(0)));
    double longest = 0;
    for (auto _ : state) {
        TabModel tab(folder);
        longest = std::max(longest, longestBlock([&] { return loaded(tab); }));
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = longest;
}

// One new file in the open folder with every row selected: the longest
// block from the refresh until the new row is there.
void tabRefreshesAfterOneNewFile(benchmark::State& state)
{
    const QByteArray folder = Folders::shared().path(state.range(0));
    TabModel tab(fileURL(folder));
    longestBlock([&] { return loaded(tab); });
    const QByteArray added = folder + "/added by the refresh.txt";
    double longest = 0;
    for (auto _ : state) {
        tab.setSelection(everyRow(tab));
        const qsizetype before = tab.items().size();
        ::close(::open(added.constData(), O_CREAT | O_WRONLY, 0644));
        tab.refresh();
        longest = std::max(longest, longestBlock([&] { return tab.items().size() == before + 1; }));
        state.PauseTiming();
        ::unlink(added.constData());
        tab.refresh();
        longestBlock([&] { return tab.items().size() == before; });
        settle();
        state.ResumeTiming();
    }
    settle();
    state.counters["longest_block_ms"] = longest;
}

// Type-to-select with every row selected, then from the row it found, then
// a repeated letter that steps on from the selected row: the longest
// keystroke.
void typeSelectKeystroke(benchmark::State& state)
{
    TabModel tab(fileURL(Folders::shared().path(state.range(0))));
    longestBlock([&] { return loaded(tab); });
    double longest = 0;
    double now = 0;
    for (auto _ : state) {
        tab.setSelection(everyRow(tab));
        TypeSelect typing;
        // Each key with the seconds since the one before: the repeat starts
        // a sequence of its own after a pause.
        for (const auto& [key, pause] : {std::pair{"r", 0.1}, {"e", 0.1}, {"p", 0.1}, {"o", 0.1},
                                         {"r", 2.0}, {"r", 0.1}}) {
            QElapsedTimer clock;
            clock.start();
            typing.step(QString::fromLatin1(key), tab, now += pause);
            longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
        }
    }
    settle();
    state.counters["longest_keystroke_ms"] = longest;
}

// The peak memory a listing takes per item (the resident set's high-water
// mark, reset before the listing, over what was resident before it), and
// how much of what the items keep is their names' sort keys.
void listingMemory(benchmark::State& state)
{
    const QUrl folder = fileURL(Folders::shared().path(state.range(0)));
    double peak = 0;
    double keys = 0;
    for (auto _ : state) {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) {
            state.SkipWithError("the resident set's high-water mark cannot be reset");
            return;
        }
        reset.close();
        const qint64 before = statusBytes("VmRSS");
        const FolderListing listing = FolderListing::readLocal(folder);
        peak = double(statusBytes("VmHWM") - before) / double(state.range(0));
        // A key's bytes, its array's header and the allocator's own word.
        qint64 keyBytes = 0;
        for (const FileItem& item : listing.items) {
            if (const QByteArray* key = item.nameKey.keyFor(item.name))
                keyBytes += key->capacity() + 32;
        }
        keys = double(keyBytes) / double(state.range(0));
    }
    state.counters["peak_bytes_per_item"] = peak;
    state.counters["key_bytes_per_item"] = keys;
}

constexpr FileItemKey kColumns[] = {
    FileItemKey::name,         FileItemKey::comment,         FileItemKey::size,
    FileItemKey::dateModified, FileItemKey::dateCreated,     FileItemKey::tagSortRank,
    FileItemKey::kind,         FileItemKey::ext,             FileItemKey::dateAddedOrPast,
    FileItemKey::path,         FileItemKey::folderPath,      FileItemKey::tagText,
};

void everyColumn(benchmark::internal::Benchmark* benchmark)
{
    for (const FileItemKey column : kColumns)
        benchmark->Args({100'000, int64_t(column)});
}

// First, while the allocator holds no freed memory that a listing could
// take without growing the resident set.
BENCHMARK(listingMemory)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readdirAndLstat)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fileItems)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(folderNames)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(folderListing)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(displayListSortAndFilter)->Apply(everyColumn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(displayListFilter)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(displayListFilterCleared)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(tabOpensFolder)->Arg(10'000)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(tabRefreshesAfterOneNewFile)->Arg(10'000)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(typeSelectKeystroke)->Arg(10'000)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table, then how many times the baseline each listing
// took, and the display list's times beside the listing's.
class RatioReporter : public TimesReporter {
public:

    void printRatios() const
    {
        for (const char* size : {"10000", "100000"}) {
            const std::string count(size);
            const double baseline = time("readdirAndLstat/" + count);
            if (baseline == 0)
                continue;
            std::printf("%s entries, beside readdir+lstat (%.1f ms):\n", size, baseline);
            for (const char* name : {"fileItems", "folderNames", "folderListing", "displayListFilter",
                                     "displayListFilterCleared"}) {
                if (const double measured = time(std::string(name) + "/" + count))
                    std::printf("  %-28s %8.1f ms  %5.2fx\n", name, measured, measured / baseline);
            }
            for (const FileItemKey column : kColumns) {
                const std::string name = "displayListSortAndFilter/" + count + "/" + std::to_string(int(column));
                if (const double measured = time(name))
                    std::printf("  sort+filter by column %-6d %8.1f ms  %5.2fx\n", int(column), measured,
                                measured / baseline);
            }
        }
    }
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
