#pragma once

#include "core/files/FileItem.h"

#include <QList>

#include <ranges>
#include <vector>

namespace tarnwick {

// A listing's items in a display order, held as positions into the
// listing's own list: sorting a big folder copies no item, and the list
// shares its items with whoever holds the listing. Read it in order with
// inOrder(). A plain value; any thread.
class SortedItems {
public:
    SortedItems() = default;
    // The items in the order they have.
    SortedItems(QList<FileItem> items);
    // The items in the order of `positions`, each a position in `items`.
    SortedItems(QList<FileItem> items, std::vector<qsizetype> positions);

    qsizetype size() const { return qsizetype(positions_.size()); }

    // The items in this order.
    auto inOrder() const
    {
        return positions_ | std::views::transform([listed = items_.constData()](qsizetype at) -> const FileItem& {
                   return listed[at];
               });
    }

    // The list the positions point into, in its own order, and and the
    // positions in it, in this order.
    const QList<FileItem>& items() const { return items_; }
    const std::vector<qsizetype>& positions() const { return positions_; }

    // Hands over the list the positions point into and is left empty, so
    // that whoever lets it go decides on which thread it is freed.
    QList<FileItem> takeItems();

private:
    QList<FileItem> items_;
    std::vector<qsizetype> positions_;
};

} // namespace tarnwick
