/*
 * Runs small tables of texts through csvSeparator and csvRows and compares the answers with
 * hand-written ones. The separator is first guessed from the text, and rows are then split at a
 * separator the caller passes in, so the two functions are checked apart from each other. Each
 * table entry is a whole case, and a new rule needs only a new entry.
 */
#include "files/text/CsvText.h"

#include <gtest/gtest.h>

using namespace tarnwick;

TEST(CsvTextTest, TheSeparatorIsTheMostFrequentOfTheFirstLineWithTiesToTheEarlier)
{
    struct Case {
        QString text;
        QChar separator;
    };
    // Ties follow a fixed order of comma, semicolon, tab, not the order in the text: "a;b;c,d,e"
    // holds two of each and gives the comma, though a semicolon comes first. A line with no
    // candidate also gives the comma.
    const Case cases[] = {
        {QStringLiteral("a;b;c,d,e"), u','},
        {QStringLiteral("a;b;c;d,e,f"), u';'},
        {QStringLiteral("a b c"), u','},
        {QStringLiteral(""), u','},
        {QStringLiteral("a\tb\tc;d"), u'\t'},
        {QStringLiteral("a;b\tc"), u';'},
        // Only the first line counts, whichever break ends it.
        {QStringLiteral("a;b\r\nc,d,e,f,g"), u';'},
        {QStringLiteral("a;b\rc,d,e,f,g"), u';'},
        // Quotes are not looked at.
        {QStringLiteral("\"a,b,c\";d;e"), u','},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvSeparator(c.text), c.separator) << c.text.toStdString();
}

TEST(CsvTextTest, RowsSplitAtSeparatorsAndBreaksHonouringQuotes)
{
    using Rows = QList<QStringList>;
    struct Case {
        const char* what;
        QString text;
        QChar separator;
        Rows rows;
    };
    // A line without characters yields no row, while ",,\n" yields one row of three empty fields.
    // An unterminated quote takes the rest of the text, breaks included.
    const Case cases[] = {
        {"plain", QStringLiteral("a,b\nc,d"), u',', {{"a", "b"}, {"c", "d"}}},
        {"quoted separator", QStringLiteral("\"a,b\",c"), u',', {{"a,b", "c"}}},
        {"quoted break", QStringLiteral("\"line 1\nline 2\",x\ny"), u',', {{"line 1\nline 2", "x"}, {"y"}}},
        {"doubled quote", QStringLiteral("\"say \"\"hi\"\"\",z"), u',', {{"say \"hi\"", "z"}}},
        {"final break", QStringLiteral("a,b\n"), u',', {{"a", "b"}}},
        {"blank lines", QStringLiteral("a\n\n\nb\n"), u',', {{"a"}, {"b"}}},
        {"separators only", QStringLiteral(",,\n"), u',', {{"", "", ""}}},
        {"byte-order mark", QStringLiteral("\uFEFFname;size"), u';', {{"name", "size"}}},
        {"crlf", QStringLiteral("a,b\r\nc\r\n"), u',', {{"a", "b"}, {"c"}}},
        {"lone cr", QStringLiteral("a,b\rc"), u',', {{"a", "b"}, {"c"}}},
        {"inner quote", QStringLiteral("5\" disk,x"), u',', {{"5\" disk", "x"}}},
        {"after a closing quote", QStringLiteral("\"ab\"cd,e"), u',', {{"abcd", "e"}}},
        {"unterminated quote", QStringLiteral("\"abc,d\ne"), u',', {{"abc,d\ne"}}},
        {"empty quoted field", QStringLiteral("\"\",x"), u',', {{"", "x"}}},
        {"tab", QStringLiteral("a\tb c\td"), u'\t', {{"a", "b c", "d"}}},
        {"empty", QStringLiteral(""), u',', {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvRows(c.text, c.separator), c.rows) << c.what;
}
