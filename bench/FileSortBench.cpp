// Sorting a large listing by each sortable column, against std::sort of the
// same names with a plain code-unit comparison as the baseline; then single
// comparisons of names and paths, by localizedStandardCompare and by the
// ICU collator that defines its order.
//   build/bench/file_sort_bench
#include "core/files/FileItemSort.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>

using namespace tarnwick;

namespace {

// Builds one pseudo-random listing for each of two sizes, keeps both for the whole run, and times
// sorts and single comparisons of what they hold. The sort benchmarks choose a listing by their
// range argument, which therefore has to be one of the two cached sizes. The comparison benchmarks
// first reduce the smaller listing to a list of texts, then all go through one shared timing loop
// that differs only in the comparison passed to it. Registration happens at run time, because the
// sort benchmarks are made from a table of columns.
struct Pattern {
    const char* name;  // %1: a number
    const char* ext;
    const char* kind;
};

// The empty extension is what makes an entry a folder in listing(). The folder pattern is one of
// eight, so about an eighth of the items are folders.
const std::array<Pattern, 8> kPatterns{{
    {"IMG_%1.jpg", "jpg", "JPEG image"},
    {"Report %1 final.pdf", "pdf", "PDF document"},
    {"DSC%1.JPG", "jpg", "JPEG image"},
    {"notes-%1.txt", "txt", "Plain text document"},
    {"Screenshot 2024-03-%1 at 10.15.42.png", "png", "PNG image"},
    {"Invoice_%1.PDF", "pdf", "PDF document"},
    {"Project %1", "", "Folder"},
    {"track%1 (remastered).mp3", "mp3", "MP3 audio"},
}};

const std::array<QStringList, 6> kTagSets{{
    {}, {}, {"Red"}, {"Work", "Blue"}, {"Project X"}, {"Gray", "Orange"},
}};

QList<FileItem> listing(int count)
{
    // The fixed seed gives the same sequence of draws in every run. Adding, removing or reordering
    // a draw below changes all items after it, so timings from before and after such a change are
    // of different listings.
    std::mt19937 random(42);
    // The remainder is taken unsigned, so the result lies in 0 to bound - 1 and is never negative.
    // The bound must be above zero.
    const auto below = [&random](int bound) { return int(random() % unsigned(bound)); };
    const qint64 base = QDateTime(QDate(2015, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
    // Ten years of 365 days are 315,360,000 seconds, which still fits the int that below() takes.
    const int span = 10 * 365 * 24 * 3600;
    // Dates in UTC, as the listing reads them from statx.
    const auto date = [](qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); };

    QList<FileItem> items;
    items.reserve(count);
    for (int at = 0; at < count; ++at) {
        const Pattern& pattern = kPatterns[below(int(kPatterns.size()))];
        FileItem item;
        // Numbers are padded to at least four digits: 37 becomes 0037, while 12345 keeps its five.
        // With 10,000 items the draw runs to 19,999, so lengths are mixed and names can repeat.
        item.name = QString::fromLatin1(pattern.name).arg(below(count * 2), 4, 10, QLatin1Char('0'));
        item.url = QUrl::fromLocalFile(QStringLiteral("/home/user/Work/Folder %1/").arg(below(60)) + item.name);
        item.isDirectory = pattern.ext[0] == '\0';
        item.size = item.isDirectory ? 0 : below(1 << 30);
        item.dateModified = date(base + below(span));
        item.dateCreated = date(base + below(span));
        if (below(5) != 0)
            item.dateAdded = date(base + below(span));
        item.kind = QString::fromLatin1(pattern.kind);
        item.ext = QString::fromLatin1(pattern.ext);
        item.tags = kTagSets[below(int(kTagSets.size()))];
        // Untagged items get 5, above the 0 to 4 drawn for tagged ones. The rank is drawn apart
        // from the tags, so equal tags can carry different ranks.
        item.tagSortRank = item.tags.isEmpty() ? 5 : below(5);
        // About nine items in ten keep the comment of a new FileItem, so a sort by comment meets
        // mostly ties.
        if (below(10) == 0)
            item.comment = QStringLiteral("Checked %1 times").arg(below(100));
        items.append(item);
    }
    return items;
}

// The first call builds both listings, whichever size it asks for, and callers make it ahead of
// their timed loop. Any count other than 10,000 gets the large listing.
const QList<FileItem>& cachedListing(int count)
{
    static const QList<FileItem> small = listing(10'000);
    static const QList<FileItem> large = listing(100'000);
    return count == 10'000 ? small : large;
}

void sortByColumn(benchmark::State& state, FileItemKey key)
{
    const QList<FileItem>& source = cachedListing(int(state.range(0)));
    const FileItemOrder order = sortComparator({{key, true}});
    for (auto _ : state) {
        state.PauseTiming();
        QList<FileItem> items = source;
        // The copy above still shares its data with the source. Without this, the non-const
        // begin() would copy the whole list inside the timed part.
        items.detach();
        state.ResumeTiming();
        std::sort(items.begin(), items.end(), order);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What the display list does: positions sorted stably, derived keys worked
// out once per item.
void sortPositionsByColumn(benchmark::State& state, FileItemKey key)
{
    const QList<FileItem>& items = cachedListing(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(sortedPositions(items, {{key, true}}).data());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sortNamesByCodeUnits(benchmark::State& state)
{
    QStringList source;
    for (const FileItem& item : cachedListing(int(state.range(0))))
        source.append(item.name);
    for (auto _ : state) {
        state.PauseTiming();
        QStringList names = source;
        names.detach();
        state.ResumeTiming();
        // Digits are compared as characters here, so IMG_10000.jpg comes before IMG_9999.jpg.
        std::sort(names.begin(), names.end(),
                  [](const QString& first, const QString& second) { return QString::compare(first, second) < 0; });
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Pairs of texts from the listing: next to each other as listed (they
// differ early), or as sorted (they share long prefixes, as the last rounds
// of a sort compare them).
QStringList comparedTexts(FileItemKey key, bool sorted)
{
    // A copy, so that sorting it leaves the cached listing in its unsorted order for the other
    // benchmarks.
    QList<FileItem> items = cachedListing(10'000);
    if (sorted)
        std::sort(items.begin(), items.end(), sortComparator({{key, true}}));
    QStringList texts;
    for (const FileItem& item : items)
        texts.append(key == FileItemKey::path ? item.path() : item.name);
    return texts;
}

template <typename Compare>
void compareNeighbours(benchmark::State& state, const QStringList& texts, Compare compare)
{
    qsizetype at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compare(texts[at], texts[at + 1]));
        // The last pair starts at size - 2: with 10,000 texts, at runs from 0 to 9,998 and then
        // wraps. There must be at least two texts.
        if (++at == texts.size() - 1)
            at = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void compareByFunction(benchmark::State& state, FileItemKey key, bool sorted)
{
    // The texts are made, and sorted if asked, before the call begins, so none of that is timed.
    compareNeighbours(state, comparedTexts(key, sorted), localizedStandardCompare);
}

void compareByCollator(benchmark::State& state, FileItemKey key, bool sorted)
{
    // Opened once outside the loop, so only the comparisons are timed; the pointer closes it on
    // return.
    const icu::LocalUCollatorPointer collator = openStandardCollator(QLocale());
    compareNeighbours(state, comparedTexts(key, sorted), [&collator](const QString& first, const QString& second) {
        return ucol_strcoll(collator.getAlias(), QStringView(first).utf16(), int32_t(first.size()),
                            QStringView(second).utf16(), int32_t(second.size()));
    });
}

void compareByCodeUnits(benchmark::State& state, FileItemKey key, bool sorted)
{
    compareNeighbours(state, comparedTexts(key, sorted), [](const QString& first, const QString& second) {
        return QString::compare(first, second);
    });
}

const struct {
    const char* label;
    FileItemKey key;
} kColumns[] = {
    {"name", FileItemKey::name},
    {"comment", FileItemKey::comment},
    {"size", FileItemKey::size},
    {"dateModified", FileItemKey::dateModified},
    {"dateCreated", FileItemKey::dateCreated},
    {"tagSortRank", FileItemKey::tagSortRank},
    {"kind", FileItemKey::kind},
    {"ext", FileItemKey::ext},
    {"dateAddedOrPast", FileItemKey::dateAddedOrPast},
    {"path", FileItemKey::path},
    {"folderPath", FileItemKey::folderPath},
    {"tagText", FileItemKey::tagText},
};

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("baseline/names_QString_compare", sortNamesByCodeUnits)
        ->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
    // Each column yields two benchmarks at two sizes, so the twelve columns make 48 runs.
    for (const auto& column : kColumns) {
        benchmark::RegisterBenchmark((std::string("sort/") + column.label).c_str(), sortByColumn, column.key)
            ->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("positions/") + column.label).c_str(), sortPositionsByColumn,
                                     column.key)
            ->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
    }
    // Two texts, two orders and three comparisons make twelve benchmarks, with names such as
    // compare/collator/path/sorted.
    for (const auto& [label, key] : {std::pair{"name", FileItemKey::name}, std::pair{"path", FileItemKey::path}}) {
        for (const auto& [order, sorted] : {std::pair{"listed", false}, std::pair{"sorted", true}}) {
            const std::string pairs = std::string(label) + "/" + order;
            benchmark::RegisterBenchmark(("compare/localizedStandardCompare/" + pairs).c_str(), compareByFunction,
                                         key, sorted);
            benchmark::RegisterBenchmark(("compare/collator/" + pairs).c_str(), compareByCollator, key, sorted);
            benchmark::RegisterBenchmark(("compare/QString_compare/" + pairs).c_str(), compareByCodeUnits, key,
                                         sorted);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    registerBenchmarks();
    // Takes the library's own flags, such as the filter, out of argv. The benchmarks must be
    // registered before the run below, which picks from those it knows.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
