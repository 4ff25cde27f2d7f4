/*
 * Keeps a flat copy of the shown folder's list items for the view. Signals of the map model either
 * replace the whole copy inside a model reset or, for hover and selection, announce the existing
 * rows as changed, so scroll position and indexes survive those.
 */
#include "ui/sizemap/SizeMapListModel.h"

#include "platform/files/NativePath.h"

namespace tarnwick {

SizeMapListModel::SizeMapListModel(SizeMapModel& model, QObject* parent) : QAbstractListModel(parent), model_(model)
{
    connect(&model_, &SizeMapModel::revisionChanged, this, [this] { rebuild(); });
    connect(&model_, &SizeMapModel::zoomURLChanged, this, [this] { rebuild(); });
    // Needed beside the revision: a rescan empties the root without raising the revision, and the
    // old rows would stay.
    connect(&model_, &SizeMapModel::rootChanged, this, [this] { rebuild(); });
    const auto repaint = [this] {
        // With no rows, index(0) would be invalid.
        if (!items_.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(items_.size()) - 1));
    };
    connect(&model_, &SizeMapModel::hoveredChanged, this, repaint);
    connect(&model_, &SizeMapModel::selectedChanged, this, repaint);
    rebuild();
}

int SizeMapListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant SizeMapListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return items_[index.row()].node->name;
    return {};
}

int SizeMapListModel::rowOf(const QString& path) const
{
    for (int row = 0; row < items_.size(); ++row) {
        if (localPath(items_[row].node->url) == path)
            return row;
    }
    return -1;
}

void SizeMapListModel::rebuild()
{
    beginResetModel();
    items_ = SizeMapModel::listItems(model_.currentNode());
    endResetModel();
}

} // namespace tarnwick
