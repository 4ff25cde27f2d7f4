/*
 * Checks the parsers that turn a server's listing text into RemoteEntry values: parseListing for
 * Unix and DOS style lines, parseMLSD for lines of facts, and mlsdDate and isSafeName on their
 * own. The Unix and DOS tests go through listing(), which fixes the current moment and the time
 * zone so that results don't depend on when or where they run. A bad date or size costs an entry
 * only that field, while a line with no usable name gives no entry at all.
 */
#include "remote/servers/ListingFormats.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// Unix and DOS lines carry no zone, so the caller supplies one. Berlin is never at UTC, so a
// parser that ignored the zone would give a different moment and fail the comparison.
const QTimeZone kBerlin("Europe/Berlin");

QDateTime at(int year, int month, int day, int hour, int minute, const QTimeZone& zone = kBerlin)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), zone);
}

// The default moment lies in mid June 2026, which puts a yearless "Feb  1 09:30" in 2026. Tests
// about the year pass their own moment.
QList<RemoteEntry> listing(const QString& text, const QDateTime& now = at(2026, 6, 15, 12, 0), bool single = false)
{
    return parseListing(text, now, kBerlin, single);
}

} // namespace

// Each unequal case differs from the entry in one field only, so a comparison that left that field
// out would fail here. The other tests compare whole entries and depend on this.
TEST(RemoteEntryTest, EqualityComparesAllFiveFields)
{
    const RemoteEntry entry{"a", false, 3, at(2024, 1, 2, 3, 4), false};
    EXPECT_EQ(entry, (RemoteEntry{"a", false, 3, at(2024, 1, 2, 3, 4), false}));
    EXPECT_NE(entry, (RemoteEntry{"b", false, 3, at(2024, 1, 2, 3, 4), false}));
    EXPECT_NE(entry, (RemoteEntry{"a", true, 3, at(2024, 1, 2, 3, 4), false}));
    EXPECT_NE(entry, (RemoteEntry{"a", false, 4, at(2024, 1, 2, 3, 4), false}));
    EXPECT_NE(entry, (RemoteEntry{"a", false, 3, std::nullopt, false}));
    EXPECT_NE(entry, (RemoteEntry{"a", false, 3, at(2024, 1, 2, 3, 4), true}));
}

TEST(ParseListingTest, UnixTimeWithoutYearTakesThisYearUnlessThatIsMoreThanADayAhead)
{
    struct Case {
        QDateTime now;
        int year;
    };
    // The line's date is 3 March, 14:05. Seen from 2 March, 14:05, the limit of one day falls
    // exactly on it and 2026 stands; seen from 14:04 the limit is a minute short, so the year
    // drops to 2025.
    const Case cases[] = {
        {at(2026, 6, 15, 12, 0), 2026},
        {at(2026, 3, 3, 14, 5), 2026},  // the same moment
        {at(2026, 3, 2, 14, 5), 2026},  // exactly a day ahead is still this year
        {at(2026, 3, 2, 14, 4), 2025},  // a minute more than a day ahead
        {at(2026, 1, 1, 0, 0), 2025},
    };
    for (const Case& c : cases) {
        const auto entries = listing(QStringLiteral("drwxr-xr-x  2 ann staff 4096 Mar  3 14:05 My Folder"), c.now);
        ASSERT_EQ(entries.size(), 1) << c.now.toString().toStdString();
        EXPECT_EQ(entries[0], (RemoteEntry{"My Folder", true, 4096, at(c.year, 3, 3, 14, 5), false}))
            << c.now.toString().toStdString();
    }
}

TEST(ParseListingTest, UnixLinesGiveTypeSizeNameAndDate)
{
    struct Case {
        QString line;
        RemoteEntry entry;
    };
    // After the date one blank ends the column and the rest is the name, so doubled and trailing
    // blanks survive. For a link the name stops before the arrow. A date with a year but no time
    // means midnight, and with columns missing the size is still the number before the month.
    const Case cases[] = {
        {"-rw-r--r--   1 ann  staff  12 Jan 10  2019 two  blanks ",
         {"two  blanks ", false, 12, at(2019, 1, 10, 0, 0), false}},
        {"lrwxrwxrwx   1 root root    9 Feb  1 09:30 data -> /srv/data",
         {"data", false, 9, at(2026, 2, 1, 9, 30), true}},
        // Month names in any case; a missing link count and group.
        {"-rw-r--r-- ann 0 DEC 24 2020 gift", {"gift", false, 0, at(2020, 12, 24, 0, 0), false}},
        // An ACL mark after the permissions, and a date that cannot be.
        {"-rw-r--r--+ 1 ann staff 5 Feb 31 2021 odd", {"odd", false, 5, std::nullopt, false}},
    };
    for (const Case& c : cases) {
        const auto entries = listing(c.line);
        ASSERT_EQ(entries.size(), 1) << c.line.toStdString();
        EXPECT_EQ(entries[0], c.entry) << c.line.toStdString();
    }
}

// The "total" line gives no entry, and the two dot entries are dropped in both modes. A name with
// a slash would point outside the listed folder, so only single mode lets "sub/file" through;
// ".hidden" is an ordinary name.
TEST(ParseListingTest, DotEntriesAreDroppedAndSlashesOnlyPassInSingleMode)
{
    const QString text = QStringLiteral("total 8\r\n"
                                        "drwxr-xr-x 2 a a 64 Jan  1  2020 .\r\n"
                                        "drwxr-xr-x 2 a a 64 Jan  1  2020 ..\r\n"
                                        "-rw-r--r-- 1 a a 1 Jan  1  2020 sub/file\r\n"
                                        "-rw-r--r-- 1 a a 2 Jan  1  2020 .hidden\r\n");
    QStringList listed;
    for (const RemoteEntry& entry : listing(text))
        listed << entry.name;
    EXPECT_EQ(listed, QStringList{".hidden"});
    QStringList single;
    for (const RemoteEntry& entry : listing(text, at(2026, 6, 15, 12, 0), true))
        single << entry.name;
    EXPECT_EQ(single, (QStringList{"sub/file", ".hidden"}));
}

TEST(ParseListingTest, DosLinesGiveDatesInTwelveAndTwentyFourHourTime)
{
    struct Case {
        QString line;
        RemoteEntry entry;
    };
    // Dates run month, day, year, so 05-06-21 is 6 May. Two-digit years turn at 70: 69 gives 2069
    // and 70 gives 1970. 12:00AM becomes 0:00, 12:15PM stays 12:15 and 01:00pm becomes 13:00.
    // Month 13 loses the date but keeps the entry, and folders get size 0.
    const Case cases[] = {
        {"12-31-99  11:59PM       <DIR>          Old Stuff", {"Old Stuff", true, 0, at(1999, 12, 31, 23, 59), false}},
        {"01-02-2024  12:00AM              512 notes.txt", {"notes.txt", false, 512, at(2024, 1, 2, 0, 0), false}},
        {"05-06-21  12:15PM                7 noon", {"noon", false, 7, at(2021, 5, 6, 12, 15), false}},
        {"05-06-69  01:00pm                7 late", {"late", false, 7, at(2069, 5, 6, 13, 0), false}},
        {"05-06-70  17:45                  7 plain", {"plain", false, 7, at(1970, 5, 6, 17, 45), false}},
        {"13-06-70  17:45      <dir>       bad month", {"bad month", true, 0, std::nullopt, false}},
    };
    for (const Case& c : cases) {
        const auto entries = listing(c.line);
        ASSERT_EQ(entries.size(), 1) << c.line.toStdString();
        EXPECT_EQ(entries[0], c.entry) << c.line.toStdString();
    }
}

TEST(ParseListingTest, GarbageAndEmptyRepliesGiveNothing)
{
    // Covers blank lines made of several kinds of break, lines that stop before a name, one very
    // long line, and a well-formed line whose whole name is a NUL character.
    const QString texts[] = {
        QString(), QStringLiteral("\n\r\n \u2028\u2029\v\f"), QStringLiteral("hello world"),
        QStringLiteral("drwxr-xr-x"), QStringLiteral("01-02-2024 12:00AM <DIR> "), QString(100000, u'x'),
        QString(QChar(0)), QStringLiteral("-rw-r--r-- 1 a a 1 Jan 1 2020 ") + QChar(0),
    };
    // Only the first 40 characters go into the message, as one of the texts is 100,000 long.
    for (const QString& text : texts)
        EXPECT_TRUE(listing(text).isEmpty()) << text.left(40).toStdString();
}

TEST(ParseListingTest, SizeTooLargeToReadCountsAsNone)
{
    // Twenty nines are more than any 64-bit integer can hold, signed or not. The entry must still
    // be listed, with size 0.
    const auto entries = listing(QStringLiteral("-rw-r--r-- 1 a a 99999999999999999999 Jan 1 2020 big"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].size, 0);
}

TEST(ParseListingTest, EveryLineBreakSplitsAndOrderIsKept)
{
    // Separates the lines with U+2028, U+0085 and a vertical tab instead of newlines, and the last
    // line has no break after it.
    const QString text = QStringLiteral("-rw-r--r-- 1 a a 1 Jan  1  2020 one\u2028"
                                        "-rw-r--r-- 1 a a 2 Jan  1  2020 two\u0085"
                                        "-rw-r--r-- 1 a a 3 Jan  1  2020 three\v"
                                        "-rw-r--r-- 1 a a 4 Jan  1  2020 four");
    QStringList names;
    for (const RemoteEntry& entry : listing(text))
        names << entry.name;
    EXPECT_EQ(names, (QStringList{"one", "two", "three", "four"}));
}

TEST(ParseMlsdTest, FactsGiveTypeSizeDateAndLinks)
{
    // Facts end at the first blank and all that follows is the name, so "report  .pdf" keeps both
    // blanks. The cdir and pdir lines stand for the folder itself and its parent and are dropped,
    // as are a line without a blank and a name with a slash. Fact names and the type match in any
    // case, sizd is read as a size, and an entry without a type counts as a file.
    const QString text = QStringLiteral(
        "type=cdir;modify=20240101000000; .\r\n"
        "type=pdir;modify=20240101000000; ..\r\n"
        "Type=DIR;Modify=20240102030405.123; Projects\r\n"
        "type=file;size=42;modify=2024; report  .pdf\r\n"
        "type=file;sizd=7; sized\r\n"
        "type=OS.unix=slink:/srv/data;size=9; data\r\n"
        "size=5; untyped\r\n"
        "type=file;size=x;=3;novalue=; odd\r\n"
        "noblank\r\n"
        "type=file; a/b\r\n");
    const QList<RemoteEntry> expected = {
        {"Projects", true, 0, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc()), false},
        {"report  .pdf", false, 42, std::nullopt, false},
        {"sized", false, 7, std::nullopt, false},
        {"data", false, 9, std::nullopt, true},
        {"untyped", false, 5, std::nullopt, false},
        {"odd", false, 0, std::nullopt, false},
    };
    EXPECT_EQ(parseMLSD(text), expected);
    EXPECT_TRUE(parseMLSD(QString()).isEmpty());
    EXPECT_TRUE(parseMLSD(QStringLiteral("\r\n\r\n")).isEmpty());
}

TEST(ParseMlsdTest, TimesNeedFourteenDigits)
{
    EXPECT_EQ(mlsdDate(QStringLiteral("20241231235959")),
              QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), QTimeZone::utc()));
    EXPECT_EQ(mlsdDate(QStringLiteral("20241231235959.999")),
              QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), QTimeZone::utc()));
    // Two of these have fourteen characters but not fourteen digits: one ends in x, the other
    // starts with a plus sign that a plain number conversion might accept. "20241332000000" has
    // the digits but names month 13.
    for (const char* value : {"2024", "2024123123595", "2024123123595x", "+0241231235959", "20241332000000", ""})
        EXPECT_EQ(mlsdDate(QString::fromLatin1(value)), std::nullopt) << value;
}

// A name must stay a single entry inside its folder, so empty names, the two dot names, and names
// with a slash or NUL are refused. Three dots, a leading dot, blanks and a backslash are ordinary
// characters in a name here.
TEST(IsSafeNameTest, RefusesWhatCannotBeOneEntry)
{
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral("/"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")})
        EXPECT_FALSE(isSafeName(name)) << name.toStdString();
    for (const QString& name : {QStringLiteral("..."), QStringLiteral(".profile"), QStringLiteral("my  file "),
                                QStringLiteral("a\\b")})
        EXPECT_TRUE(isSafeName(name)) << name.toStdString();
}
