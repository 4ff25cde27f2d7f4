#pragma once

#include "search/query/VisualQuery.h"

#include <QAbstractListModel>
#include <QList>

namespace tarnwick {

// The matches a visual search shows, in display order: the one list the
// run fills and the result grid draws, one row per match.
//
// Contract:
// - `setMatches` replaces the whole list in one reset (a new search is a
//   new list, never an edit of the old one); an equal list changes nothing
//   and announces nothing.
// - Display is the file's name, ToolTip its path; PathRole, ScoreRole,
//   ReasonsRole, TimeRole (seconds, invalid without a time) and ExactRole
//   give the match's own fields.
// Main thread.
class VisualSearchResults : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1, ScoreRole, ReasonsRole, TimeRole, ExactRole };

    explicit VisualSearchResults(QObject* parent = nullptr);

    const QList<VisualQuery::Match>& matches() const { return matches_; }
    void setMatches(QList<VisualQuery::Match> matches);
    // The match of a row; none outside the rows.
    const VisualQuery::Match* match(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<VisualQuery::Match> matches_;
};

} // namespace tarnwick
