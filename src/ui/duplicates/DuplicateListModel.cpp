/*
 * Flattens the groups of the duplicates model into rows. It stores only pairs of group and file
 * positions and looks the data up in the duplicates model on each call, so the pairs are valid
 * only for the groups they were built from, and each groupsChanged has to rebuild them.
 */
#include "ui/duplicates/DuplicateListModel.h"

#include "core/files/FolderPaths.h"
#include "ui/duplicates/DuplicatesModel.h"

namespace tarnwick {

DuplicateListModel::DuplicateListModel(DuplicatesModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model)
{
    connect(&model, &DuplicatesModel::groupsChanged, this, [this] { rebuild(); });
    connect(&model, &DuplicatesModel::marksChanged, this, [this] {
        // Without rows there is no last index to name, so an empty list sends nothing.
        if (!entries_.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(entries_.size()) - 1), {markedRole});
    });
    // The model may already hold groups, and no signal would announce those.
    rebuild();
}

int DuplicateListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant DuplicateListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        if (const DuplicateFile* copy = file(row))
            return displayName(copy->url);
        return group(row).id;
    case markedRole: return isMarked(row);
    default: return {};
    }
}

const DuplicateGroup& DuplicateListModel::group(int row) const
{
    return model_.groups().at(entries_.at(row).group);
}

// The pointer leads into the duplicates model's own list and must not be kept past the next change
// of the groups.
const DuplicateFile* DuplicateListModel::file(int row) const
{
    const Entry& entry = entries_.at(row);
    return entry.isHeader() ? nullptr : &model_.groups().at(entry.group).files.at(entry.file);
}

bool DuplicateListModel::isMarked(int row) const
{
    const DuplicateFile* copy = file(row);
    return copy && model_.marks().contains(copy->url);
}

// Groups of 2 and 3 files give 2 + 2 + 3 = 7 rows: header (0, -1), copies (0, 0) and (0, 1), then
// header (1, -1) and copies (1, 0) to (1, 2).
void DuplicateListModel::rebuild()
{
    beginResetModel();
    entries_.clear();
    const QList<DuplicateGroup>& groups = model_.groups();
    qsizetype rows = groups.size();
    for (const DuplicateGroup& group : groups)
        rows += group.files.size();
    entries_.reserve(rows);
    for (int g = 0; g < groups.size(); ++g) {
        entries_.append({g, -1});
        for (int f = 0; f < groups[g].files.size(); ++f)
            entries_.append({g, f});
    }
    endResetModel();
}

} // namespace tarnwick
