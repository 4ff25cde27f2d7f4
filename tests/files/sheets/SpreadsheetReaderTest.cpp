/*
 * Checks what readWorkbook and readText make of files, from well-formed workbooks to damaged ones.
 * Many tests state worksheet XML, let workbookMembers wrap it and packed write it as a zip, then
 * compare the sheets read back; tables of plain text are written as files for readText. In the
 * expected rows, gaps before a filled cell appear as empty cells and rows, while a sheet of empty
 * cells has no rows. Expected failures go through failure, which turns the exception into its
 * message.
 */
#include "files/sheets/SpreadsheetReader.h"

#include "SheetFixtures.h"
#include "XlsxWriterWorkbook.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpreadsheetConvert;
using namespace Qt::StringLiterals;

namespace {

using Rows = QList<QStringList>;

std::string shown(const Rows& rows)
{
    QString text;
    for (const QStringList& row : rows)
        text += u'[' + row.join(u'|') + u"]\n"_s;
    return text.toStdString();
}

class SpreadsheetReaderTest : public test::TempFolderTest {
protected:
    QUrl packed(const test::Members& members, const QString& name = u"book.xlsx"_s)
    {
        // A second call in one test writes over the first archive when the name stays book.xlsx,
        // so each workbook has to be read before the next is packed. The expected messages quote
        // this name.
        const QString path = temp / name;
        test::packZip(path, members);
        return fileURL(path);
    }

    QUrl text(const QString& name, const QByteArray& bytes) { return fileURL(temp.file(name, bytes)); }

    // The failure's description, or "no failure".
    template <typename Read>
    std::string failure(Read read)
    {
        try {
            read();
        } catch (const Failure& failure) {
            // Checks the kind on behalf of the callers, who compare the message alone. Exceptions
            // other than Failure pass through and fail the test.
            EXPECT_EQ(failure.kind(), Failure::Kind::unreadable);
            return failure.message().toStdString();
        }
        return "no failure";
    }
};

} // namespace

TEST_F(SpreadsheetReaderTest, AWorkbookOfTheThirdPartyWriterReadsAsThePeopleWhoMadeItSeeIt)
{
    const QString path = temp / u"budget.xlsx"_s;
    test::writeBudgetWorkbook(path);
    const QList<Sheet> sheets = readWorkbook(fileURL(path));
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[0].name, u"Budget"_s);
    // Rows keep their own lengths, from no cells to nine, where convert would pad them. The blank
    // fourth row holds its place. 45292 is the serial number of 2024-01-01 but stays a number in
    // the last cell.
    const Rows budget{
        {u"Item"_s, u"Cost"_s, u"Due"_s},
        {u"Café & <bar>"_s, u"12.5"_s, u"2024-01-01"_s, u"2024-01-01 12:00:00"_s, u"06:00:00"_s, u"2024-01-01"_s,
         u"7"_s, u"12:00:00"_s, u"45292"_s},
        {u"TRUE"_s, u"FALSE"_s, u"3"_s, u"ab"_s, u"0.3"_s, u"1e+20"_s},
        {},
        {u""_s, u"Bold and plain"_s},
        {u"Item"_s},
    };
    EXPECT_EQ(sheets[0].rows, budget) << shown(sheets[0].rows);
    EXPECT_EQ(sheets[1], (Sheet{u"Notes"_s, {{u"left"_s, u""_s, u"right"_s}}})) << shown(sheets[1].rows);
    EXPECT_EQ(sheets[2], (Sheet{u"Empty"_s, {}}));
}

TEST_F(SpreadsheetReaderTest, AConstantMemoryWorkbookWithInlineStringsReadsAsTheSameCells)
{
    const QString path = temp / u"grid.xlsx"_s;
    test::writeGridWorkbook(path, 3, 4, true);
    const QList<Sheet> sheets = readWorkbook(fileURL(path));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].rows.size(), 3);
    // Numbers and texts alternate in this row, index 2: 202.25 is 2 × 100 + 2 + 0.25 for column 2,
    // so a shifted cell would show as a wrong number.
    EXPECT_EQ(sheets[0].rows[2], (QStringList{u"200.25"_s, u"Shot 2 take 1"_s, u"202.25"_s, u"Shot 2 take 3"_s}));
}

TEST_F(SpreadsheetReaderTest, WorksheetCellsLandWhereTheirReferencesAndRowsPutThem)
{
    // A null reference leaves the r attribute out, so the reader has to work out the column
    // itself.
    const auto inlineCell = [](const char* reference, const char* text) {
        return "<c" + (reference ? " r=\""_ba + reference + '"' : QByteArray()) + " t=\"inlineStr\"><is><t>" + text
               + "</t></is></c>";
    };
    struct Case {
        const char* what;
        QByteArray sheetData;
        Rows rows;
    };
    // Rows count from 1, so a cell in row 3 has two empty rows before it. A row without r follows
    // the previous row, and a cell without r the previous cell: d lands in column D after C1. The
    // digits of a cell reference don't count, as B7 inside row 1 shows.
    const Case cases[] = {
        {"A1 and C1", "<row r=\"1\">" + inlineCell("A1", "a") + inlineCell("C1", "c") + "</row>",
         {{u"a"_s, u""_s, u"c"_s}}},
        {"only B3", "<row r=\"3\">" + inlineCell("B3", "b") + "</row>", {{}, {}, {u""_s, u"b"_s}}},
        {"cells without r", "<row>" + inlineCell(nullptr, "x") + inlineCell(nullptr, "y") + inlineCell(nullptr, "z")
                                + "</row>",
         {{u"x"_s, u"y"_s, u"z"_s}}},
        {"a cell without r after one with", "<row r=\"1\">" + inlineCell("C1", "c") + inlineCell(nullptr, "d") + "</row>",
         {{u""_s, u""_s, u"c"_s, u"d"_s}}},
        {"rows without r follow the previous", "<row r=\"2\">" + inlineCell("A2", "two") + "</row><row>"
                                                   + inlineCell("A9", "three") + "</row>",
         {{}, {u"two"_s}, {u"three"_s}}},
        {"the row comes from the row, not the reference", "<row r=\"1\">" + inlineCell("B7", "b") + "</row>",
         {{u""_s, u"b"_s}}},
        {"a later cell at one place wins", "<row r=\"1\">" + inlineCell("A1", "old") + "</row><row r=\"1\">"
                                              + inlineCell("A1", "new") + "</row>",
         {{u"new"_s}}},
        {"rows out of order", "<row r=\"2\">" + inlineCell("A2", "2") + "</row><row r=\"1\">" + inlineCell("B1", "1")
                                  + "</row>",
         {{u""_s, u"1"_s}, {u"2"_s}}},
        {"row 0 and below are left out", "<row r=\"0\">" + inlineCell("A1", "zero") + "</row><row r=\"-4\">"
                                             + inlineCell("A1", "minus") + "</row><row r=\"2\">" + inlineCell("A2", "two")
                                             + "</row>",
         {{}, {u"two"_s}}},
        {"empty cells give no row", "<row r=\"1\"><c r=\"A1\"/><c r=\"B1\" t=\"inlineStr\"><is><t></t></is></c></row>",
         {}},
        {"an inline string keeps every run", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><t>one</t></r><r><t "
                                             "xml:space=\"preserve\"> two</t></r></is></c></row>",
         {{u"one two"_s}}},
        {"entities are replaced", "<row r=\"1\">" + inlineCell("A1", "a &amp; b &lt;c&gt; &#x10D;") + "</row>",
         {{u"a & b <c> \u010D"_s}}},
        {"boolean, error, formula and string results",
         "<row r=\"1\"><c r=\"A1\" t=\"b\"><v>0</v></c><c r=\"B1\" t=\"b\"><v>1</v></c><c r=\"C1\" t=\"b\"/>"
         "<c r=\"D1\" t=\"e\"><v>#DIV/0!</v></c><c r=\"E1\"><f>1+2</f><v>3</v></c>"
         "<c r=\"F1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c><c r=\"G1\" t=\"n\"><v>1E3</v></c>"
         "<c r=\"H1\" t=\"odd\"><v>5 kg</v></c></row>",
         {{u"FALSE"_s, u"TRUE"_s, u"FALSE"_s, u"#DIV/0!"_s, u"3"_s, u"ab"_s, u"1000"_s, u"5 kg"_s}}},
        {"damage keeps what came before", "<row r=\"1\">" + inlineCell("A1", "kept") + "</row><row r=\"2\"><c r=\"A2\" "
                                                                                        "t=\"inlineStr\"><is><t>lost</",
         {{u"kept"_s}}},
    };
    for (const Case& c : cases) {
        const QList<Sheet> sheets = readWorkbook(packed(test::workbookMembers(c.sheetData)));
        // Even the damaged worksheet has to yield its sheet: the XML breaks inside a cell of row
        // 2, that cell is lost, and row 1, finished before it, remains.
        ASSERT_EQ(sheets.size(), 1) << c.what;
        EXPECT_EQ(sheets[0].rows, c.rows) << c.what << "\n" << shown(sheets[0].rows);
    }
}

TEST_F(SpreadsheetReaderTest, CellsPastTheLastRowOrColumnAreLeftOutWithinBoundedMemory)
{
    struct Case {
        const char* what;
        QByteArray sheetData;
        Rows rows;
    };
    // A row number beyond 64 bits can't be read and counts as missing, so its cell lands in row 1;
    // 2147483647 can be read but lies past the last row, so its cell is dropped. The long run of Z
    // saturates the column at INT_MAX, and the cell without r after it must be dropped too, not
    // wrap round to a small column.
    const Case cases[] = {
        {"the largest row number", "<row r=\"2147483647\"><c r=\"A2147483647\" t=\"inlineStr\"><is><t>far</t></is></c></row>",
         {}},
        {"a row number past 64 bits", "<row r=\"99999999999999999999999\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>",
         {{u"x"_s}}},
        {"beside a cell kept", "<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t>kept</t></is></c></row><row "
                               "r=\"2147483647\"><c r=\"A1\" t=\"inlineStr\"><is><t>far</t></is></c></row>",
         {{u""_s, u"kept"_s}}},
        {"one row past the last", "<row r=\"1048577\"><c t=\"inlineStr\"><is><t>far</t></is></c></row>", {}},
        {"one column past the last", "<row r=\"1\"><c r=\"XFE1\" t=\"inlineStr\"><is><t>far</t></is></c></row>", {}},
        {"letters past any column", "<row r=\"1\"><c r=\"ZZZZZZZZZZZZZZZZZZZZ1\" t=\"inlineStr\"><is><t>far</t></is></c>"
                                    "<c t=\"inlineStr\"><is><t>next</t></is></c></row>",
         {}},
    };
    for (const Case& c : cases) {
        const QList<Sheet> sheets = readWorkbook(packed(test::workbookMembers(c.sheetData)));
        ASSERT_EQ(sheets.size(), 1) << c.what;
        EXPECT_EQ(sheets[0].rows, c.rows) << c.what << "\n" << shown(sheets[0].rows);
    }
}

TEST_F(SpreadsheetReaderTest, TheLastRowAndColumnAreKept)
{
    const QList<Sheet> sheets = readWorkbook(packed(test::workbookMembers(
        "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>corner</t></is></c></row>")));
    ASSERT_EQ(sheets.size(), 1);
    // Asserted because back() below needs a row and a cell to be there. Earlier rows are empty
    // lists, while the last one is filled with empty cells up to XFD, index 16383.
    ASSERT_EQ(sheets[0].rows.size(), kRowLimit);
    EXPECT_TRUE(sheets[0].rows[0].isEmpty());
    ASSERT_EQ(sheets[0].rows.back().size(), kColumnLimit);
    EXPECT_EQ(sheets[0].rows.back().back(), u"corner"_s);
    EXPECT_TRUE(sheets[0].rows.back().front().isEmpty());
}

TEST_F(SpreadsheetReaderTest, AMemberPastItsLimitIsReadUpToItAsADamagedOne)
{
    const QString path = temp / u"huge.xlsx"_s;
    test::Members members = test::workbookMembers({});
    members.removeLast();  // the worksheet comes streaming
    const QByteArray head = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>first</t></is></c></row>";
    const QByteArray filler = "<!--" + QByteArray(1 << 20, 'x') + "-->";
    const QByteArray tail = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>past the limit</t></is></c></row>"
                            "</sheetData></worksheet>";
    int sent = 0;
    // 300 MiB of comments between the first row and the second.
    test::packZipStreaming(path, members, u"xl/worksheets/sheet1.xml"_s, [&]() -> QByteArray {
        // Call 1 gives the first row, calls 2 to 301 the 300 fillers, call 302 the second row and
        // the closing tags, and call 303 the empty part that ends the stream.
        ++sent;
        if (sent == 1)
            return head;
        if (sent <= 301)
            return filler;
        return sent == 302 ? tail : QByteArray();
    });
    const QList<Sheet> sheets = readWorkbook(fileURL(path));
    ASSERT_EQ(sheets.size(), 1);
    // The XML is well formed to its end, so the second row is absent because reading stopped at
    // the limit. What came before is kept, as with damaged XML.
    EXPECT_EQ(sheets[0].rows, (Rows{{u"first"_s}}));
}

TEST_F(SpreadsheetReaderTest, SheetsComeFromTheWorkbooksOwnRelationshipsInItsOrder)
{
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const auto worksheet = [&](const char* text) {
        return "<worksheet " + main + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text
               + "</t></is></c></row></sheetData></worksheet>";
    };
    // The sheets stand in another order than their ids and relationships, so the result shows
    // which order counts. Three drop out without a failure: Two points to a member that isn't
    // there, rId9 has no relationship, and No id has no id at all. The prefix rel is declared
    // nowhere, yet rel:id has to work.
    const QByteArray workbook =
        "<workbook " + main + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Three\" sheetId=\"3\" r:id=\"rId3\"/><sheet name=\"Two\" sheetId=\"2\" r:id=\"rId2\"/>"
        "<sheet name=\"One\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Unlisted\" sheetId=\"4\" r:id=\"rId9\"/>"
        "<sheet name=\"Other prefix\" sheetId=\"5\" rel:id=\"rId5\"/><sheet name=\"No id\" sheetId=\"6\"/>"
        "</sheets></workbook>";
    // A relative target starts from the xl folder, one with a leading slash from the root of the
    // archive. No sheet refers to rId6: it would catch a reader that made up the id from sheetId
    // 6.
    const QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Target=\"worksheets/missing.xml\"/>"
        "<Relationship Id=\"rId3\" Target=\"/xl/worksheets/sheet3.xml\"/>"
        "<Relationship Id=\"rId5\" Target=\"worksheets/sheet5.xml\"/>"
        "<Relationship Id=\"rId6\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QList<Sheet> sheets = readWorkbook(packed({
        {u"xl/workbook.xml"_s, workbook},
        {u"xl/_rels/workbook.xml.rels"_s, rels},
        {u"xl/worksheets/sheet1.xml"_s, worksheet("one")},
        {u"xl/worksheets/sheet3.xml"_s, worksheet("three")},
        {u"xl/worksheets/sheet5.xml"_s, worksheet("five")},
    }));
    EXPECT_EQ(sheets, (QList<Sheet>{{u"Three"_s, {{u"three"_s}}}, {u"One"_s, {{u"one"_s}}},
                                    {u"Other prefix"_s, {{u"five"_s}}}}));
}

TEST_F(SpreadsheetReaderTest, ATargetIsAMembersExactNameNeverAPattern)
{
    // A member sheet1.xml does exist, so a target taken as a pattern would find it and the sheet
    // would be read.
    test::Members members = test::workbookMembers("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>real</t></is></c></row>");
    members[1].second = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet*.xml\"/></Relationships>";
    EXPECT_EQ(failure([&] { readWorkbook(packed(members)); }), "book.xlsx: no sheets could be read.");
    members[1].second = "<Relationships><Relationship Id=\"rId1\" Target=\"-x\"/></Relationships>";
    EXPECT_EQ(failure([&] { readWorkbook(packed(members)); }), "book.xlsx: no sheets could be read.");
}

TEST_F(SpreadsheetReaderTest, SharedStringsKeepTheirBaseTextAndEveryRichRun)
{
    // Four strings, with indexes 0 to 3. The first carries a phonetic reading in rPh, which must
    // not be joined to its base text, while the two runs of the second must be joined.
    const QByteArray shared =
        "<si><t>\u6771\u4EAC</t><rPh sb=\"0\" eb=\"2\"><t>\u30C8\u30A6\u30AD\u30E7\u30A6</t></rPh>"
        "<phoneticPr fontId=\"1\"/></si>"
        "<si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> and plain</t></r></si>"
        "<si><t/></si><si><t>last</t></si>";
    // Index 4 is one past the end, -1 lies before the start and 1.0 isn't written as a whole
    // number; these cells read as empty. G1 follows with a good index, so the three gaps stay
    // visible in the row.
    const QByteArray cells = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                             "<c r=\"C1\" t=\"s\"><v>3</v></c><c r=\"D1\" t=\"s\"><v>4</v></c>"
                             "<c r=\"E1\" t=\"s\"><v>-1</v></c><c r=\"F1\" t=\"s\"><v>1.0</v></c>"
                             "<c r=\"G1\" t=\"s\"><v>3</v></c></row>";
    const QList<Sheet> sheets = readWorkbook(packed(test::workbookMembers(cells, shared)));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].rows, (Rows{{u"\u6771\u4EAC"_s, u"Bold and plain"_s, u"last"_s, u""_s, u""_s, u""_s,
                                     u"last"_s}}))
        << shown(sheets[0].rows);
}

TEST_F(SpreadsheetReaderTest, DatesFollowTheCellFormatAndTheWorkbooksDateSystem)
{
    // A cell's s counts from 0 within cellXfs. The xf in cellStyleXfs must not be counted: it
    // would shift the indexes by one, so that C1 lost its time and D1 turned into a date.
    const QByteArray styles = "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd hh:mm\"/></numFmts>"
                              "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                              "<cellXfs count=\"4\"><xf numFmtId=\"14\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                              "<xf/></cellXfs>";
    // B1 has no s, and although style 0 is a date format, its number stays a number; the
    // unreadable s of G1 has the same effect. E1 and F1 have a date style, but one holds a text
    // and the other a number too large for a date, so both are shown as numberText would give
    // them.
    const QByteArray cells = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45292</v></c><c r=\"B1\"><v>45292</v></c>"
                             "<c r=\"C1\" s=\"2\"><v>45292.5</v></c><c r=\"D1\" s=\"3\"><v>45292</v></c>"
                             "<c r=\"E1\" s=\"1\"><v>soon</v></c><c r=\"F1\" s=\"1\"><v>1e300</v></c>"
                             "<c r=\"G1\" s=\"x\"><v>45292</v></c></row>";
    struct Case {
        const char* what;
        bool date1904;
        QStringList row;
    };
    const Case cases[] = {
        {"1900", false, {u"2024-01-01"_s, u"45292"_s, u"2024-01-01 12:00:00"_s, u"45292"_s, u"soon"_s, u"1e+300"_s, u"45292"_s}},
        {"1904", true, {u"2028-01-02"_s, u"45292"_s, u"2028-01-02 12:00:00"_s, u"45292"_s, u"soon"_s, u"1e+300"_s, u"45292"_s}},
    };
    for (const Case& c : cases) {
        const QList<Sheet> sheets = readWorkbook(packed(test::workbookMembers(cells, {}, styles, c.date1904)));
        ASSERT_EQ(sheets.size(), 1);
        EXPECT_EQ(sheets[0].rows, Rows{c.row}) << c.what << "\n" << shown(sheets[0].rows);
    }
    // "true" sets the flag as "1" does.
    test::Members members = test::workbookMembers(cells, {}, styles);
    // Works because workbookMembers writes exactly this text when date1904 is false; otherwise the
    // replacement would do nothing and the cell would read 2024-01-01.
    members[0].second.replace("<workbookPr/>", "<workbookPr date1904=\"true\"/>");
    EXPECT_EQ(readWorkbook(packed(members)).at(0).rows.at(0).at(0), u"2028-01-02"_s);
}

TEST_F(SpreadsheetReaderTest, FilesThatAreNoWorkbookOrListNoReadableSheetFailWithTheirReason)
{
    test::Members withoutRels = test::workbookMembers("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    // Without relationships the workbook is recognised but its sheet has no target; without
    // workbook.xml the file doesn't count as a workbook. Hence the two messages.
    withoutRels.removeAt(1);
    test::Members withoutWorkbook = test::workbookMembers({});
    withoutWorkbook.removeFirst();
    EXPECT_EQ(failure([&] { readWorkbook(packed(withoutRels)); }), "book.xlsx: no sheets could be read.");
    EXPECT_EQ(failure([&] { readWorkbook(packed(withoutWorkbook)); }),
              "book.xlsx: this isn't an Excel workbook (XLSX).");
    EXPECT_EQ(failure([&] { readWorkbook(text(u"plain.xlsx"_s, "Name,Size\nA,1\n")); }),
              "plain.xlsx: this isn't an Excel workbook (XLSX).");
    // A path with no file and a folder get the same message as a file of the wrong format.
    EXPECT_EQ(failure([&] { readWorkbook(fileURL(temp / u"missing.xlsx"_s)); }),
              "missing.xlsx: this isn't an Excel workbook (XLSX).");
    EXPECT_EQ(failure([&] { readWorkbook(fileURL(temp.folder(u"folder.xlsx"_s))); }),
              "folder.xlsx: this isn't an Excel workbook (XLSX).");
    // An empty workbook member counts as missing.
    test::Members emptyWorkbook = test::workbookMembers({});
    emptyWorkbook[0].second.clear();
    EXPECT_EQ(failure([&] { readWorkbook(packed(emptyWorkbook)); }), "book.xlsx: this isn't an Excel workbook (XLSX).");
}

TEST_F(SpreadsheetReaderTest, TextTablesAreDecodedSplitAndNamedAfterTheirFile)
{
    QStringEncoder centralEuropean("windows-1250");
    // Windows-1250 isn't among the encodings built into Qt itself, so this depends on the Qt
    // build. Without it the test stops here.
    ASSERT_TRUE(centralEuropean.isValid());
    const QByteArray czech = centralEuropean.encode(u"Název;Délka\nŽluťoučký kůň;15 s\n"_s);
    struct Case {
        QString name;
        QByteArray bytes;
        Sheet sheet;
    };
    // For csv and txt the separator follows from the content, but a tsv is split at tabs even
    // where commas are more frequent, and its ending may be in capitals. The UTF-8 byte order mark
    // is removed. The sheet's name loses the last ending alone. An empty file gives a sheet
    // without rows here; refusing such a table is left to convert.
    const Case cases[] = {
        {u"deliverables.csv"_s, czech, {u"deliverables"_s, {{u"Název"_s, u"Délka"_s}, {u"Žluťoučký kůň"_s, u"15 s"_s}}}},
        {u"utf8.csv"_s, "\xEF\xBB\xBFN\xC3\xA1zev,D\xC3\xA9lka\r\n\"a, b\",2\r\n",
         {u"utf8"_s, {{u"Název"_s, u"Délka"_s}, {u"a, b"_s, u"2"_s}}}},
        {u"commas.tsv"_s, "a,b,c,d\te\nf,g\th\n", {u"commas"_s, {{u"a,b,c,d"_s, u"e"_s}, {u"f,g"_s, u"h"_s}}}},
        {u"LOUD.TSV"_s, "a,b,c\td\n", {u"LOUD"_s, {{u"a,b,c"_s, u"d"_s}}}},
        {u"semicolons.txt"_s, "a;b;c\n1;2;3\n", {u"semicolons"_s, {{u"a"_s, u"b"_s, u"c"_s}, {u"1"_s, u"2"_s, u"3"_s}}}},
        // 0x81 is no Windows-1250 character: Latin-1 takes what neither other does.
        {u"latin.csv"_s, "a\x81,\xE9\n", {u"latin"_s, {{u"a\u0081"_s, u"\u00E9"_s}}}},
        {u"two.dots.csv"_s, "x\n", {u"two.dots"_s, {{u"x"_s}}}},
        {u"blank.csv"_s, "", {u"blank"_s, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readText(text(c.name, c.bytes)), c.sheet) << c.name.toStdString();
}

TEST_F(SpreadsheetReaderTest, ATextTableThatCannotBeReadFailsWithTheSystemsReason)
{
    // The reason comes from the system error, so a file that isn't there and a folder can be told
    // apart, which readWorkbook's message doesn't allow.
    EXPECT_EQ(failure([&] { readText(fileURL(temp / u"gone.csv"_s)); }), "gone.csv: no such file or directory.");
    EXPECT_EQ(failure([&] { readText(fileURL(temp.folder(u"folder.csv"_s))); }), "folder.csv: is a directory.");
}
