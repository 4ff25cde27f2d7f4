// A sheet of 100,000 cells (10,000 rows of 10, numbers and texts by turns)
// written as XLSX beside libxlsxwriter writing the same cells in its
// constant-memory mode, and libxlsxwriter's file read back beside
// libarchive taking out the same members alone, in one run; Qt's XML
// reader running through the worksheet with nothing done shows the floor.
//   build/bench/spreadsheet_bench
#include "TimesReporter.h"

#include "files/sheets/SpreadsheetReader.h"
#include "files/sheets/SpreadsheetWriter.h"
#include "platform/files/NativePath.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <unistd.h>

using namespace tarnwick;

namespace {

// Compares SpreadsheetConvert with libxlsxwriter at writing a grid of cells and with libarchive at
// reading one. The cells come from the shared list in sheets() or, for libxlsxwriter, straight
// from number() and text(); the reading benchmarks all start from the one package that
// libxlsxwriterFile() makes. main builds the list and the package before the benchmarks run, since
// the first benchmark to ask for them would otherwise time their making, and then prints ratios of
// the medians.
constexpr int kRows = 10'000;
constexpr int kColumns = 10;

// Row 3, column 4 gives 304.25. Columns stay below 100, so no two cells share a number, and a
// quarter is exact in binary.
double number(int row, int column) { return row * 100.0 + column + 0.25; }
QString text(int row, int column) { return QStringLiteral("Shot %1 take %2").arg(row).arg(column); }

const QTemporaryDir& folder()
{
    // The folder is made at the first call and removed with its files when the program ends, so
    // the paths built from it hold for the whole run.
    static const QTemporaryDir dir;
    return dir;
}

const QList<SpreadsheetConvert::Sheet>& sheets()
{
    static const QList<SpreadsheetConvert::Sheet> built = [] {
        SpreadsheetConvert::Sheet sheet{QStringLiteral("Cells"), {}};
        for (int row = 0; row < kRows; ++row) {
            QStringList cells;
            // Even columns hold numbers and odd ones texts, five of each in a row, so 50,000 of
            // each in the sheet. Numbers are passed as strings here, as a row is a QStringList;
            // writeWithLibxlsxwriter must keep the same even and odd rule for the comparison to
            // hold.
            for (int column = 0; column < kColumns; ++column)
                cells.append(column % 2 == 0 ? QString::number(number(row, column)) : text(row, column));
            sheet.rows.append(cells);
        }
        return QList<SpreadsheetConvert::Sheet>{sheet};
    }();
    return built;
}

// The same cells as libxlsxwriter writes them, numbers as numbers.
void writeWithLibxlsxwriter(const QByteArray& path)
{
    lxw_workbook_options options = {};
    // In this mode the library keeps only the current row in memory and writes texts into the
    // worksheet instead of a shared table. Cells must therefore come row by row: with the two
    // loops below swapped, cells of rows already left would be dropped.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Cells");
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (column % 2 == 0)
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), number(row, column), nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                       text(row, column).toUtf8().constData(), nullptr);
    // Closing is what assembles the package on disk, so a failed write shows here. It also frees
    // the workbook with its worksheet, and neither may be used afterwards.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        std::abort();
}

const QByteArray& libxlsxwriterFile()
{
    static const QByteArray path = [] {
        const QByteArray made = QFile::encodeName(folder().filePath(QStringLiteral("libxlsxwriter.xlsx")));
        writeWithLibxlsxwriter(made);
        return made;
    }();
    return path;
}

// Deleting the file is inside the timed loop, as it is in writeWorkbook, so both sides create a
// new file in each iteration and both pay for its removal.
void libxlsxwriterConstantMemory(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(folder().filePath(QStringLiteral("theirs.xlsx")));
    for (auto _ : state) {
        writeWithLibxlsxwriter(path);
        ::unlink(path.constData());
    }
}

void writeWorkbook(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(folder().filePath(QStringLiteral("ours.xlsx")));
    for (auto _ : state) {
        SpreadsheetConvert::writeWorkbook(sheets(), fileURL(path));
        ::unlink(path.constData());
    }
}

// What any reader of the package must do: take the members it reads out of
// the archive, whole, into memory.
void libarchiveMembersAlone(benchmark::State& state)
{
    // These names are matched in full against the paths in the archive. One that the package does
    // not hold is never met and raises no error, so the list can name a part that libxlsxwriter
    // leaves out.
    const QList<QByteArray> wanted{"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                   "xl/styles.xml", "xl/worksheets/sheet1.xml"};
    for (auto _ : state) {
        archive* reader = archive_read_new();
        archive_read_support_format_zip(reader);
        if (archive_read_open_filename(reader, libxlsxwriterFile().constData(), 256 * 1024) != ARCHIVE_OK)
            std::abort();
        archive_entry* entry = nullptr;
        qint64 total = 0;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            // Going on to the next header passes over the data of an unwanted member, so its
            // content is not copied out.
            if (!wanted.contains(QByteArray(archive_entry_pathname(entry))))
                continue;
            // The buffer is left unfilled because archive_read_data overwrites it; zeroing it
            // first would add time that is not libarchive's.
            QByteArray bytes(archive_entry_size(entry), Qt::Uninitialized);
            total += archive_read_data(reader, bytes.data(), size_t(bytes.size()));
            benchmark::DoNotOptimize(bytes);
        }
        archive_read_free(reader);
        benchmark::DoNotOptimize(total);
    }
}

// The members once taken out, run through Qt's XML reader with nothing
// done with what it reads: the floor of any reader built on it.
void xmlReaderTokensAlone(benchmark::State& state)
{
    // Runs once, ahead of the timed loop, so neither opening the archive nor inflating the
    // worksheet counts towards the tokenising time.
    const QByteArray sheet = [] {
        archive* reader = archive_read_new();
        archive_read_support_format_zip(reader);
        archive_read_open_filename(reader, libxlsxwriterFile().constData(), 256 * 1024);
        archive_entry* entry = nullptr;
        QByteArray bytes;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK)
            if (QByteArray(archive_entry_pathname(entry)) == "xl/worksheets/sheet1.xml") {
                bytes.resize(archive_entry_size(entry));
                archive_read_data(reader, bytes.data(), size_t(bytes.size()));
            }
        archive_read_free(reader);
        return bytes;
    }();
    for (auto _ : state) {
        QXmlStreamReader xml(sheet);
        // Without namespace processing the reader leaves prefixes and xmlns attributes as plain
        // text, which saves it work on every element.
        xml.setNamespaceProcessing(false);
        qint64 tokens = 0;
        // atEnd() also turns true after a parse error, so a broken or empty worksheet ends the
        // loop instead of hanging it.
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement)
                tokens += xml.attributes().size();
        // The sum counts attributes of start elements, not tokens. Asking for them and using the
        // sum keeps that work from being optimised away.
        benchmark::DoNotOptimize(tokens);
    }
}

// Reads the package that libarchiveMembersAlone opens, not one written by writeWorkbook, so the
// two times rest on the same bytes.
void readWorkbook(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<SpreadsheetConvert::Sheet> read = SpreadsheetConvert::readWorkbook(fileURL(libxlsxwriterFile()));
        // Checks one sheet and 10,000 rows, but not the cells' contents; a mismatch ends the run
        // before any ratio is printed.
        if (read.size() != 1 || read.first().rows.size() != kRows)
            std::abort();
        benchmark::DoNotOptimize(read);
    }
}

BENCHMARK(libxlsxwriterConstantMemory)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(writeWorkbook)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(libarchiveMembersAlone)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(xmlReaderTokensAlone)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readWorkbook)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    sheets();  // before any timing
    libxlsxwriterFile();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings must follow the function names and the repetition count in the registrations
    // above.
    const double theirWrite = reporter.time("libxlsxwriterConstantMemory/repeats:5");
    const double ourWrite = reporter.time("writeWorkbook/repeats:5");
    const double members = reporter.time("libarchiveMembersAlone/repeats:5");
    const double tokens = reporter.time("xmlReaderTokensAlone/repeats:5");
    const double ourRead = reporter.time("readWorkbook/repeats:5");
    if (theirWrite > 0)
        std::printf("writing 100,000 cells beside libxlsxwriter: %.1f ms / %.1f ms = %.2fx (median, goal 1.5x)\n",
                    ourWrite, theirWrite, ourWrite / theirWrite);
    if (members > 0)
        std::printf("reading them back beside libarchive's members alone: %.1f ms / %.1f ms = %.2fx (median, goal 4x)\n",
                    ourRead, members, ourRead / members);
    // Tokenising excludes taking the members out, so the two add up for a reader that does one
    // after the other: at 2x here, such a reader already stands at 3x of the 4x goal.
    if (members > 0)
        std::printf("QXmlStreamReader tokenising the worksheet alone beside libarchive: %.1f ms / %.1f ms = %.2fx\n",
                    tokens, members, tokens / members);
    benchmark::Shutdown();
    return 0;
}
