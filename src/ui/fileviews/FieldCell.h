#pragma once

#include "core/files/FieldSchema.h"
#include "core/files/FileItem.h"
#include "ui/filelist/FileListCell.h"
#include "ui/kit/RowEnvironment.h"

#include <QColor>
#include <QString>

namespace tarnwick {

// A custom field's cell in the file tables: the file's value of the field,
// a "+" under the pointer while it has none, the pill of a choice value in
// the choice's colour, nothing on the parent row. The value lives in the
// tab; the table lays its editor or its choice popover over the cell.
// Main thread.
namespace FieldCell {

// A choice's colour index into the ten choice colours: `color` modulo 10,
// a negative remainder wrapped (-3 is 7).
int paletteIndex(qint64 color);
// The pill of a choice value: the colour of the first choice of that name,
// or the first colour when no choice has it, with the ink that reads on it.
FileListCell::Pill pill(const FieldDefinition& field, const QString& value);
// "Name: value", or "Name: empty".
QString accessibleName(const FieldDefinition& field, const QString& value);
// The cell's height: max(icon, 1.3 × font) to the nearest point, plus the
// spacing when it is positive.
double height(const ListScale& scale);
// The "+" of an empty cell: 1.5 × the list's font to the nearest point.
double placeholderSize(const ListScale& scale);

// What the cell draws. `hovered`: the pointer is over it; `editing`: the
// tab edits this cell (a text field only; its editor hides the value).
FileListCell cell(const FileItem& item, const FieldDefinition& field, const QString& value, bool hovered,
                  bool editing, const RowContext& row);

} // namespace FieldCell

} // namespace tarnwick
