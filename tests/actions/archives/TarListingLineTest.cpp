/*
 * Checks the reading of tar's long listing, line by line and as a whole. A line gives an entry
 * with path, size, date and link target, or nothing when it has no member to give. The listing's
 * dates have either a time or a year, so each call is handed a fixed "now" from which a missing
 * year is worked out. Escaped names are compared as bytes, and the reading of a whole listing is
 * held against the reading of its single lines.
 */
#include "actions/archives/TarListingLine.h"

#include "platform/files/NativePath.h"
#include "support/ArchiveEntryPrinting.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace Archive;

// The hour and minute default to midnight, which is what a date with a year but no time is
// expected to give.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

TEST(TarListingLineTest, LinesGiveMembers)
{
    const QDateTime now = local(2025, 6, 15, 12, 0);
    // A name ending in a slash is a folder with size 0, even where the mode says file and the size
    // says 10. An unknown month costs the entry just its date. A line whose name is empty, or
    // whose name stands where the time should be, gives no entry.
    const struct {
        const char* line;
        std::optional<Entry> entry;
    } cases[] = {
        {"drwxr-xr-x  0 user   staff       0 Jan  5 10:30 Photos/",
         Entry{"Photos", 0, true, local(2025, 1, 5, 10, 30)}},
        {"lrwxr-xr-x  0 user   staff       0 Mar  1  2021 link -> target",
         Entry{"link", 0, false, local(2021, 3, 1), QStringLiteral("target"), true}},
        {"-rw-r--r--  0 user   staff    1234 Jan  2 12:34 notes/a.txt",
         Entry{"notes/a.txt", 1234, false, local(2025, 1, 2, 12, 34)}},
        {"-rw-r--r--  0 user   staff    1234 Jan  2 12:34 my notes/a b.txt",
         Entry{"my notes/a b.txt", 1234, false, local(2025, 1, 2, 12, 34)}},
        {"-rw-r--r--  0 user   staff      10 Jan  2 12:34 made/",
         Entry{"made", 0, true, local(2025, 1, 2, 12, 34)}},
        {"-rw-r--r--  0 user   staff      10 Foo  2 12:34 odd.txt",
         Entry{"odd.txt", 10, false, std::nullopt}},
        {"-rw-r--r--  0 user   staff      10 Jan  2 odd.txt", std::nullopt},
        {"-rw-r--r--  0 user   staff      10 Jan  2 12:34 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(tarEntry(item.line, now), item.entry) << item.line;
}

// bsdtar under LC_ALL=C writes every byte that is not printable ASCII as an
// escape; the member's name is its own bytes again.
TEST(TarListingLineTest, EscapedNamesComeBackAsTheirBytes)
{
    const QDateTime now = local(2025, 6, 15);
    // Raw strings keep the backslashes as tar writes them. Three octal digits make one byte, so
    // \303\251 becomes c3 a9, but in \\351 the first pair is a plain backslash and 351 stays as
    // text.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {R"(./caf\303\251.txt)", "./caf\xc3\xa9.txt"},
        {R"(./raw\351.txt)", "./raw\xe9.txt"},
        {R"(./back\\slash.txt)", "./back\\slash.txt"},
        {R"(./new\nline)", "./new\nline"},
        {R"(./tab\tand\\351)", "./tab\tand\\351"},
    };
    for (const auto& item : cases) {
        const std::optional<Entry> entry
            = tarEntry(QStringLiteral("-rw-r--r--  0 root   root  0 Dec 17 23:01 ") + item.name, now);
        ASSERT_TRUE(entry) << item.name;
        // Compared as native bytes, because a lone e9 is not valid UTF-8 and must still come back
        // unchanged.
        EXPECT_EQ(nativePath(entry->path), item.bytes) << item.name;
    }
}

// A long listing is read in parts; the members still come in its order,
// each as its own line gives it.
TEST(TarListingLineTest, AWholeListingReadsLikeItsLinesOneByOne)
{
    const QDateTime now = local(2025, 6, 15);
    QStringList lines;
    QString listing;
    for (int index = 0; index < 20000; ++index) {
        // The remainders mix months, days, times and years. Index 7 gives size 7, "Jan 8 10:7" and
        // "dir 0/file 7", with a space in the path and a one-digit minute.
        lines.append(QStringLiteral("-rw-r--r--  0 root   root  %1 %2 %3 %4 dir %5/file %6")
                         .arg(index)
                         .arg(index % 3 ? "Jan" : "Dec")
                         .arg(1 + index % 28)
                         .arg(index % 5 ? QStringLiteral("10:%1").arg(index % 60) : QStringLiteral("2019"))
                         .arg(index / 100)
                         .arg(index));
        listing += lines.last() + u'\n';
        // True at 0, 7000 and 14000, so lines without a member fall at the start of the listing as
        // well as further in.
        if (index % 7000 == 0)
            listing += QStringLiteral("total 12\n\n");   // no member, and an empty line
    }
    const QList<Entry> entries = tarEntries(listing, now);
    // Has to hold before the loop, which uses one index for both lists.
    ASSERT_EQ(entries.size(), lines.size());
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const std::optional<Entry> alone = tarEntry(lines[index], now);
        ASSERT_TRUE(alone && entries[index] == *alone) << lines[index].toStdString();
    }
}

TEST(TarListingLineTest, ATimeMoreThanADayAheadBelongsToTheYearBefore)
{
    const QDateTime now = local(2025, 1, 3, 12, 0);
    // The limit is noon on 4 January. 11:00 that day is 23 hours ahead and stays in 2025; 12:01 is
    // a minute past the limit and goes to 2024. A written year is taken as it is. The month's case
    // doesn't matter, ":" reads as midnight, and a day that doesn't exist, such as 30 February,
    // gives no date.
    const struct {
        const char* month;
        const char* day;
        const char* timeOrYear;
        std::optional<QDateTime> date;
    } cases[] = {
        {"Dec", "31", "23:59", local(2024, 12, 31, 23, 59)},
        {"Jan", "4", "11:00", local(2025, 1, 4, 11, 0)},    // within a day: this year
        {"Jan", "4", "12:01", local(2024, 1, 4, 12, 1)},
        {"JAN", "2", "9:5", local(2025, 1, 2, 9, 5)},
        {"Jan", "2", ":", local(2025, 1, 2)},
        {"Mar", "1", "2021", local(2021, 3, 1)},
        {"Foo", "1", "2021", std::nullopt},
        {"Mar", "x", "2021", std::nullopt},
        {"Feb", "30", "2021", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(tarDate(item.month, item.day, item.timeOrYear, now), item.date)
            << item.month << " " << item.day << " " << item.timeOrYear;
}

} // namespace
} // namespace tarnwick::test
