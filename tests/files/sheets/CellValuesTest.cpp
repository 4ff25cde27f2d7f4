/*
 * Pins down, case by case, how raw worksheet values turn into text. A cell's number format decides
 * through dateKind whether its number is a date or time; dateText then writes the serial day
 * number in that form, while numberText writes plain numbers. columnIndex turns a cell reference
 * into a column counted from 0.
 */
#include "files/sheets/CellValues.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpreadsheetConvert;
using namespace Qt::StringLiterals;

TEST(CellValuesTest, BuiltInFormatsDecideByIdAndCustomOnesByTheLettersOfTheirCode)
{
    struct Case {
        int id;
        std::optional<QString> code;
        std::optional<DateKind> kind;
    };
    // The letter m is read by its company: beside s in mm:ss it means minutes, alone in mmm it
    // means months, and yyyy-mm-dd hh:mm holds both. Letters in quotes, after a backslash or in a
    // colour name don't count.
    const Case cases[] = {
        {14, std::nullopt, DateKind::date},
        {17, std::nullopt, DateKind::date},
        {18, std::nullopt, DateKind::time},
        {22, std::nullopt, DateKind::dateTime},
        {45, std::nullopt, DateKind::time},
        {47, std::nullopt, DateKind::time},
        {2, std::nullopt, std::nullopt},
        {0, std::nullopt, std::nullopt},
        // A built-in id below 164 is not redefined by the workbook's code.
        {100, u"yyyy"_s, std::nullopt},
        {164, std::nullopt, std::nullopt},
        {164, u"dd/mm/yyyy"_s, DateKind::date},
        {165, u"h:mm"_s, DateKind::time},
        {166, u"mm:ss"_s, DateKind::time},
        {167, u"mmm"_s, DateKind::date},
        {168, u"yyyy-mm-dd hh:mm"_s, DateKind::dateTime},
        {169, u"[h]:mm:ss"_s, DateKind::time},
        {170, u"0.00"_s, std::nullopt},
        // The d of "Red" would make it a date if the colour were read.
        {171, u"[Red]0"_s, std::nullopt},
        {172, u"0 \"days\""_s, std::nullopt},
        {173, u"\\d0"_s, std::nullopt},
        {174, u"YYYY"_s, DateKind::date},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateKind(c.id, c.code), c.kind) << c.id << " " << c.code.value_or(u"-"_s).toStdString();
}

TEST(CellValuesTest, ColumnsAreTheLeadingLettersInBijectiveBase26)
{
    struct Case {
        QString reference;
        int column;
    };
    // Letters count from A = 1, the result from 0: BA is 2 × 26 + 1 = 53 and gives 52, XFD is 24 ×
    // 676 + 6 × 26 + 4 = 16384 and gives 16383. Reading stops at the first digit, so B2C3 is
    // column 1.
    const Case cases[] = {
        {u"A1"_s, 0},       {u"a1"_s, 0},     {u"17"_s, 0},           {u""_s, 0},
        {u"Z9"_s, 25},      {u"AA1"_s, 26},   {u"BA7"_s, 52},         {u"XFD"_s, 16383},
        {u"XFD1048576"_s, 16383},             {u"B2C3"_s, 1},
        // A run of letters far past any column saturates instead of wrapping.
        {u"ZZZZZZZZZZZZZZZZ1"_s, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnIndex(c.reference), c.column) << c.reference.toStdString();
}

TEST(CellValuesTest, NumbersLoseTheirNoiseAndOtherTextsStayAsTheyAre)
{
    struct Case {
        QString value;
        QString text;
    };
    // Results carry at most 15 significant digits, which turns 0.30000000000000004 into 0.3 and
    // puts the 16-digit 1000000000000000 in exponent form. Text that isn't wholly a finite number,
    // be it for a leading space or an overflow like 1e400, comes back unchanged.
    const Case cases[] = {
        {u"45292"_s, u"45292"_s},
        {u"0.30000000000000004"_s, u"0.3"_s},
        {u"-0.50"_s, u"-0.5"_s},
        {u"3.0"_s, u"3"_s},
        {u"1E3"_s, u"1000"_s},
        {u"1e20"_s, u"1e+20"_s},
        {u"-0"_s, u"0"_s},
        {u"+3"_s, u"3"_s},
        {u"999999999999999"_s, u"999999999999999"_s},
        {u"1000000000000000"_s, u"1e+15"_s},
        {u"0.1"_s, u"0.1"_s},
        {u"123.456"_s, u"123.456"_s},
        {u" 5"_s, u" 5"_s},
        {u"\t5"_s, u"\t5"_s},
        {u"5 kg"_s, u"5 kg"_s},
        {u"1e400"_s, u"1e400"_s},
        {u"nan"_s, u"nan"_s},
        {u"inf"_s, u"inf"_s},
        {u"abc"_s, u"abc"_s},
        {u""_s, u""_s},
        {u"1,5"_s, u"1,5"_s},
        {u"5\u00A0"_s, u"5\u00A0"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << c.value.toStdString();
}

TEST(CellValuesTest, SerialDayNumbersBecomeDatesAndTimesInEitherSystem)
{
    struct Case {
        double serial;
        DateKind kind;
        bool date1904;
        QString text;
    };
    // Day 0 of the 1900 system falls on 1899-12-30, so dates agree with Excel from 61 on, after
    // the 29 February 1900 that Excel counts. The 1904 system lies 1462 days later. The last case
    // is 0.86 seconds short of midnight and mustn't round up into the next day.
    const Case cases[] = {
        {45292, DateKind::date, false, u"2024-01-01"_s},
        {1, DateKind::date, false, u"1899-12-31"_s},
        {61, DateKind::date, false, u"1900-03-01"_s},
        {45292.5, DateKind::dateTime, false, u"2024-01-01 12:00:00"_s},
        {45292, DateKind::dateTime, false, u"2024-01-01"_s},
        {0.25, DateKind::time, false, u"06:00:00"_s},
        {1.25, DateKind::time, false, u"06:00:00"_s},
        {45292, DateKind::date, true, u"2028-01-02"_s},
        {0, DateKind::date, true, u"1904-01-01"_s},
        // Rounded to the second, halves away from zero.
        {0.5 / 86400, DateKind::time, false, u"00:00:01"_s},
        {0.4 / 86400, DateKind::time, false, u"00:00:00"_s},
        {2958465.99999, DateKind::date, false, u"9999-12-31"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateText(c.serial, c.kind, c.date1904), c.text) << c.serial;
}
