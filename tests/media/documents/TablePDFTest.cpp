/*
 * Checks how delimited text becomes a printed table. Most tests convert a small file to PDF and
 * look at the text and size of its pages, while one inspects the HTML that tablePage builds from
 * rows. Together they cover the choice of separator and encoding, the escaping of cells, the limit
 * on printed rows, the page orientation and the refusal of an empty table.
 */
#include "media/documents/ConvertError.h"
#include "media/documents/DocumentConversion.h"
#include "media/documents/TablePDF.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"
#include "media/documents/PdfFacts.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

using TablePDFTest = test::PdfConversionTest;

TEST_F(TablePDFTest, SeparatorsByExtensionAndFirstLine)
{
    // A tab file keeps the comma inside its cell. The semicolon in the first line of the second
    // file makes it the separator despite the csv extension. In the third, quotes protect a comma
    // and a doubled quote stands for one.
    const struct {
        const char* name;
        const char* content;
        const char* expected;
    } table[] = {
        {"t.tsv", "name\tnote\nAnn\tone, two\n", "one, two"},
        {"s.csv", "name;note\nAnn;one\n", "Ann one"},
        {"c.csv", "name,note\n\"Ann, B\",\"say \"\"hi\"\"\"\n", "Ann, B say \"hi\""},
    };
    for (const auto& row : table) {
        const test::PdfFacts facts = toPDF(QString::fromUtf8(row.name), row.content);
        // Cells may come out of the PDF on separate lines, so runs of white space are reduced to
        // single spaces first.
        EXPECT_TRUE(facts.firstPageText.simplified().contains(QString::fromUtf8(row.expected)))
            << row.name << ": " << facts.firstPageText.toStdString();
    }
}

TEST_F(TablePDFTest, TagCharactersArePrintedAndCentralEuropeanLettersKept)
{
    const test::PdfFacts tags = toPDF(u"tags.csv"_s, "a,b\n<b>bold</b>,x & y\n");
    EXPECT_TRUE(tags.firstPageText.contains(u"<b>bold</b>"_s)) << tags.firstPageText.toStdString();
    EXPECT_TRUE(tags.firstPageText.contains(u"x & y"_s));
    // "Šárka Žlutý kůň" in Windows-1250.
    const test::PdfFacts czech = toPDF(u"cz.csv"_s, "jm\xe9no\n\x8a\xe1rka \x8elut\xfd k\xf9\xf2\n");
    EXPECT_TRUE(czech.firstPageText.contains(u"Šárka Žlutý kůň"_s)) << czech.firstPageText.toStdString();
}

TEST_F(TablePDFTest, TheFirstRowIsHeaderCellsAndLongTablesEndWithTheNote)
{
    // The limit of 10,000 rows includes the header. Of these 10,001 rows, r0 to r9999 are printed
    // and r10000 is the one the note counts; exactly 10,000 rows get no note.
    QList<QStringList> rows;
    for (int row = 0; row < 10001; ++row)
        rows.append({u"r"_s + QString::number(row), u"<x>"_s});
    const QString page = tablePage(rows, u"A & B"_s);
    EXPECT_TRUE(page.contains(u"<title>A &amp; B</title>"_s));
    EXPECT_TRUE(page.contains(u"<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n<tr><th>r0</th><th>&lt;x&gt;</th></tr>\n<tr><td>r1</td>"_s));
    EXPECT_TRUE(page.contains(u"<td>r9999</td>"_s));
    EXPECT_FALSE(page.contains(u"<td>r10000</td>"_s));
    EXPECT_TRUE(page.contains(
        u"</table>\n<p>… and 1 more rows — open the file in LibreOffice Calc to print them all.</p></body></html>"_s));
    EXPECT_FALSE(tablePage(rows.mid(0, 10000), u"t"_s).contains(u"more rows"_s));
}

TEST_F(TablePDFTest, AWideRowFarDownTurnsThePagesLandscape)
{
    QByteArray narrow = "a,b\n";
    for (int row = 1; row < 20000; ++row)
        narrow += "1,2\n";
    QByteArray wide = narrow + "1,2,3,4,5,6,7\n";
    const test::PdfFacts landscape = toPDF(u"wide.csv"_s, wide);
    EXPECT_GT(landscape.firstPageSize.width(), landscape.firstPageSize.height());
    EXPECT_TRUE(landscape.lastPageText.contains(u"10001 more rows"_s)) << landscape.lastPageText.toStdString();
    const test::PdfFacts portrait = toPDF(u"narrow.csv"_s, narrow);
    EXPECT_LT(portrait.firstPageSize.width(), portrait.firstPageSize.height());
}

TEST_F(TablePDFTest, AnEmptyTableFailsAndLeavesNothing)
{
    const QString source = temp.file(u"data.csv"_s, "\n\n");
    try {
        convert(fileURL(source), Format::pdf, std::nullopt, 0.9, 150);
        ADD_FAILURE() << "an empty table was printed";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.message(), u"data.csv: the table is empty."_s);
    }
    // Just the source may remain, with no partial or hidden output beside it.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"data.csv"_s});
}

} // namespace
} // namespace tarnwick::DocumentConvert
