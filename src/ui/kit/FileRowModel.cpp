/*
 * Serves rows from a copy of the owner's file list, so the row count holds still between calls to
 * `follow`, while each row's description is asked from the owner at every read.
 */
#include "ui/kit/FileRowModel.h"

#include "core/files/FolderPaths.h"

namespace tarnwick {

// `files_` is filled by calling `source_`, so it must stay declared after it, and `files` must be
// callable already.
FileRowModel::FileRowModel(std::function<QList<QUrl>()> files, std::function<QVariant(const QUrl&)> describe,
                           QObject* parent)
    : QAbstractListModel(parent), source_(std::move(files)), describe_(std::move(describe)), files_(source_())
{
}

int FileRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(files_.size()); }

QVariant FileRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= files_.size())
        return {};
    if (role == Qt::DisplayRole)
        return lastPathComponent(files_[index.row()]);
    if (role == RowRole)
        return describe_(files_[index.row()]);
    return {};
}

void FileRowModel::follow()
{
    QList<QUrl> now = source_();
    if (now != files_) {
        // The copy is swapped between the two reset calls, so views never see the new count
        // unannounced.
        beginResetModel();
        files_ = std::move(now);
        endResetModel();
    } else if (!files_.isEmpty()) {
        // An empty list has no first or last row to name, hence the check above.
        Q_EMIT dataChanged(index(0), index(int(files_.size()) - 1));
    }
}

void FileRowModel::changed(const QList<QUrl>& files)
{
    // Files without a row are passed over.
    for (const QUrl& file : files)
        if (const qsizetype at = files_.indexOf(file); at >= 0)
            Q_EMIT dataChanged(index(int(at)), index(int(at)));
}

} // namespace tarnwick
