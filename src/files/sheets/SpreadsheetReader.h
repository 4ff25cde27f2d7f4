#pragma once

#include "files/sheets/CellValues.h"
#include "files/sheets/Sheet.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>

// The two readers of tables: Office Open XML workbooks ("xlsx", "xlsm"),
// member by member, and delimited text (CSV, TSV, any other text table).
// Which one a file goes to is the caller's choice. Blocking; any thread;
// nothing is kept between calls and nothing is written.
//
// Hostile files stay within bounds: a member counts up to kMemberLimit
// (WorkbookMember.h), a worksheet up to kRowLimit rows and kColumnLimit
// columns (cells beyond are left out, with a warning in the log), and a
// text table up to kMemberLimit bytes.
namespace tarnwick::SpreadsheetConvert {

inline constexpr qint64 kRowLimit = 1'048'576;
inline constexpr int kColumnLimit = 16'384;

// The sheets of a workbook in its own order, at least one; a sheet whose
// worksheet holds no text has no rows. Throws Failure (unreadable): "this
// isn't an Excel workbook (XLSX)." without "xl/workbook.xml", "no sheets
// could be read." when no listed worksheet could be taken.
QList<Sheet> readWorkbook(const QUrl& file);

// The one sheet of a text table, named after the file without its
// extension, split on tabs for ".tsv" and otherwise on the separator its
// first line suggests. Throws Failure (unreadable) when the file can't be
// read or decoded.
Sheet readText(const QUrl& file);

// The file's text: UTF-8, else Windows-1250, else Latin-1. Throws Failure
// (unreadable) when the file can't be read (the system's reason) or is
// none of them ("the file can't be read as text.").
QString textContents(const QUrl& file);

// Cell-format index → what it shows, from "xl/styles.xml": only the formats
// of `cellXfs` whose number format shows a date or time.
QHash<int, DateKind> dateStyles(const QByteArray& styles);

// The rows of cell texts of one worksheet member, as Sheet::rows.
QList<QStringList> sheetRows(const QByteArray& worksheet, const QStringList& shared, const QHash<int, DateKind>& dates,
                             bool date1904);

} // namespace tarnwick::SpreadsheetConvert
