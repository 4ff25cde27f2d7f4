#pragma once

#include <QString>
#include <QUrl>

// A CSV or TSV file printed to PDF without an office program: its rows as
// an HTML table laid out on A4 pages. Blocking; any thread but the main one.
namespace tarnwick::DocumentConvert {

// The most rows printed; a note at the end tells how many were left out.
inline constexpr int kTableRowLimit = 10000;

// The HTML page of the table text: the first row as header cells, every
// cell escaped, at most kTableRowLimit rows and the note.
QString tablePage(const QList<QStringList>& rows, const QString& title);

// Prints the table file to the PDF at `outputPath` (`outputName` for its
// errors), landscape when any row of the whole file has 7 cells or more.
// Read as UTF-8, else Windows-1250, else ISO Latin 1; "tsv" files split at
// tabs, others at the separator their first line suggests. Throws
// `unreadable`, `failed` ("<name>: the table is empty.") or renderPDF's
// failure.
void tablePDF(const QUrl& table, const QString& outputPath, const QString& outputName);

} // namespace tarnwick::DocumentConvert
