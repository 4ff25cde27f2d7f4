#pragma once

#include <QAbstractListModel>
#include <QList>

namespace tarnwick {

class DuplicatesModel;
struct DuplicateFile;
struct DuplicateGroup;

// The rows of the duplicates list: for each group of the model, in its
// order, the group's header, then one row per copy in the group's order.
//
// Contract:
// - New groups reset the rows; a change of the marks only repaints them
//   (dataChanged over every row), so the view keeps its scroll position
//   and the headers their pictures.
// - Qt::DisplayRole gives a copy's file name and a header's group id;
//   markedRole whether a copy is marked.
// Main thread; the duplicates model outlives it.
class DuplicateListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { markedRole = Qt::UserRole + 1 };

    // One row: a group's header (no file) or one of its copies.
    struct Entry {
        int group = 0;
        int file = -1;
        bool isHeader() const { return file < 0; }
    };

    explicit DuplicateListModel(DuplicatesModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    Entry entry(int row) const { return entries_.at(row); }
    const DuplicateGroup& group(int row) const;
    // The copy of a file row; none for a header.
    const DuplicateFile* file(int row) const;
    bool isMarked(int row) const;
    DuplicatesModel& duplicates() const { return model_; }

private:
    void rebuild();

    DuplicatesModel& model_;
    QList<Entry> entries_;
};

} // namespace tarnwick
