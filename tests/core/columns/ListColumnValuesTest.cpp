/*
 * Checks the texts a list shows in its columns and how those columns sort. Quick values come
 * straight from the fields of a FileItem, slow ones are read from disk through a URL, and a cache
 * keeps slow texts by item, modification time and column. The last tests tie column names to sort
 * keys. Tests get a temporary home, but the cache is shared by the whole process, so they cannot
 * assume that it starts empty.
 */
#include "core/columns/ListColumnValues.h"

#include "core/files/FileFormatting.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"
#include "support/PlistFixtures.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace tarnwick {
namespace {

const QString kDash = QStringLiteral("—");

class ListColumnValuesTest : public test::TempHomeTest {};

TEST_F(ListColumnValuesTest, QuickValuesShowADashForDatesThatAreNotThere)
{
    // The item is filled in by hand and its file is never created, which shows that these columns
    // need no disk access; path and parent are derived from the URL.
    FileItem item;
    item.url = fileURL(temp / "Notes/plan.txt");
    item.kind = "Plain Text";
    item.ext = "txt";
    item.comment = "draft";
    item.tags = {"Red", "Work"};
    EXPECT_EQ(columnText("created", item), kDash);
    EXPECT_EQ(columnText("added", item), kDash);
    EXPECT_EQ(columnText("tags", item), "Red, Work");
    EXPECT_EQ(columnText("kind", item), "Plain Text");
    EXPECT_EQ(columnText("ext", item), "txt");
    EXPECT_EQ(columnText("comment", item), "draft");
    EXPECT_EQ(columnText("path", item), temp / "Notes/plan.txt");
    EXPECT_EQ(columnText("parent", item), temp / "Notes");
    // No value is different from a dash here: it says that this function does not serve the
    // column, while a dash says that the column applies but has nothing to show.
    for (const char* slowOrUnknown : {"owner", "opened", "version", "name", "bogus"})
        EXPECT_EQ(columnText(slowOrUnknown, item), std::nullopt) << slowOrUnknown;

    const QDateTime date(QDate(2024, 3, 9), QTime(14, 5));
    item.dateCreated = date;
    // A date in the distant past counts as missing, just like an unset one. Empty tags, on the
    // other hand, give an empty text and no dash.
    item.dateAdded = distantPast();
    item.tags = {};
    EXPECT_EQ(columnText("created", item), fileDateFormatter.string(date));
    EXPECT_EQ(columnText("added", item), kDash);
    EXPECT_EQ(columnText("tags", item), "");
}

TEST_F(ListColumnValuesTest, OwnerGroupAndAccessComeFromTheEntry)
{
    const QString file = temp.file("shared.txt", "x");
    const QByteArray native = nativePath(file);
    // Giving a file to another user needs root, and the link further down is expected to belong to
    // root for the same reason. The names also depend on the system's user and group databases,
    // where 65534 has to be nobody and nogroup.
    ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(native.constData(), 0754), 0);
    const QUrl url = fileURL(file);
    EXPECT_EQ(slowColumnText("owner", url, false), "nobody");
    EXPECT_EQ(slowColumnText("group", url, false), "nogroup");
    EXPECT_EQ(slowColumnText("access", url, false), "rwxr-xr--");

    // A link shows its own entry, not the file it leads to.
    const QString link = temp / "link";
    ASSERT_TRUE(QFile::link(file, link));
    // The link was made by the test process and not passed to chown, so it keeps that owner. Linux
    // reports mode 0777 for symbolic links, which differs from the 0754 of the target.
    EXPECT_EQ(slowColumnText("owner", fileURL(link), false), "root");
    EXPECT_EQ(slowColumnText("access", fileURL(link), false), "rwxrwxrwx");

    // A missing entry gives a dash, and so does an unknown column, where columnText() would return
    // no value at all.
    const QUrl gone = fileURL(temp / "gone.txt");
    for (const char* column : {"owner", "group", "access", "opened", "bogus"})
        EXPECT_EQ(slowColumnText(column, gone, false), kDash) << column;
}

TEST_F(ListColumnValuesTest, PermissionTextReadsTheNineLowestBits)
{
    // The last mode also carries the regular-file type and the set-user-ID bit. Both lie above the
    // lowest nine bits and are ignored, which leaves 0640, or rw-r-----.
    const QList<std::pair<unsigned int, QString>> cases{
        {0755, "rwxr-xr-x"}, {0644, "rw-r--r--"}, {0, "---------"}, {0100640 | 04000, "rw-r-----"}};
    for (const auto& [mode, text] : cases)
        EXPECT_EQ(permissionText(mode), text) << mode;
}

TEST_F(ListColumnValuesTest, APackageShowsTheVersionOfItsInfoPlist)
{
    struct Case {
        QString package;
        QString infoPlace;
        QByteArray entries;
        bool binary;
        QString version;
    };
    const QByteArray shortAndLong = test::xmlPlist(
        {{"CFBundleVersion", "<string>812</string>"}, {"CFBundleShortVersionString", "<string>2.4.1</string>"}});
    const QByteArray onlyBuild = test::xmlPlist({{"CFBundleVersion", "<string>77</string>"}});
    const QByteArray numberOnly = test::xmlPlist({{"CFBundleShortVersionString", "<integer>3</integer>"}});
    // The short version wins over the build number, which is used only when the short one is
    // absent. The list may be binary or XML and may lie under Contents or directly in the package.
    // An integer in place of a string, unreadable content and a missing list each give a dash.
    const QList<Case> cases{
        {"Binary.app", "Contents/Info.plist", shortAndLong, true, "2.4.1"},
        {"Xml.app", "Contents/Info.plist", shortAndLong, false, "2.4.1"},
        {"Flat.bundle", "Info.plist", onlyBuild, true, "77"},
        {"Number.app", "Contents/Info.plist", numberOnly, false, kDash},
        {"Broken.app", "Contents/Info.plist", "not a property list", false, kDash},
        {"Empty.app", "Contents/Readme", "", false, kDash},
    };
    for (const Case& c : cases) {
        temp.file(c.package + u'/' + c.infoPlace,
                  c.binary ? test::binaryPlist(temp, c.entries) : c.entries);
        const FileItem item(fileURL(temp / c.package));
        ASSERT_TRUE(item.isPackage) << c.package.toStdString();
        EXPECT_EQ(slowColumnText("version", item.url, item.isPackage), c.version)
            << c.package.toStdString();
    }
    // A folder that is not a package is not looked into.
    temp.file("Plain/Contents/Info.plist", shortAndLong);
    EXPECT_EQ(slowColumnText("version", fileURL(temp / "Plain"), false), kDash);
}

TEST_F(ListColumnValuesTest, DateLastOpenedComesFromTheRecentlyUsedList)
{
    // The space in the name makes the encoded URL differ from the plain path, so the lookup has to
    // cope with percent-encoding in the list.
    const QString file = temp.file("report one.pdf", "%PDF");
    const QString other = temp.file("other.txt", "x");
    const QString list = XdgFolders::dataHome() + "/recently-used.xbel";
    auto writeList = [&](const QByteArray& visited, time_t stamp) {
        const QByteArray href = fileURL(file).toEncoded();
        QFile xbel(list);
        ASSERT_TRUE(xbel.open(QIODevice::WriteOnly | QIODevice::Truncate));
        xbel.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
                   "<bookmark href=\"" + href + "\" added=\"2024-01-01T08:00:00Z\" "
                   "modified=\"2024-02-01T09:30:00.5Z\" visited=\"" + visited + "\"/>\n"
                   "</xbel>\n");
        // The file is closed before its time is set, because buffered data written later would
        // move the modification time again. Setting the stamps by hand makes the two versions
        // differ even when they are written within the same moment.
        xbel.close();
        const struct utimbuf times{stamp, stamp};
        ASSERT_EQ(::utime(QFile::encodeName(list).constData(), &times), 0);
    };
    // At this point no list has been written, which must read as never opened and not as an error.
    EXPECT_EQ(slowColumnText("opened", fileURL(file), false), kDash);

    QDir().mkpath(XdgFolders::dataHome());
    writeList("2024-05-06T07:08:09.123456Z", 1'000'000);
    // The six fractional digits are cut to milliseconds, .123456 to 123. This visit in May is
    // later than the change in February, so the visit is shown.
    const QDateTime visited(QDate(2024, 5, 6), QTime(7, 8, 9, 123), Qt::UTC);
    EXPECT_EQ(slowColumnText("opened", fileURL(file), false), fileDateFormatter.string(visited));
    EXPECT_EQ(slowColumnText("opened", fileURL(other), false), kDash);

    // A visit older than the last change shows the change; the list is
    // read again because its modification time moved.
    writeList("2023-01-01T00:00:00Z", 2'000'000);
    const QDateTime modified(QDate(2024, 2, 1), QTime(9, 30, 0, 500), Qt::UTC);
    EXPECT_EQ(slowColumnText("opened", fileURL(file), false), fileDateFormatter.string(modified));
}

TEST_F(ListColumnValuesTest, TheCacheHoldsFiftyThousandAndOneEntriesThenEmpties)
{
    auto item = [](int number) {
        FileItem made;
        made.url = QUrl::fromLocalFile(QStringLiteral("/cache/%1").arg(number));
        made.dateModified = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        return made;
    };
    // Entries left by other tests are unknown: fill until the cache empties,
    // which the first entry disappearing shows.
    cacheColumnText("first", "owner", item(0));
    int number = 1;
    // The entry of item(0) vanishes only when a store empties the cache. From a nearly empty cache
    // that takes about 50,000 stores, so the limit of twice the capacity ends the loop if emptying
    // never happens.
    while (cachedColumnText("owner", item(0))) {
        cacheColumnText("v", "owner", item(number));
        ++number;
        ASSERT_LT(number, 2 * kColumnCacheCapacity);
    }
    // The store that emptied it left only its own entry: 50,000 more fit.
    const int survivor = number - 1;
    // After this loop the cache holds the survivor and 50,000 more, one above the capacity. The
    // next store, with a number not used before, finds it over the limit, empties it and leaves
    // its own entry alone.
    for (int added = 0; added < kColumnCacheCapacity; ++added)
        cacheColumnText("v", "owner", item(number + added));
    EXPECT_EQ(cachedColumnText("owner", item(survivor)), "v");
    EXPECT_EQ(cachedColumnText("owner", item(number + kColumnCacheCapacity - 1)), "v");

    cacheColumnText("last", "owner", item(-1));
    EXPECT_EQ(cachedColumnText("owner", item(survivor)), std::nullopt);
    EXPECT_EQ(cachedColumnText("owner", item(number)), std::nullopt);
    EXPECT_EQ(cachedColumnText("owner", item(-1)), "last");
}

TEST_F(ListColumnValuesTest, ANewModificationTimeOrColumnMissesTheCache)
{
    FileItem item;
    item.url = fileURL(temp / "a.txt");
    item.dateModified = QDateTime::fromMSecsSinceEpoch(1'700'000'000'250);
    cacheColumnText("alice", "owner", item);
    EXPECT_EQ(cachedColumnText("owner", item), "alice");
    EXPECT_EQ(cachedColumnText("group", item), std::nullopt);
    FileItem changed = item;
    // One millisecond is enough to miss, so times must not be rounded to seconds in the cache key.
    // The entry for the old time stays and is still found.
    changed.dateModified = item.dateModified.addMSecs(1);
    EXPECT_EQ(cachedColumnText("owner", changed), std::nullopt);
    EXPECT_EQ(cachedColumnText("owner", item), "alice");
}

TEST_F(ListColumnValuesTest, SortableColumnsMapToSortKeysAndBack)
{
    // The names tag and tags are separate columns: one sorts by rank, the other by the joined
    // text. The way back to a column ignores the direction, and a key outside the known ones has
    // no column.
    const QList<std::pair<QString, FileItemKey>> cases{
        {"name", FileItemKey::name},         {"tag", FileItemKey::tagSortRank},
        {"size", FileItemKey::size},         {"comment", FileItemKey::comment},
        {"modified", FileItemKey::dateModified}, {"kind", FileItemKey::kind},
        {"ext", FileItemKey::ext},           {"created", FileItemKey::dateCreated},
        {"added", FileItemKey::dateAddedOrPast}, {"path", FileItemKey::path},
        {"parent", FileItemKey::folderPath}, {"tags", FileItemKey::tagText},
    };
    for (const auto& [column, key] : cases) {
        EXPECT_EQ(sortComparator(column, false), (SortDescriptor{key, false})) << column.toStdString();
        EXPECT_EQ(columnID(SortDescriptor{key, true}), column);
    }
    for (const char* unsortable : {"opened", "owner", "group", "access", "version", "bogus"})
        EXPECT_EQ(sortComparator(unsortable, true), std::nullopt) << unsortable;
    EXPECT_EQ(columnID(SortDescriptor{static_cast<FileItemKey>(99), true}), std::nullopt);
}

TEST_F(ListColumnValuesTest, AnItemWithoutADateAddedSortsOldestByAdded)
{
    // The middle item has no date at all, yet it must come before one dated 1,000 seconds after
    // the epoch. Ascending order is therefore none, old, new, which is positions 1, 2, 0.
    QList<FileItem> items(3);
    items[0].name = "new";
    items[0].dateAdded = QDateTime::fromSecsSinceEpoch(2'000'000'000);
    items[1].name = "none";
    items[2].name = "old";
    items[2].dateAdded = QDateTime::fromSecsSinceEpoch(1'000);
    const std::optional<SortDescriptor> byAdded = sortComparator("added", true);
    ASSERT_TRUE(byAdded);
    EXPECT_EQ(sortedPositions(items, {*byAdded}), (std::vector<qsizetype>{1, 2, 0}));
}

} // namespace
} // namespace tarnwick
