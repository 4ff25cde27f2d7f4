#pragma once

#include "files/sheets/Sheet.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

// Tables written back: a minimal XLSX package (one worksheet per sheet,
// every cell a number or an inline string, a fixed stylesheet) and CSV or
// TSV text. Pure except writeWorkbook; any thread.
namespace tarnwick::SpreadsheetConvert {

struct PackagePart {
    QString path;      // the member's path in the archive
    QByteArray text;   // its XML, UTF-8

    bool operator==(const PackagePart&) const = default;
};

// The parts of one workbook in the archive's order, "[Content_Types].xml"
// first.
QList<PackagePart> workbookParts(const QList<Sheet>& sheets);

// The name a sheet is written under: without the characters []:*?/\, at
// most 31 UTF-16 units (Excel's own bound), trimmed of spaces and tabs,
// "Sheet" when nothing is left, and numbered ("Q1Q2 2") when its
// lower-cased form is in `taken`, to which the result is added.
QString sheetName(const QString& name, QSet<QString>& taken);

// Text for XML character data and attribute values: & < > and " escaped,
// control characters other than tab and line feed dropped, and a carriage
// return as a reference so that a reader's end-of-line handling keeps it.
QString xmlEscaped(const QString& text);

// Rows as delimited text: padded to the longest row, a field quoted (inner
// quotes doubled) when it holds the delimiter, a quote or a line break,
// every line ended by "\r\n".
QString delimitedText(const QList<QStringList>& rows, QChar delimiter);

// Writes the sheets as an XLSX package to a new file at `destination`,
// never replacing anything there: throws PosixError (EEXIST) when the name
// is taken, Failure (unreadable) when the package can't be written. On any
// failure nothing is left at `destination`. Blocking.
void writeWorkbook(const QList<Sheet>& sheets, const QUrl& destination);

} // namespace tarnwick::SpreadsheetConvert
