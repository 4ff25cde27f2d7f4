/*
 * Covers how the cells of a sheet become a table of deliverables with names, line numbers, groups
 * and warnings. build() works on rows given in memory, so the first tests cover headers, titles,
 * merging and notes without a file. load() starts from a URL, and the later tests write real
 * workbooks and text tables into a temporary folder to cover file types, encodings and refusals.
 * Problems in single cells or rows come back as warnings inside the table, while a source that
 * gives no table at all makes load() throw.
 */
#include "checks/specs/SpecSheet.h"

#include "files/sheets/Sheet.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QStringEncoder>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace tarnwick;
using namespace tarnwick::SpecSheet;
using namespace Qt::StringLiterals;

namespace {

using Rows = QList<QStringList>;

// The host by which load() recognises a Google Sheets link. It is passed in on each call, and the
// last test shows the effect of another value.
const QString kHost = u"docs.google.com"_s;

QStringList labels(const QList<Warning>& warnings)
{
    QStringList list;
    for (const Warning& warning : warnings)
        list.append(warning.label());
    return list;
}

// Flattens each row to "name @line group", for example "SPOT_A @3 Deliverables", so that one
// comparison covers all three and shows them when it fails.
QStringList names(const Table& table)
{
    QStringList list;
    for (const Row& row : table.rows)
        list.append(row.name + u" @"_s + QString::number(row.line) + u" "_s + row.group);
    return list;
}

// Writes a workbook of one sheet per (name, rows) with libxlsxwriter.
void writeWorkbook(const QString& path, const QList<std::pair<QString, Rows>>& sheets)
{
    lxw_workbook* workbook = workbook_new(path.toUtf8().constData());
    ASSERT_NE(workbook, nullptr);
    for (const auto& [name, rows] : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.toUtf8().constData());
        // Empty cells are not written at all, so an empty row leaves nothing in the file. The load
        // test still expects such a row to count in the line numbers.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                if (!rows.at(r).at(c).isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows.at(r).at(c).toUtf8().constData(),
                                           nullptr);
    }
    // libxlsxwriter puts the file together only on closing, so before this there is nothing to
    // load. Closing also frees the workbook and its sheets.
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

} // namespace

TEST(SpecSheetTest, HeaderRowsTitlesAndSectionsGiveEachDeliverableItsLineAndGroup)
{
    const QStringList header{u"Naming Convention"_s, u"Duration"_s, u"Dimensions"_s};
    struct Case {
        const char* what;
        Rows rows;
        QStringList rowNames;  // name @line group
        QStringList groups;
    };
    const Case cases[] = {
        {"an empty first row", {{}, header, {u"SPOT_A"_s, u"15s"_s, u"1080x1920"_s}, {u"SPOT_B"_s, u"6s"_s}},
         {u"SPOT_A @3 Deliverables"_s, u"SPOT_B @4 Deliverables"_s}, {u"Deliverables"_s}},
        {"a campaign title", {{u"  Spring 2025 \t"_s}, header, {u"SPOT_A"_s, u"15s"_s}},
         {u"SPOT_A @3 Spring 2025"_s}, {u"Spring 2025"_s}},
        {"sections", {{u"Meta"_s}, header, {u"A_1"_s, u"15s"_s}, {u"A_2"_s, u"6s"_s}, {u"TikTok"_s}, header,
                      {u"B_1"_s, u"9s"_s}},
         {u"A_1 @3 Meta"_s, u"A_2 @4 Meta"_s, u"B_1 @7 TikTok"_s}, {u"Meta"_s, u"TikTok"_s}},
        {"a title under the header row", {header, {u"A_1"_s, u"15s"_s}, {u""_s, u"Meta"_s}, {u"B_1"_s, u"9s"_s}},
         {u"A_1 @2 Deliverables"_s, u"B_1 @4 Meta"_s}, {u"Deliverables"_s}},
        {"a lone name cell", {header, {u"SPOT_15s_1080x1920"_s}, {u"Social media"_s}, {u"SPOT 15s"_s},
                              {u"C_1"_s, u"5s"_s}},
         {u"SPOT_15s_1080x1920 @2 Deliverables"_s, u"C_1 @5 SPOT 15s"_s}, {u"Deliverables"_s}},
        {"a lone cell outside the name column", {header, {u""_s, u"BUMPER_6s"_s}, {u"C_1"_s, u"5s"_s}},
         {u"C_1 @3 BUMPER_6s"_s}, {u"Deliverables"_s}},
        {"rows before the header", {{u"Client"_s, u"ACME"_s}, {u"Date"_s, u"2025-03-01"_s}, header,
                                    {u"A_1"_s, u"15s"_s}},
         {u"A_1 @4 Deliverables"_s}, {u"Deliverables"_s}},
    };
    for (const Case& c : cases) {
        // The sheet's own name is the group for rows with no title above them, which is why
        // "Deliverables" appears in so many of the cases.
        const Table table = build({{u"Deliverables"_s, c.rows}});
        EXPECT_EQ(names(table), c.rowNames) << c.what;
        // A title under a header row changes the group of the rows after it but is not listed
        // here: in the fourth case B_1 has the group Meta while the list holds only Deliverables.
        EXPECT_EQ(table.groups, c.groups) << c.what;
        EXPECT_TRUE(table.warnings.isEmpty()) << c.what << "\n" << labels(table.warnings).join(u'\n').toStdString();
    }
}

TEST(SpecSheetTest, RowsNamingOneFileMergeIntoTheFirstAndWarnWhenTheyDiffer)
{
    const Rows rows{
        {u"Campaign"_s},
        {u"Name"_s, u"Vendor"_s, u"Duration"_s, u"Note"_s},
        {u"Intro_A"_s, u"Meta"_s, u"6s"_s},
        {u""_s},
        {u"Spot_A.mp4"_s, u"Meta"_s, u"15s"_s, u"master"_s},
        {u"spot_a"_s, u"TikTok"_s, u"30s"_s, u"cut"_s},
        {u"SPOT_A"_s, u"TikTok"_s, u"15s"_s, u"master"_s},
        {u"Intro_A"_s, u"YouTube"_s, u"6s"_s},
    };
    const Table table = build({{u"Sheet1"_s, rows}});
    ASSERT_EQ(table.rows.size(), 2);
    const Row& spot = table.rows.at(1);
    EXPECT_EQ(spot.name, u"Spot_A"_s);
    EXPECT_EQ(spot.line, 5);
    EXPECT_EQ(spot.vendors, (QStringList{u"Meta"_s, u"TikTok"_s}));
    EXPECT_EQ(spot.note, u"master · cut"_s);
    EXPECT_EQ(spot.duration, (SecondsRange{15, 15}));
    EXPECT_EQ(table.rows.at(0).vendors, (QStringList{u"Meta"_s, u"YouTube"_s}));
    EXPECT_EQ(labels(table.warnings),
              QStringList{u"Row 6, column “Name”: “spot_a” is also in row 5 with other values — row 5 is used"_s});
}

TEST(SpecSheetTest, UnrecognisedColumnsAreKeptOnceAndUnnamedTrailingOnesJoinTheNote)
{
    // "Comments 2" is recognised as the note column, and the two unnamed columns after it add
    // their text to the same note.
    const QStringList header{u"Name"_s, u"Budget"_s, u"Duration"_s, u"Comments 2"_s, u""_s, u""_s};
    const Rows meta{{u"Meta"_s}, header, {u"A_1"_s, u"100"_s, u"15s"_s, u"ok"_s, u"late"_s, u"  re-cut "_s},
                    {u"A_2"_s, u"100"_s, u"6s"_s, u""_s, u""_s, u"x"_s}};
    const Rows tiktok{{u"TikTok"_s}, {u"Name"_s, u"BUDGET"_s, u"Duration"_s, u"Name"_s}, {u"B_1"_s, u"5"_s, u"9s"_s}};
    const Table table = build({{u"Meta"_s, meta}, {u"TikTok"_s, tiktok}});
    // "BUDGET" on the second sheet is the same column as "Budget" and is listed once. "Name" is
    // listed because the second sheet has it twice and only the first one gives the file name.
    EXPECT_EQ(table.unusedColumns, (QStringList{u"Budget"_s, u"Name"_s}));
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows.at(0).note, u"ok · late · re-cut"_s);
    // The cell keeps what its own column held; only the row's note has the unnamed columns joined
    // to it.
    EXPECT_EQ(table.rows.at(0).cells.value(Field::note), u"ok"_s);
    EXPECT_EQ(table.rows.at(1).note, u"x"_s);
    EXPECT_EQ(table.rows.at(2).sheet, u"TikTok"_s);
    EXPECT_TRUE(table.rows.at(2).note.isEmpty());
}

TEST(SpecSheetTest, ARowWithoutAFileNameIsSkippedWithAWarningNamingTheColumnAsWritten)
{
    const Rows rows{{u" File name "_s, u"Duration"_s}, {u""_s, u"15s"_s, u"extra"_s}, {u"A_1"_s, u"nope"_s}};
    const Table table = build({{u"S"_s, rows}});
    EXPECT_EQ(labels(table.warnings),
              (QStringList{u"Row 2, column “ File name ”: no file name in this row — it is skipped"_s,
                           u"Row 3, column “Duration”: “nope” is not a duration (expected e.g. 15s, 00:15, 15–30 s)"_s}));
    EXPECT_EQ(names(table), QStringList{u"A_1 @3 S"_s});
}

class SpecSheetLoadTest : public test::TempFolderTest {
protected:
    // Gives the kind of failure, or nothing when the load succeeds, in which case message is left
    // as it was. Other exception types are not caught and go on to the caller.
    std::optional<Failure::Kind> failure(const QUrl& url, QString* message = nullptr)
    {
        try {
            load(url, kHost);
        } catch (const Failure& failure) {
            if (message)
                *message = failure.message();
            return failure.kind();
        }
        return std::nullopt;
    }
};

TEST_F(SpecSheetLoadTest, AWorkbookOfSectionsLoadsAcrossItsSheets)
{
    const QString path = temp / u"delivery.xlsx"_s;
    const QStringList header{u"Naming Convention"_s, u"Media Vendor"_s, u"Sp\u0065cification"_s, u"Format"_s,
                             u"Max Size"_s, u"Budget"_s, u"Comments 2"_s, u""_s, u""_s};
    writeWorkbook(path, {{u"Video"_s,
                          {{},
                           {u"Spring campaign 2025"_s},
                           {u"Meta"_s},
                           header,
                           {u"SPOT_A_15s.mp4"_s, u"Meta"_s, u"15s"_s, u"1080x1920"_s, u"Video: 4 GB; XML: 1 MB"_s,
                            u"1000"_s, u"hook first"_s, u"v2"_s, u"approved"_s},
                           {u"TikTok"_s},
                           header,
                           {u"SPOT_A_15s"_s, u"TikTok"_s, u"20s"_s, u"1080x1920"_s, u"4 GB"_s},
                           {u"SPOT_B_6s"_s, u"TikTok"_s, u"6s"_s, u"MP4"_s, u"big"_s},
                           {u"Stories"_s},
                           {u"SPOT_C_6s"_s, u"TikTok"_s, u"6s"_s}}},
                         {u"Notes"_s, {{u"Only notes here"_s}, {u"a"_s, u"b"_s}}}});
    const Table table = load(fileURL(path), kHost);
    EXPECT_EQ(names(table),
              (QStringList{u"SPOT_A_15s @5 Meta"_s, u"SPOT_B_6s @9 TikTok"_s, u"SPOT_C_6s @11 Stories"_s}));
    // Stories has no header row of its own, so it groups its row without being listed, just as in
    // the build() case.
    EXPECT_EQ(table.groups, (QStringList{u"Meta"_s, u"TikTok"_s}));
    EXPECT_EQ(table.unusedColumns, QStringList{u"Budget"_s});
    ASSERT_EQ(table.rows.size(), 3);
    const Row& first = table.rows.at(0);
    EXPECT_EQ(first.vendors, (QStringList{u"Meta"_s, u"TikTok"_s}));
    // Taken from "Video: 4 GB; XML: 1 MB": the video's part counts, and units are decimal, so 4 GB
    // is 4 times 1000 to the third power.
    EXPECT_EQ(first.maxBytes, 4'000'000'000);
    EXPECT_EQ(first.note, u"hook first · v2 · approved"_s);
    // The same Format column gives dimensions in one row and a container in another, so the value
    // and not only the header decides what is read from it.
    EXPECT_EQ(table.rows.at(1).containers, QStringList{u"mp4"_s});
    EXPECT_EQ(first.duration, (SecondsRange{15, 15}));
    EXPECT_EQ(labels(table.warnings),
              (QStringList{u"Row 8, column “Naming Convention”: “SPOT_A_15s” is also in row 5 with other values — row 5 "
                           u"is used"_s,
                           u"Row 9, column “Max Size”: “big” is not a file size (expected e.g. 100 MB, 4 GB, 1,5 MB)"_s}));
}

TEST_F(SpecSheetLoadTest, CzechAndRussianTextTablesLoadWithTheirHeaders)
{
    // Text in this encoding is not valid UTF-8, so the load has to work out the encoding from the
    // bytes. The table also uses semicolons, which leaves the comma free for the decimal in "1,5
    // MB".
    QStringEncoder centralEuropean("windows-1250");
    const QString czech = temp.file(
        u"dodavky.csv"_s, centralEuropean.encode(u"Název souboru;Délka;Rozlišení;Maximální velikost;Poznámka\n"
                                                 u"spot_cz;15 s;1080x1920;1,5 MB;pozor na bezpečná zóna\n"_s));
    const Table czechTable = load(fileURL(czech), kHost);
    ASSERT_EQ(czechTable.rows.size(), 1);
    const Row& spot = czechTable.rows.first();
    EXPECT_EQ(spot.name, u"spot_cz"_s);
    // A text table has no sheet name, so the file's name without its ending takes that place as
    // the group.
    EXPECT_EQ(spot.group, u"dodavky"_s);
    EXPECT_EQ(spot.maxBytes, 1'500'000);
    EXPECT_EQ(spot.duration, (SecondsRange{15, 15}));
    // Found in the wording of the note, not in a column of its own.
    EXPECT_TRUE(spot.wantsSafeZone());

    const QString russian = temp.file(u"ролики.csv"_s, u"Имя файла,Битрейт,Хронометраж\nролик_1,8 Мбит/с,15 сек.\n"_s.toUtf8());
    const Table russianTable = load(fileURL(russian), kHost);
    ASSERT_EQ(russianTable.rows.size(), 1);
    EXPECT_EQ(russianTable.rows.first().name, u"ролик_1"_s);
    EXPECT_EQ(russianTable.rows.first().maxBitrateMbps, 8.0);
    EXPECT_EQ(russianTable.rows.first().duration, (SecondsRange{15, 15}));
}

TEST_F(SpecSheetLoadTest, WhatCannotBeReadIsRefusedBeforeOrAfterReading)
{
    QString message;
    // The content does not matter here: the ending alone is refused, and the message names the
    // file.
    EXPECT_EQ(failure(fileURL(temp.file(u"Deliverables.numbers"_s, "x")), &message), Failure::Kind::unsupported);
    EXPECT_EQ(message, u"Deliverables.numbers: only .xlsx, .csv and .tsv tables can be read. Save the sheet in one of "
                       u"these formats."_s);
    // Refused before anything is read: the file need not exist.
    EXPECT_EQ(failure(fileURL(temp / u"Plan.gsheet"_s)), Failure::Kind::googleLink);
    EXPECT_EQ(failure(QUrl(u"https://docs.google.com/spreadsheets/d/abc/edit"_s)), Failure::Kind::googleLink);
    // "Name" beside a column that is not recognised is not enough to make a header row.
    EXPECT_EQ(failure(fileURL(temp.file(u"plain.csv"_s, "Name,Budget\nA,1\n")), &message), Failure::Kind::noHeader);
    EXPECT_EQ(message, u"plain.csv: no header row found. The sheet needs a row with column names such as “Naming "
                       u"Convention”, “Sp\u0065cification” or “Duration”, “Dimensions”, “Max Size”."_s);
    // A header row with nothing under it is reported in the same way as no header row.
    EXPECT_EQ(failure(fileURL(temp.file(u"headers.csv"_s, "Name,Duration\n"))), Failure::Kind::noHeader);
    // The spreadsheet reader's own failures come through unchanged.
    EXPECT_THROW(load(fileURL(temp.file(u"fake.xlsx"_s, "Name,Duration\n")), kHost), SpreadsheetConvert::Failure);
    // A sheet whose rows all lack a file name gives their warnings, not a failure.
    const Table unnamed = load(fileURL(temp.file(u"unnamed.tsv"_s, "Name\tDuration\tDimensions\n\t15s\t1080x1920\n")), kHost);
    // In contrast to headers.csv there is a row under the header here, so the load succeeds with
    // no deliverables and the warning says why.
    EXPECT_TRUE(unnamed.rows.isEmpty());
    EXPECT_EQ(labels(unnamed.warnings),
              QStringList{u"Row 2, column “Name”: no file name in this row — it is skipped"_s});
}

TEST_F(SpecSheetLoadTest, TheGoogleSheetsHostIsASetting)
{
    // A local file whose path happens to contain the host and "spreadsheets". With the usual host
    // it is an ordinary table of one row; with its folder's name given as the host, the same URL
    // is taken for a link.
    const QString csv = temp.file(u"sheets.example/spreadsheets/a.csv"_s, "Name,Duration\nA_1,15s\n");
    EXPECT_EQ(load(fileURL(csv), kHost).rows.size(), 1);
    try {
        load(fileURL(csv), u"sheets.example"_s);
        // Reached only if load() returns normally; without it a missing exception would let the
        // test pass unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Kind::googleLink);
        EXPECT_TRUE(failure.message().startsWith(u"A Google Sheets link can't be read directly yet"_s));
    }
}
