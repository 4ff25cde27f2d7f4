/*
 * Runs convert on files in a temporary folder and checks the names it returns, the bytes on disk
 * and the folder's listing. Sources are text written by the test, hand-made members packed with
 * packZip, or workbooks of a third-party writer. Later tests put a FileSystemFaults object in
 * scope, which interferes with writes while it lives; the listing then shows whether a failure or
 * a lost name left stray files.
 */
#include "files/sheets/SpreadsheetConvert.h"

#include "SheetFixtures.h"
#include "XlsxWriterWorkbook.h"
#include "core/fileops/ZipMembers.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarnwick;
using namespace tarnwick::SpreadsheetConvert;
using namespace Qt::StringLiterals;

namespace {

// An unreadable file gives the same result as an empty one, so the comparisons here expect
// contents that aren't empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SpreadsheetConvertTest : public test::TempFolderTest {
protected:
    QString out() { return temp.folder(u"out"_s); }

    QStringList written(const QList<QUrl>& urls)
    {
        QStringList names;
        for (const QUrl& url : urls)
            names.append(localPath(url).section(u'/', -1));
        return names;
    }

    QStringList listing(const QString& folder)
    {
        // Hidden and System bring dot files and dangling links into the list, so a leftover
        // temporary file can't go unnoticed.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    std::optional<Failure> failure(const QUrl& source, const QString& target, const QString& folder)
    {
        try {
            // Failure is turned into a result; exceptions of other types pass through to the test.
            // No value means that convert succeeded.
            convert(source, target, fileURL(folder));
        } catch (const Failure& failure) {
            return failure;
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(SpreadsheetConvertTest, AWorkbookBecomesOneDelimitedFilePerSheetWithRows)
{
    const QString source = temp / u"budget.xlsx"_s;
    test::writeBudgetWorkbook(source);
    const QString folder = out();
    const QList<QUrl> files = convert(fileURL(source), u"csv"_s, fileURL(folder));
    // The workbook has a third sheet, Empty, which gives no file because it has no rows. With two
    // files to write, the sheet's name goes after the workbook's to tell them apart.
    EXPECT_EQ(written(files), (QStringList{u"budget — Budget.csv"_s, u"budget — Notes.csv"_s}));
    EXPECT_EQ(listing(folder), (QStringList{u"budget — Budget.csv"_s, u"budget — Notes.csv"_s}));
    EXPECT_EQ(contents(folder + u"/"_s + u"budget — Notes.csv"_s), "left,,right\r\n");
    const QByteArray budget = contents(folder + u"/budget — Budget.csv"_s);
    // Rows are padded to the widest one, nine cells, so a line holds eight separators: six commas
    // follow the three headings, and the blank row in the middle is nothing but eight commas.
    EXPECT_TRUE(budget.startsWith("Item,Cost,Due,,,,,,\r\nCafé & <bar>,12.5,2024-01-01,2024-01-01 12:00:00,"_ba))
        << budget.toStdString();
    EXPECT_TRUE(budget.endsWith(",,,,,,,,\r\n,Bold and plain,,,,,,,\r\nItem,,,,,,,,\r\n")) << budget.toStdString();

    const QList<QUrl> tabs = convert(fileURL(source), u"tsv"_s, fileURL(folder));
    EXPECT_EQ(written(tabs), (QStringList{u"budget — Budget.tsv"_s, u"budget — Notes.tsv"_s}));
    EXPECT_EQ(contents(folder + u"/"_s + u"budget — Notes.tsv"_s), "left\t\tright\r\n");
}

TEST_F(SpreadsheetConvertTest, AWorkbookWithOneSheetOfRowsGivesOneFileNamedLikeItAndBesideIt)
{
    const QString source = temp / u"one.xlsx"_s;
    test::Members members = test::workbookMembers("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>only</t></is></c></row>");
    // Blank goes in front of Data, so the result shows that sheets without rows don't count when
    // the name is chosen: one sheet remains, and the file is called one.csv without a sheet name.
    members[0].second.replace("<sheets>", "<sheets><sheet name=\"Blank\" sheetId=\"2\" r:id=\"rId2\"/>");
    members[1].second.replace("</Relationships>", "<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/></Relationships>");
    members.append({u"xl/worksheets/sheet2.xml"_s, "<worksheet><sheetData/></worksheet>"});
    test::packZip(source, members);
    const QList<QUrl> files = convert(fileURL(source), u"csv"_s);
    EXPECT_EQ(files, QList<QUrl>{fileURL(temp / u"one.csv"_s)});
    EXPECT_EQ(contents(temp / u"one.csv"_s), "only\r\n");
}

TEST_F(SpreadsheetConvertTest, ATextTableBecomesAWorkbookThatReadsBackToTheSameRows)
{
    // Some texts look like numbers but would change as one: 007 would lose its zeros, +3 its sign,
    // and 1234567890123456 has more than the 15 digits numberText keeps. They have to come back as
    // they were, while 12.50 becomes a number.
    const QString source = temp.file(u"deliverables.csv"_s,
                                     "Name,Size,Note\r\n007,12.50,\"say \"\"hi\"\"\"\r\n-3,1e5,+3\r\n\"1,5\",1234567890123456,"
                                     "\"two\r\nlines\"\r\nFish & <Chips>,\xC5\xBDlu\xC5\xA5,\"tab\there\"\r\n");
    const QString folder = out();
    const QList<QUrl> files = convert(fileURL(source), u"xlsx"_s, fileURL(folder));
    ASSERT_EQ(written(files), QStringList{u"deliverables.xlsx"_s});
    // Every text comes back as it was, but a number cell shows its number:
    // 12.50 reads 12.5.
    Sheet sheet = readText(fileURL(source));
    // value() gives a default for a missing row or cell, so this check guards the indexing on the
    // next line.
    ASSERT_EQ(sheet.rows.value(1).value(1), u"12.50"_s);
    sheet.rows[1][1] = u"12.5"_s;
    EXPECT_EQ(readWorkbook(files.first()), QList<Sheet>{sheet});

    // The package is one a real unpacker takes whole: the content types
    // first and no folder entries.
    const std::optional<QList<QByteArray>> names = Archive::zipMemberNames(localPath(files.first()));
    ASSERT_TRUE(names);
    // No shared strings member is listed: the texts sit in the worksheet itself.
    EXPECT_EQ(*names, (QList<QByteArray>{"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                         "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/worksheets/sheet1.xml"}));
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-tq"_s, localPath(files.first())});
    // -1 waits without a time limit; the result is also false when unzip couldn't be started.
    ASSERT_TRUE(unzip.waitForFinished(-1));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
}

TEST_F(SpreadsheetConvertTest, AWorkbookWrittenBackReadsAsTheSameSheetsEmptyOnesIncluded)
{
    const QString source = temp / u"budget.xlsx"_s;
    test::writeBudgetWorkbook(source);
    const QString folder = out();
    const QList<QUrl> files = convert(fileURL(source), u"xlsx"_s, fileURL(folder));
    // A workbook can hold several sheets, so one file is enough, its name needs no sheet part, and
    // the rowless Empty sheet survives.
    ASSERT_EQ(written(files), QStringList{u"budget.xlsx"_s});
    EXPECT_EQ(readWorkbook(files.first()), readWorkbook(fileURL(source)));
}

TEST_F(SpreadsheetConvertTest, ATableWithoutRowsFailsAsEmptyAndWritesNothing)
{
    // One source has a cell without a value, the other two blank lines; both count as having no
    // rows. The message names the source, whatever the target.
    const QString workbook = temp / u"blank.xlsx"_s;
    test::packZip(workbook, test::workbookMembers("<row r=\"1\"><c r=\"A1\"/></row>"));
    const QString text = temp.file(u"blank.csv"_s, "\r\n\r\n");
    const QString folder = out();
    for (const QString& source : {workbook, text})
        for (const QString& target : {u"csv"_s, u"xlsx"_s}) {
            const std::optional<Failure> failed = failure(fileURL(source), target, folder);
            ASSERT_TRUE(failed) << source.toStdString();
            EXPECT_EQ(failed->kind(), Failure::Kind::empty);
            const QString name = source.section(u'/', -1);
            EXPECT_EQ(failed->message(), name + u": the table is empty."_s);
        }
    EXPECT_TRUE(listing(folder).isEmpty());
}

TEST_F(SpreadsheetConvertTest, AReadingFailureStopsBeforeAnythingIsWritten)
{
    const QString folder = out();
    const std::optional<Failure> failed =
        failure(fileURL(temp.file(u"fake.xlsx"_s, "Name,Size\n")), u"csv"_s, folder);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message(), u"fake.xlsx: this isn't an Excel workbook (XLSX)."_s);
    EXPECT_TRUE(listing(folder).isEmpty());
}

TEST_F(SpreadsheetConvertTest, ATakenNameIsNeverReplacedButTheNextFreeOneTaken)
{
    const QString source = temp.file(u"list.csv"_s, "a,b\n");
    const QString folder = out();
    temp.file(u"out/list.xlsx"_s, "theirs");
    // A check that follows links would find nothing here, yet the link occupies the name, so
    // convert has to see list.tsv as taken.
    QFile::link(folder + u"/nowhere"_s, folder + u"/list.tsv"_s);
    EXPECT_EQ(written(convert(fileURL(source), u"xlsx"_s, fileURL(folder))), QStringList{u"list (copy).xlsx"_s});
    EXPECT_EQ(written(convert(fileURL(source), u"tsv"_s, fileURL(folder))), QStringList{u"list (copy).tsv"_s});
    EXPECT_EQ(written(convert(fileURL(source), u"tsv"_s, fileURL(folder))), QStringList{u"list (copy 2).tsv"_s});
    EXPECT_EQ(contents(folder + u"/"_s + u"list.xlsx"_s), "theirs");
    EXPECT_EQ(contents(folder + u"/"_s + u"list (copy).tsv"_s), "a\tb\r\n");
}

namespace {

// Another program takes the free name while the file is being written.
class NameTakenMeanwhile : public FileSystemFaults {
public:
    explicit NameTakenMeanwhile(QStringList names) : names_(std::move(names)) {}

    int error(Call call, const QString& path) override
    {
        // One name is taken per write call, in the folder of the file being written. NewOnly fails
        // rather than overwrite, and returning 0 lets the write itself go on.
        if (call == Call::write && taken_ < names_.size()) {
            const QString folder = path.section(u'/', 0, -2);
            QFile file(folder + u'/' + names_.at(taken_++));
            if (file.open(QIODevice::NewOnly))
                file.write("theirs");
        }
        return 0;
    }

private:
    const QStringList names_;
    std::atomic<int> taken_ = 0;
};

// The disk fills while a file whose name holds `part` is written.
class DiskFull : public FileSystemFaults {
public:
    explicit DiskFull(QString part = {}) : part_(std::move(part)) {}

    int error(Call call, const QString& path) override
    {
        // The part is looked for in the file name alone, not in its folders. Built without a part,
        // the fault hits files of any name.
        return call == Call::write && path.section(u'/', -1).contains(part_) ? ENOSPC : 0;
    }

private:
    const QString part_;
};

} // namespace

TEST_F(SpreadsheetConvertTest, ANameTakenWhileWritingStaysTheirsAndTheNextFreeNameIsUsed)
{
    const QString source = temp.file(u"list.csv"_s, "a,b\n");
    struct Case {
        QString target;
        QStringList taken;
        QString written;
    };
    const Case cases[] = {
        {u"xlsx"_s, {u"list.xlsx"_s}, u"list (copy).xlsx"_s},
        {u"csv"_s, {u"list.csv"_s, u"list (copy).csv"_s}, u"list (copy 2).csv"_s},
    };
    for (const Case& c : cases) {
        const QString folder = temp.folder(u"out-"_s + c.target);
        {
            // The fault lasts as long as this object, so its scope ends before the files are
            // checked.
            NameTakenMeanwhile faults(c.taken);
            EXPECT_EQ(written(convert(fileURL(source), c.target, fileURL(folder))), QStringList{c.written});
        }
        for (const QString& name : c.taken)
            EXPECT_EQ(contents(folder + u"/"_s + name), "theirs") << name.toStdString();
        QStringList all = c.taken;
        all.append(c.written);
        all.sort();
        // The full listing has to match: a temporary file left after losing the name would show
        // up.
        EXPECT_EQ(listing(folder), all);
    }
}

TEST_F(SpreadsheetConvertTest, AFailedWriteLeavesNothingBehindAndFilesWrittenBeforeStay)
{
    const QString source = temp.file(u"list.csv"_s, "a,b\n");
    const QString folder = out();
    {
        DiskFull faults;
        const std::optional<Failure> failed = failure(fileURL(source), u"xlsx"_s, folder);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->message(), u"list.xlsx: no space left on device."_s);
        // For xlsx the full disk arrives as a Failure, for csv as a PosixError, so a caller of
        // convert must be ready for both.
        EXPECT_THROW(convert(fileURL(source), u"csv"_s, fileURL(folder)), PosixError);
    }
    EXPECT_TRUE(listing(folder).isEmpty());
}

TEST_F(SpreadsheetConvertTest, AFailedWriteOfALaterSheetKeepsTheFilesWrittenBefore)
{
    const QString source = temp / u"budget.xlsx"_s;
    test::writeBudgetWorkbook(source);
    const QString folder = out();
    {
        // Budget is written before Notes, so the fault strikes when one file is already complete.
        DiskFull faults(u"Notes"_s);
        try {
            convert(fileURL(source), u"csv"_s, fileURL(folder));
            ADD_FAILURE() << "no failure";
        } catch (const PosixError& error) {
            EXPECT_EQ(error.code(), ENOSPC);
            EXPECT_TRUE(error.message().contains(u"budget — Notes.csv"_s)) << error.message().toStdString();
        }
    }
    EXPECT_EQ(listing(folder), QStringList{u"budget — Budget.csv"_s});
}
