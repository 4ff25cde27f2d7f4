#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Delimited tables (CSV, TSV) read from their whole text, for the readers
// of deliverables lists and the CSV-to-table conversion. A carriage return
// followed by a line feed is one line break, as are either alone.
namespace tarnwick {

// The field separator the text's first line suggests: of comma, semicolon
// and tab the most frequent there (quotes are not looked at), ties going to
// the earlier in that order; a comma when the line holds none of them.
QChar csvSeparator(const QString& text);

// The rows of fields of `text`, split at `separator` and at line breaks,
// honouring double-quoted fields (a doubled quote inside is one quote). A
// leading byte-order mark is dropped, and blank lines give no rows; rows
// need not be of equal length.
QList<QStringList> csvRows(const QString& text, QChar separator);

} // namespace tarnwick
