#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "files/sheets/Sheet.h"

#include <functional>
#include <ostream>
#include <utility>

// Workbooks for the spreadsheet tests that no real writer makes: members
// given as text, packed into a zip archive with libarchive.
namespace tarnwick::test {

using Members = QList<std::pair<QString, QByteArray>>;

// Packs the members, in order, into a new zip archive at `path`.
void packZip(const QString& path, const Members& members);

// Packs one member of `size` bytes, handed out by `chunk` (asked for the
// next part until it gives an empty one), after the members before it:
// for members far larger than a test should hold.
void packZipStreaming(const QString& path, const Members& before, const QString& name,
                      const std::function<QByteArray()>& chunk);

// The members of a workbook whose first worksheet holds `sheetData` (the
// XML between <sheetData> and </sheetData>), with shared strings and
// styles when given.
Members workbookMembers(const QByteArray& sheetData, const QByteArray& sharedStrings = {},
                        const QByteArray& styles = {}, bool date1904 = false);

} // namespace tarnwick::test

namespace tarnwick::SpreadsheetConvert {

// A sheet as failing tests show it: its name, then a row a line.
void PrintTo(const Sheet& sheet, std::ostream* out);

} // namespace tarnwick::SpreadsheetConvert
