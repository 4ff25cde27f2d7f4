#pragma once

#include "core/files/FileItem.h"

#include <QAbstractTableModel>

namespace tarnwick {

// The hits of the app's file search as table rows, in the order found:
// the file's icon and name, its folder, its size.
//
// Contract:
// - Follows a list of hits that outlives it (the search runner's results),
//   told by `hitsChanged` after each change: hits appended arrive as one
//   row insertion per call (rowsInserted, never a reset while they grow);
//   a new search emptying the list is one reset.
// - Size: "—" for a folder that is not a symbolic link, else the formatted
//   byte count. The folder column is the path of the hit's folder.
// - Rows drag out as the files' URLs (text/uri-list).
// Main thread.
class FindFilesResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { name, folder, size, columnCount_ };
    static constexpr int kIconSize = 16;

    explicit FindFilesResultsModel(const QList<FileItem>& hits, QObject* parent = nullptr);

    void hitsChanged();

    static QString sizeText(const FileItem& item);
    // The hit of a row; none outside the rows.
    const FileItem* item(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    const QList<FileItem>& hits_;
    // The rows announced so far; the runner's list may already hold more.
    int rows_ = 0;
};

} // namespace tarnwick
