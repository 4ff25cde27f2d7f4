#pragma once

#include "core/files/FileItem.h"

#include <QList>

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

// The rows a file list shows: an optional leading row (the parent-folder
// row), then items of a listing, held as positions into the listing's own
// list, which the rows share. Building a big folder's rows, and showing them
// all again when a filter is cleared, copies no item; copies of the rows
// share their positions too, so a view may keep the rows it shows without
// copying either. A plain value; any thread.
class DisplayRows {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = FileItem;
        using difference_type = qsizetype;
        using pointer = const FileItem*;
        using reference = const FileItem&;

        const_iterator() = default;
        const_iterator(const DisplayRows* rows, qsizetype row) : rows_(rows), row_(row) {}

        reference operator*() const { return (*rows_)[row_]; }
        pointer operator->() const { return &(*rows_)[row_]; }
        reference operator[](difference_type offset) const { return (*rows_)[row_ + offset]; }
        const_iterator& operator++() { ++row_; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++row_; return was; }
        const_iterator& operator--() { --row_; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --row_; return was; }
        const_iterator& operator+=(difference_type offset) { row_ += offset; return *this; }
        const_iterator& operator-=(difference_type offset) { row_ -= offset; return *this; }
        friend const_iterator operator+(const_iterator at, difference_type offset) { return at += offset; }
        friend const_iterator operator+(difference_type offset, const_iterator at) { return at += offset; }
        friend const_iterator operator-(const_iterator at, difference_type offset) { return at -= offset; }
        friend difference_type operator-(const const_iterator& last, const const_iterator& first)
        {
            return last.row_ - first.row_;
        }
        bool operator==(const const_iterator& other) const { return row_ == other.row_; }
        std::strong_ordering operator<=>(const const_iterator& other) const { return row_ <=> other.row_; }

    private:
        const DisplayRows* rows_ = nullptr;
        qsizetype row_ = 0;
    };
    using iterator = const_iterator;
    using value_type = FileItem;
    using size_type = qsizetype;

    DisplayRows() = default;
    // Every item, in the list's order.
    DisplayRows(QList<FileItem> items);
    // `leading`, then the items at `positions` of `items`, in that order.
    DisplayRows(std::optional<FileItem> leading, QList<FileItem> items, std::vector<qsizetype> positions);

    qsizetype size() const { return qsizetype(positions().size()) + (leading_ ? 1 : 0); }
    bool isEmpty() const { return size() == 0; }
    const FileItem& operator[](qsizetype row) const
    {
        if (leading_) {
            if (row == 0)
                return *leading_;
            --row;
        }
        return items_.constData()[(*positions_)[size_t(row)]];
    }
    const FileItem& first() const { return (*this)[0]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The rows for which `test` holds, in row order. The items are tested in
    // the listing's own order, one after the other in memory, however the
    // rows order them: a search through a big folder's rows reads each item
    // once and never jumps about.
    template <typename Test>
    std::vector<qsizetype> rowsWhere(Test test) const
    {
        std::vector<qsizetype> found;
        const qsizetype offset = leading_ ? 1 : 0;
        if (leading_ && test(*leading_))
            found.push_back(0);
        std::vector<char> passes(size_t(items_.size()));
        for (qsizetype at = 0; at < items_.size(); ++at)
            passes[size_t(at)] = test(items_.constData()[at]) ? 1 : 0;
        const std::vector<qsizetype>& shownAt = positions();
        for (size_t row = 0; row < shownAt.size(); ++row) {
            if (passes[size_t(shownAt[row])])
                found.push_back(qsizetype(row) + offset);
        }
        return found;
    }

    // Whether some row past the leading one holds an item for which `test`
    // holds: the items are tested in the listing's order, as by rowsWhere,
    // up to the first that passes.
    template <typename Test>
    bool anyItemRowWhere(Test test) const
    {
        std::vector<char> shown(size_t(items_.size()), 0);
        for (const qsizetype at : positions())
            shown[size_t(at)] = 1;
        for (qsizetype at = 0; at < items_.size(); ++at) {
            if (shown[size_t(at)] && test(items_.constData()[at]))
                return true;
        }
        return false;
    }

    // Every row's item, the leading row's first, then the others in the
    // listing's order as anyItemRowWhere tests them: for work that looks at
    // every row and needs no row order, reading the items one after the
    // other in memory.
    template <typename Visit>
    void forEachItem(Visit visit) const
    {
        if (leading_)
            visit(*leading_);
        anyItemRowWhere([&](const FileItem& item) {
            visit(item);
            return false;
        });
    }

    // The rows at these row indexes, in their order, the leading row left
    // out: over the same list, copying no item, and sharing the positions
    // too when the indexes are every item row.
    DisplayRows itemRowsAt(const std::vector<qsizetype>& rows) const;

    // Where each row's item is, in row order: for work on another thread
    // that reads the rows while it holds a copy of them.
    std::vector<const FileItem*> itemAddresses() const;

    // Whether both are the same rows of one shared list, told without
    // comparing any item: copies of the same rows at once, others by their
    // positions.
    bool sharesRowsWith(const DisplayRows& other) const;

    // Row by row; rows that share their rows (sharesRowsWith) are equal at
    // once.
    bool operator==(const DisplayRows& other) const;

    // Hands over the list the rows point into and is left empty, so that
    // whoever lets it go decides on which thread it is freed.
    QList<FileItem> takeItems();

private:
    const std::vector<qsizetype>& positions() const;

    std::optional<FileItem> leading_;
    QList<FileItem> items_;
    std::shared_ptr<const std::vector<qsizetype>> positions_; // none: no item rows
};

} // namespace tarnwick
