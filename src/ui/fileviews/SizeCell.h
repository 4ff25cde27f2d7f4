#pragma once

#include "core/files/FileItem.h"
#include "ui/filelist/FileListCell.h"
#include "ui/kit/RowEnvironment.h"

#include <QHash>
#include <QUrl>

namespace tarnwick {

// The Size cell of the file tables: a file's bytes, a folder's measured
// size or "––" until it is measured, on the trailing edge in the row's dim
// ink. A link shows its own size, also when it leads to a folder; only a
// folder that is no link is looked up among the tab's folder sizes.
// Main thread.
namespace SizeCell {

QString text(const FileItem& item, const QHash<QUrl, qint64>& folderSizes);
FileListCell cell(const FileItem& item, const QHash<QUrl, qint64>& folderSizes, const RowContext& row);
// The interface font at the scale's size with the theme's tracking.
QFont font(const ListScale& scale);

} // namespace SizeCell

} // namespace tarnwick
