/*
 * Presents a list of found files, held elsewhere, as the rows of a Qt table. The model keeps its
 * own count of the rows it has announced, and the row lookups stop at that count and not at the
 * list's size, so a view doesn't see a hit before its insertion was signalled. Cell contents and
 * dragged URLs are read from the list on demand, with no copy of the hits kept here. After the
 * list changes, `hitsChanged` must be called to bring the count up to date.
 */
#include "ui/findfiles/FindFilesResultsModel.h"

#include "core/artwork/IconCache.h"
#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"

#include <QMimeData>

#include <set>

namespace tarnwick {

FindFilesResultsModel::FindFilesResultsModel(const QList<FileItem>& hits, QObject* parent)
    : QAbstractTableModel(parent), hits_(hits), rows_(int(hits.size()))
{
}

QString FindFilesResultsModel::sizeText(const FileItem& item)
{
    return item.isDirectory && !item.isSymlink ? QStringLiteral("—") : formatBytes(item.size);
}

const FileItem* FindFilesResultsModel::item(int row) const
{
    // Checked against the announced count, so a hit appended but not yet announced gives null. The
    // pointer leads into the list itself: use it at once, as a later append may move the elements.
    if (row < 0 || row >= rows_)
        return nullptr;
    return &hits_[row];
}

int FindFilesResultsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int FindFilesResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant FindFilesResultsModel::data(const QModelIndex& index, int role) const
{
    const FileItem* hit = item(index.row());
    if (!hit)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the cell's text, which shows in full what a narrow column cuts off.
    case Qt::ToolTipRole:
        switch (index.column()) {
        case name: return hit->name;
        case folder: return displayText(nativePath(parentPath(hit->url)));
        case size: return sizeText(*hit);
        default: return {};
        }
    case Qt::DecorationRole:
        if (index.column() == name)
            return IconCache::shared().icon(*hit, false, kIconSize);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == size)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

Qt::ItemFlags FindFilesResultsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList FindFilesResultsModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* FindFilesResultsModel::mimeData(const QModelIndexList& indexes) const
{
    // One URL per row, in result order, whichever of its cells were picked.
    std::set<int> rows;
    for (const QModelIndex& index : indexes) {
        if (item(index.row()))
            rows.insert(index.row());
    }
    QList<QUrl> urls;
    for (const int row : rows)
        urls.append(item(row)->url);
    // The caller takes ownership of the returned object, as Qt expects of `mimeData`.
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

Qt::DropActions FindFilesResultsModel::supportedDragActions() const { return Qt::CopyAction; }

void FindFilesResultsModel::hitsChanged()
{
    const int now = int(hits_.size());
    // With 3 rows announced and 5 hits in the list, rows 3 to 4 are inserted. The count changes
    // between the begin and end calls, as Qt requires.
    if (now > rows_) {
        // The runner only ever appends while a search runs, so the rows
        // already shown keep their hits.
        beginInsertRows({}, rows_, now - 1);
        rows_ = now;
        endInsertRows();
    } else if (now != rows_) {
        // Only a shorter list gets here; an unchanged count signals nothing.
        beginResetModel();
        rows_ = now;
        endResetModel();
    }
}

} // namespace tarnwick
