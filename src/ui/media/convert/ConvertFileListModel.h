#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QUrl>

namespace tarnwick {

class ConvertFileFacts;
class ConvertSheetModel;

// The rows of the convert view's file list: the current group's files by
// name in the desktop's order (a2 before a10, case ignored; equal names
// keep the group's order), with what the list draws of each.
//
// Contract:
// - Follows the sheet's model, its job and the file facts: a changed list
//   of files resets the rows, any other change refreshes them in place.
// - Roles: the name (DisplayRole), the file's icon (DecorationRole, from
//   its read item; none before), the URL, the details line (empty until
//   known), the failure message (empty without one), the file's progress
//   while it is the one converting (negative otherwise), whether the run
//   converted it, and whether it can be taken out (not while running, nor
//   once converted).
// Main thread.
class ConvertFileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        urlRole = Qt::UserRole + 1,
        detailsRole,
        failureRole,
        progressRole,
        completedRole,
        removableRole,
    };

    ConvertFileListModel(ConvertSheetModel& model, const ConvertFileFacts& facts, QObject* parent = nullptr);

    // `files` in the list's order.
    static QList<QUrl> sorted(const QList<QUrl>& files);
    const QList<QUrl>& files() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void refresh();

    ConvertSheetModel& model_;
    const ConvertFileFacts& facts_;
    QList<QUrl> source_;
    QList<QUrl> rows_;
};

} // namespace tarnwick
