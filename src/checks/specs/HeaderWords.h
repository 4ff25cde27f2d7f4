#pragma once

#include "checks/specs/SpecTable.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <optional>

// Header cells recognised as fields through one table of header words in
// English, Czech and Russian, compared in their folded form: first a header
// equal to a word, then one holding a word of four characters or more, in
// the table's order. Thread-safe; pure.
namespace tarnwick::SpecSheet {

// Column index (0-based) → field; each field at most once.
using HeaderMap = QMap<int, Field>;

// The field a header cell names, or none.
std::optional<Field> fieldForHeader(const QString& header);

// The header map of a row that names a file-name column and at least one
// other field (the leftmost of two columns of one field counts), or none
// when it is no header row.
std::optional<HeaderMap> headerMap(const QStringList& row);

// The header text of `field`'s column for a warning: the cell, as written,
// of the first header row of the worksheet whose map equals `header`; the
// field's raw value when there is none or `header` lacks the field.
QString headerText(Field field, const QList<QStringList>& rows, const HeaderMap& header);

} // namespace tarnwick::SpecSheet
