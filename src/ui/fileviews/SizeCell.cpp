/*
 * Builds the size column's cell from an item and the map of measured folder sizes, leaving the
 * drawing to FileListCell.
 */
#include "ui/fileviews/SizeCell.h"

#include "core/files/FileFormatting.h"
#include "core/theme/Typography.h"
#include "ui/strips/StripText.h"

namespace tarnwick::SizeCell {

QString text(const FileItem& item, const QHash<QUrl, qint64>& folderSizes)
{
    if (!item.isDirectory || item.isSymlink)
        return formatBytes(item.size);
    const auto size = folderSizes.constFind(item.url);
    // Only a missing entry gives the dashes: a folder measured at 0 bytes is found in the map and
    // goes through formatBytes.
    return size == folderSizes.cend() ? QStringLiteral("––") : formatBytes(*size);
}

QFont font(const ListScale& scale)
{
    return StripText::tracked(Typography::font(scale.font));
}

FileListCell cell(const FileItem& item, const QHash<QUrl, qint64>& folderSizes, const RowContext& row)
{
    FileListCell cell;
    cell.mode = FileListCell::Mode::text;
    cell.scale = row.scale;
    cell.text = text(item, folderSizes);
    cell.font = font(row.scale);
    cell.ink = row.textInk(true);
    cell.trailing = true;
    return cell;
}

} // namespace tarnwick::SizeCell
