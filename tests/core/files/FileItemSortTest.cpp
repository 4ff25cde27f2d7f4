/*
 * Checks the ordering of file items in its three forms: sortComparator for whole key lists,
 * fastComparison for one key, and sortedPositions, which returns indexes instead of moved items.
 * The comparator is tested first against orders written out by hand. It then serves as the
 * reference: the later tests run std::stable_sort with it and demand the very same positions from
 * sortedPositions. Ties are therefore expected in listing order, in both directions. A table with
 * a pair of items per key lets the same checks run over the different columns.
 */
#include "core/files/FileItemSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Builds an item without touching the disk. Fields not set here keep equal values from item to
// item, so two items differ only where a test makes them.
FileItem named(const QString& name)
{
    FileItem item;
    item.url = QUrl::fromLocalFile(QStringLiteral("/data/") + name);
    item.name = name;
    item.dateModified = distantPast();
    item.dateCreated = distantPast();
    return item;
}

QStringList sortedNames(QList<FileItem> items, const QList<SortDescriptor>& order)
{
    // The stable sort leaves items that the comparator calls equal in the order given, which makes
    // the result predictable with ties.
    std::stable_sort(items.begin(), items.end(), sortComparator(order));
    QStringList names;
    for (const FileItem& item : items)
        names.append(item.name);
    return names;
}

QList<FileItem> namedItems(const QStringList& names)
{
    QList<FileItem> items;
    for (const QString& name : names)
        items.append(named(name));
    return items;
}

// Noon in March 2024, so day numbers from 1 to 31 are valid.
QDateTime day(int dayOfMonth)
{
    return QDateTime(QDate(2024, 3, dayOfMonth), QTime(12, 0), Qt::UTC);
}

// For every key: two items that differ only in that key, the first lower.
struct KeyCase {
    FileItemKey key;
    const char* label;
    // Both functions are applied to copies of one item, and each sets just the field its key
    // reads.
    std::function<void(FileItem&)> lower;
    std::function<void(FileItem&)> higher;
};

// Several pairs would sort the other way as plain text: "mp10" comes before "mp3" by characters,
// but 3 is less than 10. An absent added date is lower than a real one, and case must not matter,
// as with "apple" and "Banana".
const KeyCase kKeyCases[] = {
    {FileItemKey::name, "name",
     [](FileItem& i) { i.name = "Track 2"; }, [](FileItem& i) { i.name = "track 10"; }},
    {FileItemKey::comment, "comment",
     [](FileItem& i) { i.comment = "apple"; }, [](FileItem& i) { i.comment = "Banana"; }},
    {FileItemKey::size, "size",
     [](FileItem& i) { i.size = 0; }, [](FileItem& i) { i.size = 4096; }},
    {FileItemKey::dateModified, "dateModified",
     [](FileItem& i) { i.dateModified = day(1); }, [](FileItem& i) { i.dateModified = day(2); }},
    {FileItemKey::dateCreated, "dateCreated",
     [](FileItem& i) { i.dateCreated = distantPast(); }, [](FileItem& i) { i.dateCreated = day(1); }},
    {FileItemKey::tagSortRank, "tagSortRank",
     [](FileItem& i) { i.tagSortRank = 0; }, [](FileItem& i) { i.tagSortRank = 5; }},
    {FileItemKey::kind, "kind",
     [](FileItem& i) { i.kind = "document"; }, [](FileItem& i) { i.kind = "Folder"; }},
    {FileItemKey::ext, "ext",
     [](FileItem& i) { i.ext = "mp3"; }, [](FileItem& i) { i.ext = "mp10"; }},
    {FileItemKey::dateAddedOrPast, "dateAddedOrPast",
     [](FileItem& i) { i.dateAdded.reset(); }, [](FileItem& i) { i.dateAdded = day(1); }},
    {FileItemKey::path, "path",
     [](FileItem& i) { i.url = QUrl::fromLocalFile("/data/Shots 2/b.png"); },
     [](FileItem& i) { i.url = QUrl::fromLocalFile("/data/shots 10/a.png"); }},
    // The holding folder decides even where the whole paths sort the other way.
    {FileItemKey::folderPath, "folderPath",
     [](FileItem& i) { i.url = QUrl::fromLocalFile("/data/b/z.png"); },
     [](FileItem& i) { i.url = QUrl::fromLocalFile("/data/b.x/a.png"); }},
    {FileItemKey::tagText, "tagText",
     [](FileItem& i) { i.tags = QStringList{"Blue", "Red"}; },
     [](FileItem& i) { i.tags = QStringList{"Red"}; }},
};

TEST(FileItemSortTest, EveryKeyOrdersByItsOwnValueBothWays)
{
    for (const KeyCase& keyCase : kKeyCases) {
        SCOPED_TRACE(keyCase.label);
        FileItem lower = named("same");
        FileItem higher = lower;
        keyCase.lower(lower);
        keyCase.higher(higher);

        const auto forward = sortComparator({{keyCase.key, true}});
        EXPECT_TRUE(forward(lower, higher));
        EXPECT_FALSE(forward(higher, lower));
        // An item must not go before itself; std::stable_sort requires this of its comparator.
        EXPECT_FALSE(forward(lower, lower));

        // Descending swaps the two sides and does not negate the answer. A negation would put
        // equal items before each other.
        const auto reverse = sortComparator({{keyCase.key, false}});
        EXPECT_TRUE(reverse(higher, lower));
        EXPECT_FALSE(reverse(lower, higher));
        EXPECT_FALSE(reverse(higher, higher));

        // The single-key form answers with a three-way result, where zero means equal.
        const auto comparison = fastComparison({keyCase.key, true});
        ASSERT_TRUE(comparison.has_value());
        EXPECT_TRUE((*comparison)(lower, higher) < 0);
        EXPECT_TRUE((*comparison)(higher, lower) > 0);
        EXPECT_TRUE((*comparison)(higher, higher) == 0);
    }
}

TEST(FileItemSortTest, NamesSortNaturallyIgnoringCase)
{
    // The digits in "IMG_7" and "IMG_0042" are compared as numbers, 7 before 42, despite the
    // leading zeros. "Čaj" sorts among the letters near C and not after "zebra", where its code
    // point would put it.
    const QList<FileItem> items = namedItems({"Report 10 final.pdf", "Banana", "IMG_0042.jpg",
                                              "report 2 final.pdf", "apple", "IMG_7.jpg",
                                              "Čaj", "zebra"});
    const QStringList forward{"apple", "Banana", "Čaj", "IMG_7.jpg", "IMG_0042.jpg",
                              "report 2 final.pdf", "Report 10 final.pdf", "zebra"};
    EXPECT_EQ(sortedNames(items, {{FileItemKey::name, true}}), forward);

    // No two names tie here, so the descending order is exactly the ascending one reversed.
    QStringList reverse = forward;
    std::reverse(reverse.begin(), reverse.end());
    EXPECT_EQ(sortedNames(items, {{FileItemKey::name, false}}), reverse);
}

TEST(FileItemSortTest, LaterKeysBreakTiesOfEarlierOnes)
{
    QList<FileItem> items = namedItems({"b", "empty", "a", "c", "big"});
    // Sizes match the names by position: "b", "a" and "c" share size 10 and leave their order to
    // the second key.
    const QList<qint64> sizes{10, 0, 10, 10, 99};
    for (qsizetype at = 0; at < items.size(); ++at)
        items[at].size = sizes[at];

    EXPECT_EQ(sortedNames(items, {{FileItemKey::size, true}, {FileItemKey::name, true}}),
              (QStringList{"empty", "a", "b", "c", "big"}));
    // Each key has its own direction: the sizes now fall, while the three names of size 10 still
    // rise.
    EXPECT_EQ(sortedNames(items, {{FileItemKey::size, false}, {FileItemKey::name, true}}),
              (QStringList{"big", "a", "b", "c", "empty"}));
    EXPECT_EQ(sortedNames(items, {{FileItemKey::size, false}, {FileItemKey::name, false}}),
              (QStringList{"big", "c", "b", "a", "empty"}));
}

TEST(FileItemSortTest, ItemsEqualUnderEveryKeyGoBeforeNeither)
{
    FileItem first = named("Notes.txt");
    FileItem second = named("notes.TXT");  // case alone does not tell names apart
    first.dateAdded.reset();
    second.dateAdded = distantPast();      // an absent added date is the distant past
    // The URLs differ as well, but path is not among the keys, so it must not serve as a hidden
    // tie-break.
    second.url = QUrl::fromLocalFile("/elsewhere/notes.TXT");

    const auto order = sortComparator({{FileItemKey::name, true},
                                       {FileItemKey::dateAddedOrPast, false},
                                       {FileItemKey::size, true}});
    // False both ways is how a comparator says that two items are equal.
    EXPECT_FALSE(order(first, second));
    EXPECT_FALSE(order(second, first));
}

TEST(FileItemSortTest, WithoutAKnownKeyItemsSortByName)
{
    // A value outside the enumeration, as a sort setting that no longer matches a column might
    // give.
    const auto unknown = static_cast<FileItemKey>(-1);
    EXPECT_FALSE(fastComparison({unknown, true}).has_value());

    QList<FileItem> items = namedItems({"file10", "File1", "file2"});
    // By size the order would be "file10", "file2", "File1", the reverse of the order by name, so
    // the two cannot be confused.
    items[0].size = 1;  // would come first if size were used
    items[1].size = 3;
    items[2].size = 2;
    const QStringList byName{"File1", "file2", "file10"};
    EXPECT_EQ(sortedNames(items, {}), byName);
    // When no key is left after dropping the unknown one, its descending flag is dropped with it
    // and names sort ascending.
    EXPECT_EQ(sortedNames(items, {{unknown, false}}), byName);
    // An unknown key is dropped, the rest still apply.
    EXPECT_EQ(sortedNames(items, {{unknown, true}, {FileItemKey::size, true}}),
              (QStringList{"file10", "file2", "File1"}));
}

} // namespace

TEST(FileItemSortTest, SortedPositionsFollowTheComparatorForEveryKeyAndDirection)
{
    // Paths, folders and tags that order differently from the names.
    QList<FileItem> items;
    // "/a/zeta 2.txt" and "/a/Zeta 2.txt" differ in case alone, so they tie by name and path and
    // the size has to decide.
    const struct {
        const char* path;
        QStringList tags;
        qint64 size;
    } rows[] = {
        {"/b/Zeta 10.txt", {"Work"}, 3},  {"/a/zeta 2.txt", {}, 3},
        {"/c/Alpha.txt", {"Red", "Work"}, 1}, {"/a/b/alpha.txt", {"Blue"}, 2},
        {"/B/beta.txt", {"red"}, 2},     {"/a/Zeta 2.txt", {"Work"}, 1},
    };
    for (const auto& row : rows) {
        FileItem item = named(QUrl::fromLocalFile(row.path).fileName());
        item.url = QUrl::fromLocalFile(row.path);
        item.tags = row.tags;
        // The rank is a stored field, so it has to be worked out from the tags here to agree with
        // them.
        item.tagSortRank = FileItem::tagRank(row.tags);
        item.size = row.size;
        items.append(item);
    }
    for (const KeyCase& keyCase : kKeyCases) {
        for (const bool ascending : {true, false}) {
            // Size breaks the ties of the key under test. Where size is that key, the second entry
            // has no effect.
            const QList<SortDescriptor> order{{keyCase.key, ascending}, {FileItemKey::size, true}};
            SCOPED_TRACE(std::string(keyCase.label) + (ascending ? " ascending" : " descending"));
            QList<FileItem> expected = items;
            std::stable_sort(expected.begin(), expected.end(), sortComparator(order));
            QList<FileItem> positioned;
            for (const qsizetype at : sortedPositions(items, order))
                positioned.append(items[at]);
            // Whole items are compared, so two tied items in the wrong order are noticed even when
            // their names match.
            EXPECT_EQ(positioned, expected);
        }
    }
    // An empty listing gives an empty result, not an error.
    EXPECT_EQ(sortedPositions({}, {{FileItemKey::path, true}}), std::vector<qsizetype>{});
}

// The date columns are compared as instants worked out once per item: the
// order must be the one the dates themselves give, across local and UTC
// dates, an absent added date, an invalid date and equal instants, with ties
// kept in listing order.
TEST(FileItemSortTest, DateColumnPositionsOrderAsTheDatesDo)
{
    const QDateTime noon(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    // Entries 0 and 2 are one instant in local time and in UTC, so they tie. The one a millisecond
    // later must stay apart from them, and the date in 1969 lies before the epoch, where instants
    // counted from it are negative.
    const std::vector<std::optional<QDateTime>> dates{
        noon.toLocalTime(), std::nullopt, noon, noon.addSecs(-1).toLocalTime(), distantPast(),
        QDateTime(), noon.addMSecs(1), std::nullopt, QDateTime(QDate(1969, 7, 20), QTime(20, 17), Qt::UTC)};
    QList<FileItem> items;
    for (size_t at = 0; at < dates.size(); ++at) {
        FileItem item = named(QString::number(at));
        item.dateModified = dates[at].value_or(distantPast());
        // Takes the dates from the end of the list, so this column orders differently from the
        // other two. Absent dates become invalid ones here, which gives three invalid dates that
        // must tie with one another.
        item.dateCreated = dates[dates.size() - 1 - at].value_or(QDateTime());
        item.dateAdded = dates[at];
        items.append(item);
    }
    for (const FileItemKey key : {FileItemKey::dateModified, FileItemKey::dateCreated, FileItemKey::dateAddedOrPast}) {
        for (const bool ascending : {true, false}) {
            const QList<SortDescriptor> order{{key, ascending}};
            // Packs both loop values into one number: an odd trace is ascending, an even one
            // descending.
            SCOPED_TRACE(int(key) * 2 + int(ascending));
            // The names are the row numbers, so a list of names shows exactly which row went
            // where, ties included.
            QStringList expected = sortedNames(items, order);
            QStringList positioned;
            for (const qsizetype at : sortedPositions(items, order))
                positioned.append(items[at].name);
            EXPECT_EQ(positioned, expected);
        }
    }
}

// A folder's listing sorted by path: every path is the folder's and the
// name, whose key serves; an item whose path is not (a folder's URL with its
// trailing "/", a name shown otherwise than stored, an item of a subfolder)
// makes every path keyed whole. Large enough for the pool, with ties, several scripts, stale and
// missing name keys and digits of another script.
TEST(FileItemSortTest, AOneFolderListingSortsByPathAsTheComparatorDoes)
{
    const QStringList stems = {u"Track"_s, u"track"_s, u"\u00C9t\u00E9"_s, u"ete"_s, u"a b"_s, u"a.b"_s,
                               u"\u044F\u0431\u043B\u043E\u043A\u043E"_s, u"chata"_s, u"hrad"_s,
                               u"\u6771\u4EAC"_s, u"1\u0663"_s, u"-"_s};
    QList<FileItem> items;
    for (int at = 0; at < 25'000; ++at) {
        // With 12 stems and 307 numbers a name comes round again after 12 * 307 = 3684 items, so
        // each occurs six or seven times among the 25,000.
        FileItem item = named(stems[at % stems.size()] + QString::number((at * 7919) % 307));
        item.url = QUrl::fromLocalFile(u"/data/Shots 10/"_s + item.name);
        // A third of the items carry the key of their own name, a third the key of another name
        // and a third none. The order must follow the names in all three cases.
        if (at % 3 == 1)
            item.nameKey = NameSortKey::of(item.name);
        else if (at % 3 == 2)
            item.nameKey = NameSortKey::of(u"zzz stale"_s);
        items.append(item);
    }
    // Each variant changes one item among 25,000, so a single exception has to be noticed wherever
    // it stands in the listing.
    QList<FileItem> withFolderURL = items;
    withFolderURL[7].url = QUrl::fromLocalFile(u"/data/Shots 10/"_s + withFolderURL[7].name + u"/"_s);
    QList<FileItem> withShownName = items;
    // Only the name changes. The URL still ends in the stored one, so the name can no longer stand
    // for the path.
    withShownName[9].name = u"Shown otherwise"_s;
    QList<FileItem> withDeeperItem = items;
    withDeeperItem[11].url = QUrl::fromLocalFile(u"/data/Shots 10/zz/"_s + withDeeperItem[11].name);
    for (const QList<FileItem>* listing : {&items, &withFolderURL, &withShownName, &withDeeperItem}) {
        for (const bool ascending : {true, false}) {
            const QList<SortDescriptor> order{{FileItemKey::path, ascending}};
            // Indexes are sorted instead of items: equal names are told apart by position, so a
            // lost tie order shows.
            std::vector<qsizetype> expected(size_t(listing->size()));
            std::iota(expected.begin(), expected.end(), qsizetype(0));
            const FileItemOrder less = sortComparator(order);
            std::stable_sort(expected.begin(), expected.end(), [&](qsizetype first, qsizetype second) {
                return less((*listing)[first], (*listing)[second]);
            });
            EXPECT_EQ(sortedPositions(*listing, order), expected) << ascending;
        }
    }
}

// A listing large enough to be sorted in blocks on the pool, full of ties
// (stability shows) and names in several scripts; some items carry the key
// their listing made, some a key made before they were renamed, some none,
// and some names have digits of another script, which go without a key.
TEST(FileItemSortTest, LargeListsSortInPositionsAsTheComparatorDoesForEveryKey)
{
    // The empty stem gives names that are digits alone, and "Track" and "track" give ties between
    // names spelled differently.
    const QStringList stems = {u"Track"_s, u"track"_s, u"\u00C9t\u00E9"_s, u"ete"_s,
                               u"\u044F\u0431\u043B\u043E\u043A\u043E"_s, u"chata"_s, u"hrad"_s, u"IMG_"_s,
                               u"\u6771\u4EAC"_s, u"1\u0663"_s, u""_s};
    const QStringList tagSets[] = {{}, {u"Red"_s}, {u"Work"_s, u"Blue"_s}};
    QList<FileItem> items;
    const int count = 30'000;
    for (int at = 0; at < count; ++at) {
        // Pads to a width of at most two, so 5 also occurs as "05"; longer numbers are not cut.
        FileItem item = named(stems[at % stems.size()] + QString::number((at * 7919) % 211).rightJustified(at % 3, u'0'));
        // Spreads the items over 13 folders, so whole paths and holding folders form groups with
        // many members.
        item.url = QUrl::fromLocalFile(u"/data/%1/"_s.arg(at % 13) + item.name);
        item.comment = stems[(at / 3) % stems.size()];
        item.kind = stems[(at / 5) % 4];
        item.ext = at % 4 == 0 ? QString() : u"jpg"_s;
        item.tags = tagSets[at % 3];
        item.tagSortRank = FileItem::tagRank(item.tags);
        // There are 97 different sizes for 30,000 items, so about 300 items tie on each.
        item.size = (at * 31) % 97;
        // The remainder keeps the day between 1 and 28. The other two dates are left equal on
        // every item, so sorting by them must return the listing order in both directions.
        item.dateModified = day(1 + at % 28);
        // One item in five has a key of its own name and one in five a key of another name; the
        // remaining three have none.
        if (at % 5 == 1)
            item.nameKey = NameSortKey::of(item.name);
        else if (at % 5 == 2)
            item.nameKey = NameSortKey::of(u"zzz stale"_s);
        items.append(item);
    }
    for (const KeyCase& keyCase : kKeyCases) {
        for (const bool ascending : {true, false}) {
            const QList<SortDescriptor> order{{keyCase.key, ascending}};
            SCOPED_TRACE(std::string(keyCase.label) + (ascending ? " ascending" : " descending"));
            std::vector<qsizetype> expected(size_t(items.size()));
            std::iota(expected.begin(), expected.end(), qsizetype(0));
            const FileItemOrder less = sortComparator(order);
            // Sorting indexes avoids copying 30,000 items for each key and direction, and gives
            // the same form that sortedPositions returns.
            std::stable_sort(expected.begin(), expected.end(),
                             [&](qsizetype first, qsizetype second) { return less(items[first], items[second]); });
            EXPECT_EQ(sortedPositions(items, order), expected);
        }
    }
}
