/*
 * Builds two kinds of workbook through libxlsxwriter's C interface. Each function opens a
 * workbook, adds its sheets, fills their cells and finishes through close, which is when the file
 * gets its final form. Failure to open or close throws std::runtime_error, while the results of
 * the single cell writes are not looked at.
 */
#include "XlsxWriterWorkbook.h"

#include <xlsxwriter.h>

#include <stdexcept>

namespace tarnwick::test {
namespace {

// Closing also frees the workbook with its sheets and formats, so this has to be the last use of
// any of those pointers.
void close(lxw_workbook* workbook)
{
    if (const lxw_error error = workbook_close(workbook); error != LXW_NO_ERROR)
        throw std::runtime_error(lxw_strerror(error));
}

} // namespace

void writeBudgetWorkbook(const QString& path)
{
    lxw_workbook* workbook = workbook_new(path.toUtf8().constData());
    if (!workbook)
        throw std::runtime_error("cannot create " + path.toStdString());
    lxw_worksheet* budget = workbook_add_worksheet(workbook, "Budget");
    lxw_worksheet* notes = workbook_add_worksheet(workbook, "Notes");
    workbook_add_worksheet(workbook, "Empty");
    (void)notes;

    // Each call adds another format, owned by the workbook. The index must fit in 8 bits, as the
    // cast would cut off the rest.
    const auto numberFormat = [&](int index) {
        lxw_format* format = workbook_add_format(workbook);
        format_set_num_format_index(format, uint8_t(index));
        return format;
    };
    const auto customFormat = [&](const char* code) {
        lxw_format* format = workbook_add_format(workbook);
        format_set_num_format(format, code);
        return format;
    };
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);

    // Rows and columns count from 0, so (1, 2) is C2. Nothing is written at row index 3, which
    // leaves a gap before the rich string.
    worksheet_write_string(budget, 0, 0, "Item", nullptr);
    worksheet_write_string(budget, 0, 1, "Cost", bold);
    worksheet_write_string(budget, 0, 2, "Due", nullptr);
    worksheet_write_string(budget, 1, 0, "Café & <bar>", nullptr);
    worksheet_write_number(budget, 1, 1, 12.5, nullptr);
    // Dates are plain numbers, days with the time as a fraction, so the .5 in the next cell is
    // noon. Only the format tells them from other numbers.
    worksheet_write_number(budget, 1, 2, 45292, numberFormat(14));
    worksheet_write_number(budget, 1, 3, 45292.5, numberFormat(22));
    worksheet_write_number(budget, 1, 4, 0.25, numberFormat(45));
    worksheet_write_number(budget, 1, 5, 45292, customFormat("dd/mm/yyyy"));
    // The letters d, a, y and s stand in brackets here and in quotes two lines on, so these cells
    // stay plain numbers despite them.
    worksheet_write_number(budget, 1, 6, 7, customFormat("[Red]0"));
    worksheet_write_number(budget, 1, 7, 0.5, customFormat("h:mm"));
    worksheet_write_number(budget, 1, 8, 45292, customFormat("0.00 \"days\""));
    worksheet_write_boolean(budget, 2, 0, 1, nullptr);
    worksheet_write_boolean(budget, 2, 1, 0, nullptr);
    // The library calculates nothing; the last argument is stored as the formula's result.
    worksheet_write_formula_num(budget, 2, 2, "=1+2", nullptr, 3);
    worksheet_write_formula_str(budget, 2, 3, "=\"a\"&\"b\"", nullptr, "ab");
    // As doubles, 0.1 + 0.2 isn't exactly 0.3, and 1e20 is beyond any 64-bit integer.
    worksheet_write_number(budget, 2, 4, 0.1 + 0.2, nullptr);
    worksheet_write_number(budget, 2, 5, 1e20, nullptr);
    // The tuple's string isn't const, hence the casts. The null pointer in the array ends the list
    // of fragments.
    lxw_rich_string_tuple first = {bold, const_cast<char*>("Bold")};
    lxw_rich_string_tuple second = {nullptr, const_cast<char*>(" and plain")};
    lxw_rich_string_tuple* rich[] = {&first, &second, nullptr};
    worksheet_write_rich_string(budget, 4, 1, rich, nullptr);
    // The same text twice is one shared string.
    worksheet_write_string(budget, 5, 0, "Item", nullptr);

    worksheet_write_string(notes, 0, 0, "left", nullptr);
    worksheet_write_string(notes, 0, 2, "right", nullptr);
    close(workbook);
}

void writeGridWorkbook(const QString& path, int rows, int columns, bool constantMemory)
{
    // Zeroed options leave the rest at their defaults.
    lxw_workbook_options options = {};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!workbook)
        throw std::runtime_error("cannot create " + path.toStdString());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Cells");
    // Constant-memory mode flushes a row once a later one begins, so the outer loop must run over
    // rows. Cell (1, 2) holds 102.25 and cell (1, 3) "Shot 1 take 3".
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (column % 2 == 0)
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), row * 100.0 + column + 0.25, nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                       QStringLiteral("Shot %1 take %2").arg(row).arg(column).toUtf8().constData(),
                                       nullptr);
    close(workbook);
}

} // namespace tarnwick::test
