/*
 * Pins down the exact text that the spreadsheet export produces, both as delimited text and as the
 * XML parts of a workbook package. The helpers are tested one by one with tables of cases:
 * delimitedText, sheetName with its set of taken names, and xmlEscaped. The results of
 * workbookParts are then compared byte for byte, with partText picking a part by its path. Any
 * change in attribute order, spacing or element layout therefore fails here, even when a reader
 * would see the same workbook.
 */
#include "files/sheets/SpreadsheetWriter.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpreadsheetConvert;
using namespace Qt::StringLiterals;

namespace {

// A missing part records a failure without ending the test, and the empty result then fails the
// caller's own comparison as well. The first part with the path wins, so a duplicate would go
// unnoticed here; the list of paths in the package test is what rules one out.
QByteArray partText(const QList<PackagePart>& parts, const QString& path)
{
    for (const PackagePart& part : parts)
        if (part.path == path)
            return part.text;
    ADD_FAILURE() << "no part " << path.toStdString();
    return {};
}

// The line feed after the declaration belongs to the expected text; everything after it in a part
// is one unbroken line.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

} // namespace

// Every row is padded to the width of the widest one. With rows of 1 and 3 cells the first becomes
// "a,,", two delimiters for the two cells it lacks.
TEST(SpreadsheetWriterTest, DelimitedTextPadsQuotesAndEndsEveryLineWithCrLf)
{
    struct Case {
        const char* what;
        QList<QStringList> rows;
        QChar delimiter;
        QString text;
    };
    // A cell is quoted only if it holds the delimiter in use, a quote, or a line break of either
    // kind, so "a,b" is quoted with a comma but stays bare with a tab. An empty row among rows of
    // two cells still gets its one delimiter. {{}} is a list with one empty row, whose width of 0
    // leaves only the line end, while {} has no rows and gives no text at all.
    const Case cases[] = {
        {"rows of 1 and 3", {{u"a"_s}, {u"b"_s, u"c"_s, u"d"_s}}, u',', u"a,,\r\nb,c,d\r\n"_s},
        {"quotes doubled", {{u"say \"hi\""_s, u"x"_s}}, u',', u"\"say \"\"hi\"\"\",x\r\n"_s},
        {"semicolon in CSV", {{u"a;b"_s, u"c"_s}}, u',', u"a;b,c\r\n"_s},
        {"comma in CSV", {{u"a,b"_s, u"c"_s}}, u',', u"\"a,b\",c\r\n"_s},
        {"comma in TSV", {{u"a,b"_s, u"c"_s}}, u'\t', u"a,b\tc\r\n"_s},
        {"tab in TSV", {{u"a\tb"_s, u"c"_s}}, u'\t', u"\"a\tb\"\tc\r\n"_s},
        {"line breaks", {{u"one\ntwo"_s, u"three\rfour"_s}}, u',', u"\"one\ntwo\",\"three\rfour\"\r\n"_s},
        {"an empty row between", {{u"a"_s, u"b"_s}, {}, {u"c"_s}}, u',', u"a,b\r\n,\r\nc,\r\n"_s},
        {"no rows", {}, u',', u""_s},
        {"one empty row", {{}}, u',', u"\r\n"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(delimitedText(c.rows, c.delimiter), c.text) << c.what;
}

// A written name has at most 31 UTF-16 units. A clash is found without regard to case, yet each
// name keeps the case it came with.
TEST(SpreadsheetWriterTest, SheetNamesAreCleanedCutAndNumberedApartIgnoringCase)
{
    struct Case {
        const char* what;
        QStringList names;
        QStringList written;
    };
    // The literal has 41 units, so this drops its last digit. The first 28 units end in the space
    // after "spring", so the second name expected below has two spaces before its 2: the shortened
    // stem isn't trimmed again. Cutting to 28 leaves three units for a suffix.
    const QString forty = u"Deliverables for the spring campaign 2025"_s.left(40);
    const QString pair = u"\U0001F3AC"_s;  // two UTF-16 units
    // In the first case "Q1Q2" clashes with itself, then "Q1Q2 2" clashes with "q1q2 2", so it
    // ends as 3. In the case trimmed after the cut, 30 characters and a space fill the 31 units,
    // and the space goes, leaving 30. In the case of the pair, 30 letters and two units make 32; a
    // cut at 31 would split the pair, so all of it goes.
    const Case cases[] = {
        {"removed characters and case", {u"Q1/Q2"_s, u"q1q2"_s, u"Q1Q2"_s}, {u"Q1Q2"_s, u"q1q2 2"_s, u"Q1Q2 3"_s}},
        {"31 and 28", {forty, forty}, {forty.left(31), forty.left(28) + u" 2"_s}},
        {"nothing left", {u"[]:*?/\\"_s, u""_s, u"  \t "_s}, {u"Sheet"_s, u"Sheet 2"_s, u"Sheet 3"_s}},
        {"spaces and tabs trimmed, inner kept", {u" \tBudget  plan\t "_s}, {u"Budget  plan"_s}},
        {"trimmed after the cut", {u"abcdefghijklmnopqrstuvwxyz1234 x"_s}, {u"abcdefghijklmnopqrstuvwxyz1234"_s}},
        {"never half a pair", {QString(30, u'a') + pair}, {QString(30, u'a')}},
        {"numbers go on past taken ones", {u"Data"_s, u"Data 2"_s, u"data"_s}, {u"Data"_s, u"Data 2"_s, u"data 3"_s}},
    };
    for (const Case& c : cases) {
        // The set carries the names from one call to the next, so the order of the names decides
        // which one stays unnumbered. A new set for each case keeps the cases from numbering each
        // other's names.
        QSet<QString> taken;
        QStringList written;
        for (const QString& name : c.names)
            written.append(sheetName(name, taken));
        EXPECT_EQ(written, c.written) << c.what;
    }
}

TEST(SpreadsheetWriterTest, XmlEscapingKeepsTextAndDropsWhatNoDocumentMayHold)
{
    struct Case {
        QString text;
        QString escaped;
    };
    // XML 1.0 has no way to write most control characters, even as references, so they are
    // dropped. A carriage return is allowed, but a parser turns a bare CR LF into LF, so it is
    // written as a reference to survive reading. The apostrophe can stay because the attributes
    // are delimited by double quotes.
    const Case cases[] = {
        {u"Fish & <Chips>"_s, u"Fish &amp; &lt;Chips&gt;"_s},
        {u"\"quoted\" it's"_s, u"&quot;quoted&quot; it's"_s},
        {u"tab\tline\nend"_s, u"tab\tline\nend"_s},
        {u"vertical\vtab\u0001\u001F"_s, u"verticaltab"_s},
        {u"cr\r\nlf"_s, u"cr&#13;\nlf"_s},
        {u"Žluť \U0001F3AC"_s, u"Žluť \U0001F3AC"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlEscaped(c.text), c.escaped) << c.text.toStdString();
}

TEST(SpreadsheetWriterTest, TheMinimalPackageHoldsItsPartsInOrderWithTheirExactTexts)
{
    // Both sheets ask for the same name, with characters that need escaping. This shows that the
    // number is added and the result escaped on its way into the workbook part, and the second
    // sheet shows what no rows give.
    const QList<PackagePart> parts =
        workbookParts({{u"Q1 & <Q2>"_s, {{u"x"_s}}}, {u"Q1 & <Q2>"_s, {}}});
    QStringList paths;
    for (const PackagePart& part : parts)
        paths.append(part.path);
    EXPECT_EQ(paths, (QStringList{u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"xl/workbook.xml"_s,
                                  u"xl/_rels/workbook.xml.rels"_s, u"xl/styles.xml"_s, u"xl/worksheets/sheet1.xml"_s,
                                  u"xl/worksheets/sheet2.xml"_s}));
    // The _ba suffix covers the whole run of adjacent literals, so the declaration is joined to a
    // single QByteArray. Each sheet needs its own Override here, or it would fall under the plain
    // XML default.
    EXPECT_EQ(partText(parts, u"[Content_Types].xml"_s),
              kDeclaration
                  + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                    "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                    "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                    "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                    "</Types>"_ba);
    EXPECT_EQ(partText(parts, u"_rels/.rels"_s),
              kDeclaration
                  + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                    "</Relationships>"_ba);
    // The r:id values must match the Ids in the workbook's relationships, checked next. Sheets
    // take rId1 up to their count and the styles take the number after, here rId3, so adding a
    // sheet moves the styles' Id.
    EXPECT_EQ(partText(parts, u"xl/workbook.xml"_s),
              kDeclaration
                  + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                    "<sheet name=\"Q1 &amp; &lt;Q2&gt;\" sheetId=\"1\" r:id=\"rId1\"/>"
                    "<sheet name=\"Q1 &amp; &lt;Q2&gt; 2\" sheetId=\"2\" r:id=\"rId2\"/>"
                    "</sheets></workbook>"_ba);
    EXPECT_EQ(partText(parts, u"xl/_rels/workbook.xml.rels"_s),
              kDeclaration
                  + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
                    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                    "</Relationships>"_ba);
    // The ids in the single cell format are positions in the lists before it, all 0, so those
    // lists can't be reordered or emptied without changing them.
    EXPECT_EQ(partText(parts, u"xl/styles.xml"_s),
              kDeclaration
                  + "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
                    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                    "</styleSheet>"_ba);
    EXPECT_EQ(partText(parts, u"xl/worksheets/sheet2.xml"_s),
              kDeclaration
                  + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                    "</sheetData></worksheet>"_ba);
}

// A number has an optional minus, no needless leading zero, ASCII digits on both sides of any
// point, and at most 15 digits that count, which a double can hold. The zero before the point
// doesn't count: 15 decimals after "0." pass and 16 do not.
TEST(SpreadsheetWriterTest, CellsAreNumbersOnlyWhenTheirTextSurvivesAsOne)
{
    struct Case {
        QString text;
        bool number;
    };
    const Case cases[] = {
        {u"12.50"_s, true},   {u"-3"_s, true},       {u"0"_s, true},       {u"-0.5"_s, true},
        {u"999999999999999"_s, true},                {u"0.123456789012345"_s, true},
        {u"007"_s, false},    {u"1e5"_s, false},     {u"+3"_s, false},     {u"1,5"_s, false},
        {u"1234567890123456"_s, false},              {u"0.1234567890123456"_s, false},
        {u"1."_s, false},     {u".5"_s, false},      {u"-"_s, false},      {u" 3"_s, false},
        {u"3 "_s, false},     {u"\u0663"_s, false},  {u"00"_s, false},     {u"--3"_s, false},
    };
    for (const Case& c : cases) {
        const QByteArray sheet = partText(workbookParts({{u"S"_s, {{c.text}}}}), u"xl/worksheets/sheet1.xml"_s);
        // A number is written as typed, so 12.50 keeps its last zero in the file. Everything else
        // becomes an inline string, with its spaces preserved.
        const QByteArray cell = c.number ? "<c r=\"A1\"><v>" + c.text.toUtf8() + "</v></c>"
                                         : "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                               + xmlEscaped(c.text).toUtf8() + "</t></is></c>";
        // Including the row's tags makes sure that the cell is the only one in its row.
        EXPECT_TRUE(sheet.contains("<row r=\"1\">" + cell + "</row>")) << c.text.toStdString() << "\n"
                                                                        << sheet.toStdString();
    }
}

TEST(SpreadsheetWriterTest, RowsKeepTheirNumbersAndCellsTheirColumnLetters)
{
    // 26 one-letter and 676 two-letter columns take the indexes 0 to 701, so 702 is the first with
    // three letters. The other entries are empty strings and must produce no cells.
    QStringList wide(703);
    wide[0] = u"A"_s;
    wide[25] = u"Z"_s;
    wide[26] = u"AA"_s;
    wide[702] = u"AAA"_s;
    // The empty second cell is left out, but the third is still C1, as letters come from the
    // position in the row. The empty second row keeps its element, and the vertical tab is dropped
    // from the first cell.
    const QByteArray sheet = partText(workbookParts({{u"S"_s, {{u"a & <b>\v"_s, u""_s, u"c"_s}, {}, wide}}}),
                                      u"xl/worksheets/sheet1.xml"_s);
    EXPECT_EQ(sheet, kDeclaration
                         + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                           "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">a &amp; &lt;b&gt;</t></is></c>"
                           "<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">c</t></is></c></row>"
                           "<row r=\"2\"></row>"
                           "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">A</t></is></c>"
                           "<c r=\"Z3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Z</t></is></c>"
                           "<c r=\"AA3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">AA</t></is></c>"
                           "<c r=\"AAA3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">AAA</t></is></c></row>"
                           "</sheetData></worksheet>"_ba);
}
