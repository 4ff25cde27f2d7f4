#pragma once

#include "checks/specs/HeaderWords.h"
#include "checks/specs/SpecCells.h"
#include "checks/specs/SpecTable.h"
#include "files/sheets/Sheet.h"

#include <QList>
#include <QString>
#include <QUrl>

// A delivery sheet file read into one table: header rows found in
// every worksheet, group title rows followed, one row per deliverable, rows
// naming the same file merged. Blocking (it reads the file); any thread.
namespace tarnwick::SpecSheet {

// The host of Google Sheets documents, which links and ".gsheet" files are
// refused for: the setting "SpecSheetGoogleSheetsHost", else
// "docs.google.com".
QString googleSheetsHost();

// Reads the sheet at `url`: XLSX and XLSM as workbooks, CSV, TSV and TXT as
// text tables. Throws Failure (googleLink before anything is read for a
// ".gsheet" file or a Google Sheets address; unsupported for another
// extension; noHeader when no row or warning came out) or the spreadsheet
// reader's SpreadsheetConvert::Failure unchanged.
Table load(const QUrl& url, const QString& googleHost = googleSheetsHost());

// The table of a file's worksheets, in order; never fails.
Table build(const QList<SpreadsheetConvert::Sheet>& sheets);

} // namespace tarnwick::SpecSheet
