#include "core/panes/SelectionTotals.h"

#include <algorithm>

namespace tarnwick {
namespace {

void add(SelectionTotals::Figures& figures, const FileItem& item, int sign)
{
    figures.rows += sign;
    figures.bytes += sign * item.size;
    if (!item.isDirectory || item.isPackage)
        figures.files += sign;
}

} // namespace

void SelectionTotals::forgetRows()
{
    index_.reset();
    figures_.reset();
    rows_.reset();
    rowsFor_.clear();
}

const QHash<QUrl, qsizetype>& SelectionTotals::index(const DisplayRows& rows)
{
    if (!index_) {
        QHash<QUrl, qsizetype> made;
        made.reserve(rows.size());
        for (qsizetype row = 0; row < rows.size(); ++row)
            made.insert(rows[row].url, row);
        index_ = std::move(made);
    }
    return *index_;
}

void SelectionTotals::count(const DisplayRows& rows, const QUrl& url, int sign)
{
    const QHash<QUrl, qsizetype>& at = index(rows);
    const auto found = at.constFind(url);
    if (found == at.cend())
        return;
    const FileItem& item = rows[*found];
    if (!item.isParentLink)
        add(*figures_, item, sign);
}

void SelectionTotals::update(const DisplayRows& rows, const QSet<QUrl>& from, const QSet<QUrl>& to)
{
    rows_.reset();
    rowsFor_.clear();
    if (!figures_)
        return;
    if (from.size() + to.size() >= rows.size()) {
        // A change as large as the rows (Select All, Invert Selection) is
        // counted afresh in one walk of the rows, which finds the selected
        // rows too: looking up every changed URL in both sets and the index
        // would hash each one twice over.
        Figures counted;
        std::vector<qsizetype> selected;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const FileItem& item = rows[row];
            if (!to.contains(item.url))
                continue;
            selected.push_back(row);
            if (!item.isParentLink)
                add(counted, item, 1);
        }
        figures_ = counted;
        rowsFor_ = to;
        rows_ = std::move(selected);
        return;
    }
    for (const QUrl& url : to) {
        if (!from.contains(url))
            count(rows, url, 1);
    }
    for (const QUrl& url : from) {
        if (!to.contains(url))
            count(rows, url, -1);
    }
}

const SelectionTotals::Figures& SelectionTotals::figures(const DisplayRows& rows, const QSet<QUrl>& selection)
{
    if (!figures_) {
        figures_.emplace();
        for (const QUrl& url : selection)
            count(rows, url, 1);
    }
    return *figures_;
}

const std::vector<qsizetype>& SelectionTotals::rowsOf(const DisplayRows& rows, const QSet<QUrl>& selection)
{
    if (rows_ && rowsFor_ == selection)
        return *rows_;
    const QHash<QUrl, qsizetype>& at = index(rows);
    std::vector<qsizetype> found;
    found.reserve(size_t(selection.size()));
    for (const QUrl& url : selection) {
        if (const auto row = at.constFind(url); row != at.cend())
            found.push_back(*row);
    }
    std::ranges::sort(found);
    rowsFor_ = selection;
    rows_ = std::move(found);
    return *rows_;
}

} // namespace tarnwick
