#pragma once

#include "files/sheets/CellValues.h"
#include "files/sheets/Sheet.h"
#include "files/sheets/SpreadsheetReader.h"
#include "files/sheets/SpreadsheetWriter.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Spreadsheets turned into one another: a workbook or text table read as
// cell texts and written as one XLSX workbook with all its sheets or as
// one CSV or TSV file per sheet with rows. Blocking; any thread.
namespace tarnwick::SpreadsheetConvert {

// Converts `source` ("xlsx" and "xlsm" read as workbooks, anything else as
// a text table) into `target` ("xlsx", "csv" or "tsv") in `folder`, else
// beside the source, each file at the first free name of the copy rule and
// never over anything: the workbook as "<stem>.xlsx", or each sheet with
// rows as "<stem>.csv", "<stem> — <sheet>.csv" when several have rows. The
// files written, in sheet order. Throws Failure (reading, `empty` when no
// sheet has a row, nothing written then) or PosixError when a file can't
// be written; files written before stay.
QList<QUrl> convert(const QUrl& source, const QString& target, const std::optional<QUrl>& folder = std::nullopt);

} // namespace tarnwick::SpreadsheetConvert
