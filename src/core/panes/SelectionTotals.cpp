#include "core/panes/SelectionTotals.h"

#include "core/listing/ListingJob.h"

#include <algorithm>
#include <utility>

namespace tarnwick {
namespace {

// Whether two sets are one shared set, told apart without looking at their
// URLs: only a shared set's iterators compare equal.
bool sameSet(const QSet<QUrl>& first, const QSet<QUrl>& second)
{
    return first.size() == second.size() && (first.isEmpty() || first.cbegin() == second.cbegin());
}

} // namespace

void SelectionTotals::Figures::add(const FileItem& item, int sign)
{
    rows += sign;
    bytes += sign * item.size;
    if (!item.isDirectory || item.isPackage)
        files += sign;
}

std::shared_ptr<const SelectionTotals::Lookup> SelectionTotals::lookup(const DisplayRows& rows)
{
    auto made = std::make_shared<Lookup>();
    made->rowOf.reserve(rows.size());
    made->everyRow.reserve(rows.size());
    made->everyRowAt.reserve(size_t(rows.size()));
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const FileItem& item = rows[row];
        made->rowOf.insert(item.url, row);
        if (item.isParentLink)
            continue;
        made->everyRow.insert(item.url);
        made->everyRowAt.push_back(row);
        made->everyRowFigures.add(item, 1);
    }
    return made;
}

void SelectionTotals::forgetRows()
{
    // A big folder's index takes the main thread tens of milliseconds to free.
    const qsizetype size = lookup_ ? lookup_->rowOf.size() : 0;
    ListingJob::release(std::exchange(lookup_, nullptr), size);
    made_ = false;
    figures_.reset();
    rows_.reset();
    rowsFor_.clear();
}

void SelectionTotals::adopt(std::shared_ptr<const Lookup> lookup)
{
    lookup_ = std::move(lookup);
    made_ = lookup_ != nullptr;
}

const QHash<QUrl, qsizetype>& SelectionTotals::index(const DisplayRows& rows)
{
    if (!lookup_) {
        // Only the index is wanted here; every row as a selection is the
        // listing thread's to make.
        auto made = std::make_shared<Lookup>();
        made->rowOf.reserve(rows.size());
        for (qsizetype row = 0; row < rows.size(); ++row)
            made->rowOf.insert(rows[row].url, row);
        lookup_ = std::move(made);
    }
    return lookup_->rowOf;
}

std::optional<qsizetype> SelectionTotals::rowOf(const DisplayRows& rows, const QUrl& url)
{
    const QHash<QUrl, qsizetype>& at = index(rows);
    if (const auto found = at.constFind(url); found != at.cend())
        return *found;
    return std::nullopt;
}

void SelectionTotals::count(const DisplayRows& rows, const QUrl& url, int sign)
{
    const QHash<QUrl, qsizetype>& at = index(rows);
    const auto found = at.constFind(url);
    if (found == at.cend())
        return;
    const FileItem& item = rows[*found];
    if (!item.isParentLink)
        figures_->add(item, sign);
}

void SelectionTotals::update(const DisplayRows& rows, const QSet<QUrl>& from, const QSet<QUrl>& to)
{
    // The same set written again (the table told to read it anew) keeps
    // what was worked out for it.
    if (sameSet(from, to))
        return;
    rows_.reset();
    rowsFor_.clear();
    if (!figures_)
        return;
    if (to.size() * 2 < from.size()) {
        // Telling the sets apart would look at every URL of the larger one;
        // the smaller one counted alone looks at fewer.
        recount(rows, to);
        return;
    }
    if (from.size() + to.size() >= rows.size()) {
        // A change as large as the rows (Invert Selection by hand) is counted
        // afresh in one walk of the rows, which finds the selected rows too:
        // looking up every changed URL in both sets and the index would hash
        // each one twice over.
        recount(rows, to);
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

void SelectionTotals::change(const DisplayRows& rows, const std::vector<qsizetype>& added,
                             const std::vector<qsizetype>& removed, const QSet<QUrl>& selection,
                             std::vector<qsizetype> selectedRows)
{
    if (figures_) {
        for (const auto& [changed, sign] : {std::pair{&added, 1}, {&removed, -1}}) {
            for (const qsizetype row : *changed) {
                if (!rows[row].isParentLink)
                    figures_->add(rows[row], sign);
            }
        }
    }
    rowsFor_ = selection;
    rows_ = std::move(selectedRows);
}

void SelectionTotals::recount(const DisplayRows& rows, const QSet<QUrl>& selection)
{
    if (!lookup_ && selection.size() * 2 >= rows.size()) {
        walk(rows, selection);
        return;
    }
    figures_.emplace();
    for (const QUrl& url : selection)
        count(rows, url, 1);
}

SelectionTotals::Walked SelectionTotals::walked(const DisplayRows& rows, const QSet<QUrl>& selection)
{
    Walked found;
    found.rows.reserve(size_t(selection.size()));
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const FileItem& item = rows[row];
        if (!selection.contains(item.url))
            continue;
        found.rows.push_back(row);
        if (!item.isParentLink)
            found.figures.add(item, 1);
    }
    return found;
}

void SelectionTotals::walk(const DisplayRows& rows, const QSet<QUrl>& selection)
{
    Walked found = walked(rows, selection);
    assign(selection, std::move(found.rows), found.figures);
}

void SelectionTotals::assign(const QSet<QUrl>& selection, std::vector<qsizetype> rows, const Figures& figures)
{
    figures_ = figures;
    rowsFor_ = selection;
    rows_ = std::move(rows);
}

const SelectionTotals::Figures& SelectionTotals::figures(const DisplayRows& rows, const QSet<QUrl>& selection)
{
    if (!figures_)
        recount(rows, selection);
    return *figures_;
}

const std::vector<qsizetype>& SelectionTotals::rowsOf(const DisplayRows& rows, const QSet<QUrl>& selection)
{
    if (rows_ && sameSet(rowsFor_, selection))
        return *rows_;
    if (!lookup_ && selection.size() * 2 >= rows.size()) {
        // Most rows selected after the rows changed (a refresh with
        // everything selected): one walk of the rows instead of indexing
        // every row's URL first.
        walk(rows, selection);
        return *rows_;
    }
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
