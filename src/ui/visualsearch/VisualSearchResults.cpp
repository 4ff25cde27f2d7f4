/*
 * Serves one flat list of matches to Qt's views; every row lookup of data() goes through the range
 * check of match().
 */
#include "ui/visualsearch/VisualSearchResults.h"

namespace tarnwick {

VisualSearchResults::VisualSearchResults(QObject* parent) : QAbstractListModel(parent) {}

void VisualSearchResults::setMatches(QList<VisualQuery::Match> matches)
{
    if (matches == matches_)
        return;
    // Views drop their indexes and selection on the reset, so the swap must sit between the two
    // calls; pointers from match() end here too.
    beginResetModel();
    matches_ = std::move(matches);
    endResetModel();
}

const VisualQuery::Match* VisualSearchResults::match(int row) const
{
    return row >= 0 && row < matches_.size() ? &matches_[row] : nullptr;
}

int VisualSearchResults::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and the rows of a flat list have no children.
    return parent.isValid() ? 0 : int(matches_.size());
}

QVariant VisualSearchResults::data(const QModelIndex& index, int role) const
{
    const VisualQuery::Match* found = index.isValid() ? match(index.row()) : nullptr;
    if (!found)
        return {};
    switch (role) {
    // "a/b.png" has its last slash at 1, so mid(2) gives "b.png"; without a slash -1 + 1 keeps the
    // whole path.
    case Qt::DisplayRole: return found->asset.path.mid(found->asset.path.lastIndexOf(u'/') + 1);
    case Qt::ToolTipRole:
    case PathRole: return found->asset.path;
    case ScoreRole: return found->score;
    case ReasonsRole: return found->reasons;
    case TimeRole: return found->time ? QVariant(*found->time) : QVariant();
    case ExactRole: return found->exact;
    default: return {};
    }
}

QHash<int, QByteArray> VisualSearchResults::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(PathRole, "path");
    names.insert(ScoreRole, "score");
    names.insert(ReasonsRole, "reasons");
    names.insert(TimeRole, "time");
    names.insert(ExactRole, "exact");
    return names;
}

} // namespace tarnwick
