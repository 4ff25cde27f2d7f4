/*
 * Feeds fixed text to the parsers of 7-Zip's block listing and lsar's JSON listing and compares
 * the entries they return, so no archive or tool is involved. The last test takes indexed entries
 * like those the JSON parser returns and checks which indices a list of wanted paths selects.
 */
#include "actions/archives/EngineListing.h"

#include "support/ArchiveEntryPrinting.h"
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace ArchiveEngines;
using Archive::Entry;

// Builds a time in the local zone, because 7-Zip's listing gives its dates without an offset.
QDateTime local(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

const QString kHeader = QStringLiteral(
    "7-Zip [64] 16.02\n\nListing archive: /data/a.7z\n\n--\nPath = /data/a.7z\nType = 7z\n"
    "Physical Size = 219\n\n");

TEST(SevenZipListingTest, OnlyItemBlocksBecomeEntriesWithOrWithoutTheHyphenLine)
{
    // The blocks differ on purpose. The folder docs states a size of 100 but must come out as 0,
    // and its fraction of a second is dropped. The folder pics is known only by the D in its
    // attributes. The last two blocks have no usable path and give no entry.
    const QString items = QStringLiteral(
        "Path = docs\nSize = 100\nFolder = +\nModified = 2024-03-01 09:15:42.1234567\n\n"
        "Path = docs/a.txt\nSize = 6\nModified = 2024-03-01 09:15:42\nAttributes = A -rw-r--r--\n\n"
        "Path = pics\nSize = 0\nAttributes = D drwxr-xr-x\n\n"
        "Size = 9\n\n"
        "Path = \nSize = 9\n");
    const QList<Entry> expected{
        {"docs", 0, true, local(2024, 3, 1, 9, 15, 42)},
        {"docs/a.txt", 6, false, local(2024, 3, 1, 9, 15, 42)},
        {"pics", 0, true, std::nullopt},
    };
    EXPECT_EQ(parseSevenZipList(kHeader + "----------\n" + items), expected);
    EXPECT_EQ(parseSevenZipList(kHeader + items), expected);   // the header block has "Type"
}

TEST(SevenZipListingTest, OneBlockIsReadValueByValue)
{
    // A line splits at its first " = ", so "a = b.txt" survives as a name, while "Path=x" has no
    // separator and gives no path. A bad size or date costs only that value, not the entry, and a
    // repeated key takes its last value.
    const struct {
        const char* block;
        std::optional<Entry> entry;
    } cases[] = {
        {"Path = a = b.txt\nSize = 12", Entry{"a = b.txt", 12, false, std::nullopt}},
        {"Path = x\nSize = +12", Entry{"x", 12, false, std::nullopt}},
        {"Path = x\nSize = 1 2", Entry{"x", 0, false, std::nullopt}},
        {"Path = x\nSize = \nModified = ", Entry{"x", 0, false, std::nullopt}},
        {"Path = x\nModified = yesterday", Entry{"x", 0, false, std::nullopt}},
        {"Path = old\nPath = new\nSize = 3", Entry{"new", 3, false, std::nullopt}},
        {"Path = x\nType = zip", std::nullopt},
        {"Path=x", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(sevenZipEntry(item.block), item.entry) << item.block;
}

TEST(LsarListingTest, EntriesKeepTheirIndicesNamesAndDates)
{
    const QByteArray json = R"({"lsarFormatVersion": 2, "lsarContents": [
        {"XADFileName": "docs/", "XADIsDirectory": 1, "XADFileSize": 77, "XADIndex": 17,
         "XADLastModificationDate": "2024-03-01 09:15:42 +0100"},
        {"XADFileName": "docs//a.txt", "XADFileSize": 5000000000},
        {"XADFileName": ""},
        {"XADFileName": "b.txt", "XADFileSize": "12", "XADLastModificationDate": "someday"},
        {"XADFileName": "docs//", "XADIsDirectory": true}
    ]})";
    // 09:15:42 at an offset of +0100 is 08:15:42 in UTC.
    const QDateTime utc = QDateTime(QDate(2024, 3, 1), QTime(8, 15, 42), Qt::UTC);
    // An entry without XADIndex takes its position in the array. The nameless one at position 2 is
    // dropped but still counts, so b.txt gets 3. Slashes at the end of a name go, those inside it
    // stay.
    const QList<IndexedEntry> expected{
        {17, {"docs", 0, true, utc}},
        {1, {"docs//a.txt", 5000000000, false, std::nullopt}},
        {3, {"b.txt", 0, false, std::nullopt}},
        {4, {"docs", 0, true, std::nullopt}},
    };
    EXPECT_EQ(parseLsarJSON(json), expected);
}

TEST(LsarListingTest, OutputThatIsNotTheListingGivesNothing)
{
    // One item that is not an object, like the 7, voids the whole listing, including the good
    // entry before it.
    for (const char* output : {"not json", "[1, 2]", R"({"lsarContents": 3})",
                               R"({"lsarContents": [{"XADFileName": "a"}, 7]})", ""})
        EXPECT_TRUE(parseLsarJSON(output).isEmpty()) << output;
}

TEST(LsarListingTest, APathSelectsItselfAndWhatLiesBelowIt)
{
    const QList<IndexedEntry> entries{
        {4, {"docs", 0, true, std::nullopt}},
        {5, {"docs/a.txt", 1, false, std::nullopt}},
        {6, {"docs2/a.txt", 1, false, std::nullopt}},
        {7, {"pics/b.jpg", 1, false, std::nullopt}},
        {8, {"pics/b.jpg", 1, false, std::nullopt}},
    };
    // Being below a path is decided at a slash, so "docs" takes docs/a.txt but not docs2/a.txt,
    // and "doc" takes nothing. The result follows the order of the entries, not of the request,
    // and members that share a path are all chosen.
    EXPECT_EQ(indices(entries, {"docs"}), QList<qint64>({4, 5}));
    EXPECT_EQ(indices(entries, {"pics/b.jpg", "docs/a.txt"}), QList<qint64>({5, 7, 8}));
    EXPECT_EQ(indices(entries, {"doc"}), QList<qint64>());
}

} // namespace
} // namespace tarnwick::test
