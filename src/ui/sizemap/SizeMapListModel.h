#pragma once

#include "ui/sizemap/SizeMapModel.h"

#include <QAbstractListModel>
#include <QList>

namespace tarnwick {

// The rows of the list beside the size map: the shown folder's items of at
// least a byte, largest first, each with its bar's share
// (SizeMapModel::listItems). Rebuilt whenever the tree or the zoom
// changes; a change of hover or selection only repaints the rows.
// Main thread.
class SizeMapListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SizeMapListModel(SizeMapModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const SizeMapModel::ListItem& item(int row) const { return items_[row]; }
    // The row of the item with that path; -1 when none.
    int rowOf(const QString& path) const;
    SizeMapModel& map() const { return model_; }

private:
    void rebuild();

    SizeMapModel& model_;
    QList<SizeMapModel::ListItem> items_;
};

} // namespace tarnwick
