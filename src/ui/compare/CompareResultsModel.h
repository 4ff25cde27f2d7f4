#pragma once

#include "files/compare/CompareEntry.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace tarnwick {

class CompareFolderModel;

// The compare-folders sheet's table: every entry of the last result in its
// order, whatever the tiles' filter, in five columns: the status symbol,
// "Relative path", "Status", "Left" and "Right". The status word and the
// symbol take the status colour; sizes read "—" for the side without the
// item. Follows the folder model's entries. Main thread.
class CompareResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { symbolColumn, pathColumn, statusColumn, leftColumn, rightColumn, columnCount_ };
    static constexpr int kSymbolWidth = 24;
    static constexpr int kStatusWidth = 110;
    static constexpr int kSizeWidth = 90;
    // The entry's CompareEntry::Status as int, on every column.
    static constexpr int statusRole = Qt::UserRole + 1;

    explicit CompareResultsModel(const CompareFolderModel& folders, QObject* parent = nullptr);

    // "arrow.right.circle", "arrow.left.circle", "exclamationmark.triangle",
    // "equal.circle".
    static QString symbol(CompareEntry::Status status);
    static QColor statusColor(CompareEntry::Status status);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CompareFolderModel& folders_;
};

// Draws the table's symbol column with the glyphs; the other columns as
// the standard delegate does.
class CompareStatusDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tarnwick
