#pragma once

#include "ui/journal/JournalRows.h"

#include <QAbstractListModel>
#include <QSet>
#include <QUuid>

#include <optional>
#include <vector>

namespace tarnwick {

// The rows of the journal view's list: each day's heading, then its
// entries, with the path lines every entry row may show. Which entries are
// expanded and which one is under the pointer lives here, by entry id, so a
// new list keeps both. Main thread.
class JournalListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        bool heading = false;
        QString title;        // the day, or the entry's summary
        JournalEntry entry{}; // entry rows
        QStringList lines{};  // every path line of the entry
    };

    using QAbstractListModel::QAbstractListModel;

    // Puts the groups' rows in place of the old ones.
    void setGroups(const QList<JournalRows::DayGroup>& groups, const QString& home);

    const Row& row(int index) const { return rows_[size_t(index)]; }
    // The row of an entry id; -1 when it is not listed.
    int rowOf(const QUuid& id) const;

    bool isExpanded(const QUuid& id) const { return expanded_.contains(id); }
    // Expands a collapsed entry and collapses an expanded one.
    void toggleExpanded(const QUuid& id);
    void clearExpanded();
    const QSet<QUuid>& expanded() const { return expanded_; }

    const std::optional<QUuid>& hovered() const { return hovered_; }
    void setHovered(const std::optional<QUuid>& id);
    // The width the hovered row's buttons take from its one-line texts.
    int buttonRoom() const { return buttonRoom_; }
    void setButtonRoom(int room) { buttonRoom_ = room; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void changed(const QUuid& id);

    std::vector<Row> rows_;
    QSet<QUuid> expanded_;
    std::optional<QUuid> hovered_;
    int buttonRoom_ = 0;
};

} // namespace tarnwick
