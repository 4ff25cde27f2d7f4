#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QUrl>

#include <functional>

namespace tarnwick {

// The rows of a tool's file list, one per file in the order its owner
// holds them: the file's name for display and, for RowRole, what its row
// shows now as the owner describes it.
//
// Contract: `follow` resets the rows when the owner's files changed, else
// tells every row that it changed; `changed` tells only the rows of the
// named files. Main thread.
class FileRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int RowRole = Qt::UserRole + 1;

    FileRowModel(std::function<QList<QUrl>()> files, std::function<QVariant(const QUrl&)> describe,
                 QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const QList<QUrl>& files() const { return files_; }

    void follow();
    void changed(const QList<QUrl>& files);

private:
    std::function<QList<QUrl>()> source_;
    std::function<QVariant(const QUrl&)> describe_;
    QList<QUrl> files_;
};

} // namespace tarnwick
