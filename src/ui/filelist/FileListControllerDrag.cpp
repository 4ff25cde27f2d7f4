// Dragging files out of the list and dropping them on it: what a row puts
// on the drag, the listing held still while a drag runs, the drop row and
// the drop's action.

#include "ui/filelist/FileListController.h"

#include "actions/archives/ArchiveBrowser.h"
#include "core/fileops/DragTypes.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/ServerLocation.h"
#include "core/listing/ListingJob.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/panes/PaneDrop.h"

#include <QGuiApplication>
#include <QItemSelectionModel>

#include <algorithm>

namespace tarnwick {
namespace {

// Puts the URLs of dragged rows on a drag, keeps track of whether a drag is running, and takes
// drops onto a folder row or the tab's own folder. Drag data is gathered in dragData.
// dragWillBegin marks the drag and starts a delayed check that ends it if nothing else has;
// dragDidEnd then takes over a listing that was left pending. For drops, validateDrop keeps the
// tab's hover in step with the pointer, and acceptDrop clears it and finds its target through the
// same dropRow.
bool isPlainFolder(const FileItem& item)
{
    return item.isDirectory && !item.isPackage && !item.isParentLink;
}

// Several URLs under one private type, a line each, as text/uri-list has them.
void setEntries(QMimeData& data, QLatin1StringView type, const QList<QUrl>& urls)
{
    // A fully encoded URL holds no raw line break, so the line ends can safely part the entries.
    QByteArray lines;
    for (const QUrl& url : urls)
        lines += url.toString(QUrl::FullyEncoded).toUtf8() + "\r\n";
    data.setData(type, lines);
}

} // namespace

Qt::ItemFlags FileListController::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The parent row is only a way up, not a file of this folder, so it cannot be dragged.
    if (index.isValid() && !isParentRow(index.row()))
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList FileListController::mimeTypes() const
{
    return {QStringLiteral("text/uri-list"), QString(DragTypes::drag), QString(DragTypes::archiveEntry),
            QString(DragTypes::serverEntry)};
}

Qt::DropActions FileListController::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

QMimeData* FileListController::mimeData(const QModelIndexList& indexes) const
{
    std::vector<qsizetype> rows;
    // The view hands over one index per cell, so a row turns up once for each column. unique drops
    // only neighbours, which is why the sort comes first: 3, 1, 3 becomes 1, 3, 3 and then 1, 3.
    for (const QModelIndex& index : indexes)
        rows.push_back(index.row());
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return dragData(rows);
}

// Returns null when no row has anything to drag. Rows out of range, the parent link and server
// files are passed over, and the rest still go.
QMimeData* FileListController::dragData(const std::vector<qsizetype>& rows) const
{
    QList<QUrl> urls;
    QList<QUrl> archiveEntries;
    for (const qsizetype row : rows) {
        if (row < 0 || row >= items_.size())
            continue;
        const FileItem& item = items_[row];
        // Server files travel as promises, which this platform has not.
        if (item.isParentLink || ServerBrowser::serverLocation(item.url))
            continue;
        QList<QUrl> dragged{item.url};
        if (tab_) {
            // A row that stands for a sequence takes its other frames along. The first is left out
            // because the item's own URL is already in the list.
            if (const auto frames = tab_->sequenceFrames().constFind(item.url);
                frames != tab_->sequenceFrames().cend() && frames->size() > 1)
                dragged.append(frames->mid(1));
        }
        urls.append(dragged);
        // Entries inside an archive go on the drag twice, among the ordinary URLs and under the
        // private type.
        if (ArchiveBrowser::isInsideArchive(item.url))
            archiveEntries.append(dragged);
    }
    if (urls.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls(urls);
    if (!archiveEntries.isEmpty())
        setEntries(*data, DragTypes::archiveEntry, archiveEntries);
    DragTypes::markInternal(*data);
    return data;
}

void FileListController::dragWillBegin()
{
    dragging_ = true;
    // The number ties a delayed check to its drag: a check started for drag 4 that wakes during
    // drag 5 finds a different serial and does nothing.
    ++dragSerial_;
    if (app_)
        endDragLater(this, app_->sharedClock(), dragSerial_);
}

QCoro::Task<> FileListController::endDragLater(QPointer<FileListController> controller, std::shared_ptr<Clock> clock,
                                               int serial)
{
    // The list may go away during the sleep, so it is held by a guarded pointer and tested
    // afterwards; the shared pointer keeps the clock alive for the whole wait.
    QCoro::Task<> waiting = clock->sleep(kDragEndCheck);
    co_await waiting;
    // A drag still held down after the wait is the user's and left alone.
    if (controller && controller->dragging_ && controller->dragSerial_ == serial
        && QGuiApplication::mouseButtons() == Qt::NoButton)
        controller->dragDidEnd();
}

void FileListController::dragDidEnd()
{
    // Cleared before the pending listing is applied, so whatever the reload sets off no longer
    // sees a drag.
    dragging_ = false;
    if (reloadPending_ && state_)
        applyPendingReload();
}

void FileListController::applyPendingReload()
{
    reloadPending_ = false;
    // Puts the new items in place in one step and hands the old ones to ListingJob to let go of.
    ListingJob::release(std::exchange(items_, state_->items).takeItems());
    // The hash index and the hovered cell name rows of the old listing, so both are reset before
    // the table reloads.
    rowIndex_.clear();
    rowIndexBuilt_ = false;
    hovered_ = {-1, -1};
    makeCellFonts();
    reloadAll();
    fitPendingColumns();
    // Comes last, since the selection is kept by URL and can only be matched to rows once the new
    // ones are in.
    applySelection(state_->selection, false);
}

void FileListController::beginRowDrag(int row)
{
    if (!table_ || row < 0 || row >= items_.size() || isParentRow(row))
        return;
    QItemSelectionModel* selection = table_->selectionModel();
    // A drag from an unselected row first makes it the whole selection; from a selected row, all
    // the selected rows go along.
    if (!selection->isRowSelected(row, QModelIndex()))
        selection->select(index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->dragRows(tableSelectedRows());
}

// An empty answer means the pointer is not over a plain folder: it may be over a file, a package,
// the parent link or the space below the rows.
std::optional<qsizetype> FileListController::dropRow(QPoint at) const
{
    const int row = table_ ? table_->rowAt(at.y()) : -1;
    if (row < 0 || row >= items_.size() || !isPlainFolder(items_[row]))
        return std::nullopt;
    return row;
}

Qt::DropAction FileListController::validateDrop(QPoint at, const QMimeData& data, Qt::KeyboardModifiers modifiers)
{
    if (!tab_)
        return Qt::IgnoreAction;
    if (const std::optional<qsizetype> row = dropRow(at)) {
        const QUrl& folder = items_[*row].url;
        // This can run for every move of the pointer, so the hover is set only when the folder
        // under it changes.
        if (!tab_->dropHover().contains(folder))
            tab_->setDropHover({{folder, 1}});
    } else if (!tab_->dropHover().isEmpty()) {
        tab_->setDropHover({});
    }

    return PaneDrop::dropAction(tab_->url(), data, modifiers);
}

bool FileListController::acceptDrop(QPoint at, const QMimeData& data, Qt::KeyboardModifiers modifiers)
{
    if (!app_ || !tab_)
        return false;
    // Done before the drop is judged, so the highlight goes away even when the drop is refused.
    if (!tab_->dropHover().isEmpty())
        tab_->setDropHover({});
    const std::optional<qsizetype> row = dropRow(at);
    // A plain folder under the pointer is the target; anywhere else the drop goes to the tab's own
    // drop folder.
    const std::optional<QUrl> folder = row ? std::optional(items_[*row].url) : tab_->dropFolderURL();

    const QList<QUrl> urls = PaneDrop::droppedURLs(data);
    // Promised files have no counterpart here: such a drop is not taken.
    if (urls.isEmpty())
        return false;
    return PaneDrop::drop(*app_, urls, folder, side_, DropKeys::from(modifiers, data));
}

void FileListController::dragLeft()
{
    if (tab_ && !tab_->dropHover().isEmpty())
        tab_->setDropHover({});
}

} // namespace tarnwick
