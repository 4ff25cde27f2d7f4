#pragma once

#include "core/files/FileItem.h"

#include <QPainter>
#include <QRectF>
#include <QString>

namespace tarnwick {

// The narrow tag column of the file tables: one stripe per tag of the
// item, in the item's tag order and the tags' colours, across the whole
// cell (FileListCell::paintTagStrip: as tall as the smaller side, rounded
// by the theme's corner radius). Main thread.
namespace TagColorCell {

void paint(QPainter& painter, const QRectF& rect, const FileItem& item);
// The tag names joined with ", " as a tooltip shows them as typed
// (plainToolTip: a name like "<b>" is escaped, not taken for markup);
// empty without tags.
QString toolTip(const FileItem& item);
// The same names as plain text.
QString accessibleName(const FileItem& item);

} // namespace TagColorCell

} // namespace tarnwick
