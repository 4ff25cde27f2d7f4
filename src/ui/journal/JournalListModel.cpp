/*
 * Keeps a flat list of heading and entry rows for a list view, rebuilt whole from the day groups.
 * Expansion and hover are stored by entry id apart from the rows, so a reset leaves them standing,
 * and a change to either is turned back into a row number to announce a repaint.
 */
#include "ui/journal/JournalListModel.h"

#include "core/journal/JournalSummary.h"

namespace tarnwick {

void JournalListModel::setGroups(const QList<JournalRows::DayGroup>& groups, const QString& home)
{
    beginResetModel();
    rows_.clear();
    for (const JournalRows::DayGroup& group : groups) {
        rows_.push_back({true, group.title});
        for (const JournalEntry& entry : group.entries)
            rows_.push_back({false, summary(entry), entry, JournalRows::pathLines(entry, home)});
    }
    endResetModel();
}

int JournalListModel::rowOf(const QUuid& id) const
{
    for (size_t index = 0; index < rows_.size(); ++index) {
        if (!rows_[index].heading && rows_[index].entry.id == id)
            return int(index);
    }
    return -1;
}

void JournalListModel::toggleExpanded(const QUuid& id)
{
    // remove() returns false when the id was not in the set, which means the entry was collapsed.
    if (!expanded_.remove(id))
        expanded_.insert(id);
    changed(id);
}

void JournalListModel::clearExpanded()
{
    expanded_.clear();
    // Without rows there is no valid first or last index to announce.
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
}

void JournalListModel::setHovered(const std::optional<QUuid>& id)
{
    if (id == hovered_)
        return;
    // The new id is stored before either row is announced, so a repaint of the old row already
    // finds it not hovered.
    const std::optional<QUuid> old = std::exchange(hovered_, id);
    if (old)
        changed(*old);
    if (id)
        changed(*id);
}

void JournalListModel::changed(const QUuid& id)
{
    const int at = rowOf(id);
    if (at >= 0)
        Q_EMIT dataChanged(index(at), index(at));
}

int JournalListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant JournalListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return rows_[size_t(index.row())].title;
    return {};
}

} // namespace tarnwick
