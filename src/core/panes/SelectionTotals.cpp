#include "core/panes/SelectionTotals.h"

#include <algorithm>

namespace tarnwick {

void SelectionTotals::forgetRows()
{
    index_.reset();
    figures_.reset();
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
    if (item.isParentLink)
        return;
    figures_->rows += sign;
    figures_->bytes += sign * item.size;
    if (!item.isDirectory || item.isPackage)
        figures_->files += sign;
}

void SelectionTotals::update(const DisplayRows& rows, const QSet<QUrl>& from, const QSet<QUrl>& to)
{
    if (!figures_)
        return;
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

std::vector<qsizetype> SelectionTotals::rowsOf(const DisplayRows& rows, const QSet<QUrl>& selection)
{
    const QHash<QUrl, qsizetype>& at = index(rows);
    std::vector<qsizetype> found;
    found.reserve(size_t(selection.size()));
    for (const QUrl& url : selection) {
        if (const auto row = at.constFind(url); row != at.cend())
            found.push_back(*row);
    }
    std::ranges::sort(found);
    return found;
}

} // namespace tarnwick
