#pragma once

#include <QString>

// Workbooks written by a real third-party writer (libxlsxwriter) for the
// readers to read.
namespace tarnwick::test {

// Three sheets: "Budget" (shared and rich strings, numbers, dates and
// times in built-in formats 14, 22 and 45 and custom ones, booleans, a
// formula with its cached value), "Notes" (A1 and C1) and "Empty".
void writeBudgetWorkbook(const QString& path);

// One sheet "Cells" of `rows` × `columns`, alternating numbers and texts,
// in libxlsxwriter's constant-memory mode when asked.
void writeGridWorkbook(const QString& path, int rows, int columns, bool constantMemory);

} // namespace tarnwick::test
