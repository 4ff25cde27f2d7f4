// The half of FileListController that serves the table: rows and columns,
// each cell's text, and rows looked up by URL.

#include "ui/filelist/FileListController.h"

#include "core/columns/ListColumnValues.h"
#include "core/files/FileFormatting.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/TableColumns.h"
#include "ui/fileviews/SizeCell.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/RowEnvironment.h"

#include <QIcon>
#include <QPixmap>

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <numeric>

namespace tarnwick {
namespace {

// Answers the table's questions about rows, columns and cells out of items_, columns_ and state_.
// data() has cell() work out the whole cell and picks the part each role wants, while displayText
// gives the plain text for a column's kind. rowIndexes leads from URLs back to rows, by a scan or
// by a sorted index of URL hashes that is built on first need. That index holds row numbers, so
// code that replaces items_ has to reset rowIndexBuilt_ as well.
const QString kDash = QStringLiteral("—");

// Each item's URL lies elsewhere in memory: a look at every row of a big
// folder waits on memory more than it computes, so the rows are shared out
// among the pool's threads in runs of this many.
constexpr qsizetype kChunk = 8192;

// Rounds up: 8192 rows make one chunk, 8193 make two, and none make zero.
qsizetype chunkCount(qsizetype rows) { return (rows + kChunk - 1) / kChunk; }

// Calls `work(chunk, first, end)` for each run of rows, on the global pool
// when there is more than one, and returns when all are done.
template <typename Work>
void inChunks(qsizetype rows, Work work)
{
    const qsizetype chunks = chunkCount(rows);
    // An empty list also comes this way, so `work` is called once with the empty run 0 to 0.
    if (chunks <= 1) {
        work(0, 0, rows);
        return;
    }
    // blockingMap goes over the elements of a container, so the chunk numbers are written out as
    // one.
    std::vector<qsizetype> numbers(static_cast<size_t>(chunks));
    std::iota(numbers.begin(), numbers.end(), qsizetype(0));
    // Several threads call `work` at the same time, so it may write only to places that belong to
    // its own run. The last run is cut short: 10000 rows give 0 to 8192 and 8192 to 10000.
    QtConcurrent::blockingMap(numbers, [&](qsizetype chunk) {
        work(chunk, chunk * kChunk, std::min(rows, (chunk + 1) * kChunk));
    });
}

} // namespace

// The rows come back in ascending order. URLs that are not in the list are left out, and a URL
// held by two rows gives both.
std::vector<qsizetype> FileListController::rowIndexes(const QSet<QUrl>& urls) const
{
    std::vector<qsizetype> rows;
    if (urls.isEmpty())
        return rows;
    // With 1000 rows, 500 URLs or more take the scan and 499 take the index.
    if (urls.size() * 2 >= items_.size()) {
        // Most rows wanted (Select All): one look-up per row, in row order,
        // costs less than searching the index for every URL.
        for (qsizetype row = 0; row < items_.size(); ++row) {
            if (urls.contains(items_[row].url))
                rows.push_back(row);
        }
        return rows;
    }
    buildRowIndex();
    for (const QUrl& url : urls) {
        const size_t hash = qHash(url);
        // Pairs sort by hash and then by row, so a search for the hash with row 0 lands on the
        // first entry of that hash.
        auto at = std::ranges::lower_bound(rowIndex_, std::pair<size_t, qsizetype>(hash, 0));
        for (; at != rowIndex_.end() && at->first == hash; ++at) {
            // Different URLs can share a hash, so each candidate is compared in full.
            if (items_[at->second].url == url)
                rows.push_back(at->second);
        }
    }
    // A set has no order of its own, so the hits come out mixed and are put in row order here.
    std::ranges::sort(rows);
    return rows;
}

void FileListController::buildRowIndex() const
{
    if (rowIndexBuilt_)
        return;
    // Sized before the threads start: each then writes only its own rows' slots, and no lock is
    // needed.
    rowIndex_.resize(size_t(items_.size()));
    inChunks(items_.size(), [&](qsizetype, qsizetype first, qsizetype end) {
        for (qsizetype row = first; row < end; ++row)
            rowIndex_[size_t(row)] = {qHash(items_[row].url), row};
    });
    std::ranges::sort(rowIndex_);
    rowIndexBuilt_ = true;
}

int FileListController::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(items_.size());
}

int FileListController::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant FileListController::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: return columns_[section].title;
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case TableColumns::minimumWidthRole: return columns_[section].min;
    case TableColumns::maximumWidthRole: return columns_[section].max;
    default: return {};
    }
}

QVariant FileListController::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !state_ || !table_ || index.row() >= items_.size() || index.column() >= columns_.size())
        return {};
    // Roles not answered here leave before the cell is worked out, which spares that work for each
    // of them.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::DecorationRole:
    case Qt::FontRole:
    case Qt::TextAlignmentRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        break;
    default: return {};
    }
    const FileItem& item = items_[index.row()];
    const FileListCell shown = cell(index, RowContext::of(*table_, state_->selection.contains(item.url)));
    switch (role) {
    case Qt::DisplayRole:
        // For tags and pills the words are taken from the item or the pill, not from the cell's
        // `text`.
        if (shown.mode == FileListCell::Mode::tags)
            return item.tagText();
        if (shown.mode == FileListCell::Mode::pill)
            return shown.pill ? shown.pill->text : QString();
        return shown.text;
    case Qt::DecorationRole:
        if (shown.mode != FileListCell::Mode::name)
            return {};
        // A thumbnail takes the place of the icon as soon as the cell has one.
        return shown.thumbnail.isNull() ? shown.icon : QIcon(QPixmap::fromImage(shown.thumbnail));
    case Qt::FontRole: return shown.font;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((shown.trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::ToolTipRole:
        // An invalid variant, unlike an empty string, tells the view that there is no tip at all.
        return shown.toolTip.isEmpty() ? QVariant() : QVariant(plainToolTip(shown.toolTip));
    case Qt::AccessibleTextRole:
        return shown.accessibleName.isEmpty() ? QVariant() : QVariant(shown.accessibleName);
    default: return {};
    }
}

// Needs state_ to be set, as the size and field kinds read it without a test; data() makes that
// test before it does anything else.
QString FileListController::displayText(const FileItem& item, const FileListColumn& column) const
{
    using Kind = FileListColumn::Kind;
    switch (column.kind) {
    case Kind::name: return item.name;
    case Kind::tag: return item.tagText();
    case Kind::size: return SizeCell::text(item, state_->folderSizes);
    case Kind::modified:
        // The distant past stands for a date that is not known and is shown as a dash.
        return item.dateModified == distantPast() ? kDash : fileDateFormatter.string(item.dateModified);
    case Kind::comment: return item.comment;
    case Kind::field: {
        const auto* definition = std::get_if<FieldDefinition>(&column.payload);
        if (!definition || item.isParentLink)
            return {};
        // Both look-ups fall back to an empty value, so a file or field without an entry shows
        // nothing.
        return state_->fieldValues.value(item.url).value(definition->id);
    }
    case Kind::extra: {
        if (item.isParentLink)
            return {};
        const QString& id = std::get<QString>(column.payload);
        // Text that can be had from the item at once is preferred. Otherwise the cache is asked,
        // and a dash stands in until a value has been read.
        if (const std::optional<QString> quick = columnText(id, item))
            return *quick;
        return cachedColumnText(id, item).value_or(kDash);
    }
    case Kind::image:
    case Kind::video:
    case Kind::doc: return mediaValue(item, column, false).text;
    }
    return {};
}

} // namespace tarnwick
