// The half of FileGridView that takes the mouse and the keyboard: clicks,
// the keyboard cursor, the rubber band, drags out and drops on folders.

#include "ui/fileviews/FileGridView.h"

#include "actions/archives/ArchiveBrowser.h"
#include "core/fileops/DragTypes.h"
#include "core/fileops/DropKeys.h"
#include "core/files/ServerLocation.h"
#include "core/panes/IndexRange.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "state/opening/OpeningCommands.h"
#include "ui/fileviews/FileContextMenuHost.h"
#include "ui/fileviews/GridCell.h"
#include "ui/fileviews/SelectionKeys.h"
#include "ui/panes/PaneDrop.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace tarnwick {
namespace {

// A band starts once the pointer has moved this far from the press.
constexpr double kBandDistance = 3;

// Leaves out the keypad and group-switch bits, so an arrow or Space from the number pad compares
// as a key without modifiers.
constexpr Qt::KeyboardModifiers kKeyModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
// Shift is not among these, because on a move key it extends the selection instead of making
// another command.
constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Packages and the parent entry count as directories too, but neither takes a drop in the grid.
bool isPlainFolder(const FileItem& item)
{
    return item.isDirectory && !item.isPackage && !item.isParentLink;
}

// Whether the band touches the cell: any overlap, and a band of no width
// or height touches the cells its line crosses.
bool touches(const QRectF& band, const QRectF& cell)
{
    // Cells are half-open, so a border belongs to the cell that starts there: with cells 0 to 100
    // and 100 to 200, a line of no width at 100 touches only the second. A band with a length that
    // starts at 100 misses the first cell as well.
    const auto overlaps = [](double start, double length, double from, double to) {
        return length > 0 ? start < to && from < start + length : from <= start && start < to;
    };
    return overlaps(band.left(), band.width(), cell.left(), cell.right())
           && overlaps(band.top(), band.height(), cell.top(), cell.bottom());
}

// Both ends of the range are included: first 2 and last 4 give three URLs. The positions are not
// checked here, so the range must have been made for these same items.
QList<QUrl> urlsIn(const DisplayRows& items, const IndexRange& range)
{
    QList<QUrl> urls;
    urls.reserve(range.last - range.first + 1);
    for (qsizetype at = range.first; at <= range.last; ++at)
        urls.append(items[at].url);
    return urls;
}

} // namespace

void FileGridView::activate()
{
    if (app_.activeSide() != side_)
        app_.setActiveSide(side_);
}

// Needs a tab. A cursor that is not shown falls back to the topmost selected item; the rows are
// walked for it because the selection is a set and has no order.
std::optional<qsizetype> FileGridView::currentIndex() const
{
    if (const std::optional<qsizetype> cursor = positionOf(cursor_))
        return cursor;
    const DisplayRows& items = tab_->displayItems();
    const QSet<QUrl>& selection = tab_->selection();
    if (selection.isEmpty())
        return std::nullopt;
    for (qsizetype at = 0; at < items.size(); ++at) {
        if (selection.contains(items[at].url))
            return at;
    }
    return std::nullopt;
}

// Works on positions but stores URLs. Without a target it returns before activate(), so a move
// that leads nowhere leaves the active side, the selection and the cursor as they were.
void FileGridView::move(GridMove move, bool extend)
{
    if (!tab_)
        return;
    const DisplayRows& items = tab_->displayItems();
    const qsizetype count = items.size();
    const std::optional<qsizetype> current = currentIndex();
    const std::optional<qsizetype> target = gridMoveTarget(move, current, count, columnCount());
    if (!target)
        return;
    activate();
    const std::optional<qsizetype> anchor = positionOf(anchor_);
    if (extend && (current || anchor)) {
        // The run always starts at the anchor, so repeated Shift moves grow and shrink it from one
        // end. With the anchor at 3, a target of 6 selects 3 to 6, and a following target of 5
        // selects 3 to 5.
        const qsizetype from = anchor ? *anchor : *current;
        // Copied before setSelection(), since `items` refers to the tab's own rows and the
        // selection's watchers run during that call.
        const QUrl to = items[*target].url;
        // Also turns the current item into the anchor when there was none, so the next Shift move
        // starts from the same item. The min keeps the position within the rows.
        anchor_ = items[std::min(count - 1, from)].url;
        if (const std::optional<IndexRange> range = indexRange(from, *target, count)) {
            const QList<QUrl> urls = urlsIn(items, *range);
            tab_->setSelection(QSet<QUrl>(urls.cbegin(), urls.cend()));
        }
        // Set after the selection, because a selection of one item moves the cursor through the
        // selection watcher; the target must have the last word.
        cursor_ = to;
        return;
    }
    const QUrl to = items[*target].url;
    tab_->setSelection({to});
    anchor_ = to;
    cursor_ = to;
}

// Keys are offered in a fixed order: SelectionKeys, then the cursor moves, then the live filter. A
// false result sends the key outward. Held keys are refused at the top, so holding an arrow moves
// the cursor one step only.
bool FileGridView::handleKey(const QKeyEvent& event)
{
    if (!tab_ || event.isAutoRepeat() || SelectionKeys::typingElsewhere(*tab_))
        return false;
    TabModel& tab = *tab_;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & kKeyModifiers;
    // The grid's Space is the pane's, taken or not.
    if (event.key() == Qt::Key_Space && !modifiers)
        activate();
    if (SelectionKeys::handle(app_, tab, side_, event))
        return true;
    if (const std::optional<GridMove> step = gridMove(event.key()); step && !(modifiers & kCommandModifiers)) {
        // The result is true whether or not the cursor moved, which keeps an arrow at the edge
        // from reaching the filter or the parent widget.
        move(*step, modifiers & Qt::ShiftModifier);
        return true;
    }
    return filterKeys_.handle(event, tab);
}

// The scroll area's own handler is not called, so arrows and page keys do not scroll the view by
// themselves. An ignored event goes on to the parent widget.
void FileGridView::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(*event))
        event->accept();
    else
        event->ignore();
}

// Needs a tab and a valid position; mousePressEvent() has checked both. Shift is looked at before
// Ctrl, so with both held and an anchor shown the click selects a run. Shift without an anchor
// falls through to the other cases.
void FileGridView::clickCell(qsizetype index, Qt::KeyboardModifiers modifiers)
{
    activate();
    setFocus(Qt::MouseFocusReason);
    const DisplayRows& items = tab_->displayItems();
    const QUrl url = items[index].url;
    // The anchor is an item: after a new order the run starts where it is now.
    if (const std::optional<qsizetype> anchor = positionOf(anchor_); (modifiers & Qt::ShiftModifier) && anchor) {
        if (const std::optional<IndexRange> range = indexRange(*anchor, index, items.size())) {
            const QList<QUrl> urls = urlsIn(items, *range);
            tab_->setSelection(QSet<QUrl>(urls.cbegin(), urls.cend()));
        }
        // The anchor stays: with it at 4, a Shift click at 7 and then one at 9 both run from 4.
        cursor_ = url;
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        QSet<QUrl> selection = tab_->selection();
        // remove() tells whether the item was selected; if it was not, it is added. An item
        // toggled off still becomes anchor and cursor below.
        if (!selection.remove(url))
            selection.insert(url);
        tab_->setSelection(std::move(selection));
    } else {
        tab_->setSelection({url});
    }
    anchor_ = url;
    cursor_ = url;
}

// Called on release, not on press, so a band begun with Shift or Ctrl still finds the old
// selection to add to.
void FileGridView::clickEmpty()
{
    activate();
    setFocus(Qt::MouseFocusReason);
    tab_->setSelection({});
    anchor_.reset();
    cursor_.reset();
}

void FileGridView::mousePressEvent(QMouseEvent* event)
{
    // Cleared first, so a press of another button or a context press ends the gesture that was
    // under way.
    press_ = Press::none;
    if (!tab_)
        return;
    const std::optional<qsizetype> index = indexAt(event->position().toPoint());
    // Tested before the button, since Meta with the left button is a context press too and must
    // not select or start a drag.
    if (FileContextMenuHost::isContextPress(*event)) {
        menus_->open(*tab_, index, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double click comes before the double click
    // itself; it changes nothing, the double click opens.
    const bool second = index && *index == pressIndex_ && lastPress_
                        && event->timestamp() - *lastPress_ <= quint64(QApplication::doubleClickInterval())
                        && (event->position().toPoint() - pressPoint_).manhattanLength()
                               < QApplication::startDragDistance();
    lastPress_ = event->timestamp();
    pressPoint_ = event->position().toPoint();
    if (second) {
        // Forgetting the time makes a third quick press an ordinary click. The state is still
        // `cell`, so the second press can turn into a drag of the item in pressIndex_.
        lastPress_.reset();
        press_ = Press::cell;
    } else if (index) {
        press_ = Press::cell;
        pressIndex_ = *index;
        clickCell(*index, event->modifiers());
    } else {
        press_ = Press::empty;
        // Kept in content coordinates, so the band's corner stays with the cells when the grid
        // scrolls during the drag.
        pressContent_ = toContent(event->position());
    }
    event->accept();
}

// Carries the press onward: a cell press may become a file drag, an empty one a band. Once it is a
// band the distance is no longer tested, so moving back to the start keeps it.
void FileGridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!tab_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF travel = event->position() - QPointF(pressPoint_);
    switch (press_) {
    case Press::cell:
        if (travel.manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag starts, because QDrag::exec() handles events while it runs
            // and a further move must not start a second drag.
            press_ = Press::none;
            const DisplayRows& items = tab_->displayItems();
            // The listing may have become shorter since the press, so the remembered position is
            // checked again.
            if (pressIndex_ >= 0 && pressIndex_ < items.size())
                startDrag(items[pressIndex_]);
        }
        break;
    case Press::empty:
        // Measured in a straight line: a travel of 2 by 2 is about 2.8 and remains a click, 3 by 0
        // starts the band. Falling through draws it with this same move.
        if (std::hypot(travel.x(), travel.y()) < kBandDistance)
            break;
        press_ = Press::band;
        [[fallthrough]];
    case Press::band:
        marqueeChanged(pressContent_, toContent(event->position()), event->modifiers());
        break;
    case Press::none: break;
    }
}

void FileGridView::mouseReleaseEvent(QMouseEvent* event)
{
    // The state is taken and cleared before any return, so no gesture outlives a release. A cell
    // press did its work when it was pressed and needs nothing here.
    const Press was = std::exchange(press_, Press::none);
    if (!tab_ || event->button() != Qt::LeftButton)
        return;
    if (was == Press::band)
        marqueeEnded();
    else if (was == Press::empty)
        clickEmpty();
}

void FileGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!tab_)
        return;
    const std::optional<qsizetype> index = indexAt(event->position().toPoint());
    // Empty space has nothing to open, so the event is treated as a press; it can then clear the
    // selection, start a band or open a menu.
    if (!index || FileContextMenuHost::isContextPress(*event)) {
        mousePressEvent(event);
        return;
    }
    // The first click of the pair has already selected the item.
    press_ = Press::none;
    activate();
    setFocus(Qt::MouseFocusReason);
    // Names the one URL under the pointer, whatever else is selected.
    app_.opening().openSelection(QList<QUrl>{tab_->displayItems()[*index].url}, false);
    event->accept();
}

// Runs for each move of the band. The first call, known by the empty marquee_, takes the focus and
// fixes the starting selection; modifiers pressed or let go later do not change it.
void FileGridView::marqueeChanged(QPointF start, QPointF current, Qt::KeyboardModifiers modifiers)
{
    const DisplayRows& items = tab_->displayItems();
    if (!marquee_) {
        activate();
        setFocus(Qt::MouseFocusReason);
        marqueeBase_ = modifiers & (Qt::ShiftModifier | Qt::ControlModifier) ? tab_->selection() : QSet<QUrl>();
    }
    // A drag may go up or left, so the corners are put in order: from (50, 80) to (20, 100) gives
    // a band at (20, 80), 30 wide and 20 high.
    const QRectF band(std::min(start.x(), current.x()), std::min(start.y(), current.y()),
                      std::abs(current.x() - start.x()), std::abs(current.y() - start.y()));
    if (band != marquee_) {
        marquee_ = band;
        viewport()->update();
    }
    // Only the cells laid out have frames, as in a lazily built grid; the
    // band may take every one of them but the parent entry, which is asked
    // of the cell itself rather than of a set of the whole folder's URLs.
    const GridGeometry grid = gridGeometry();
    // Built anew from the starting selection each time, so cells the band has left drop out again.
    QSet<QUrl> selection = marqueeBase_;
    for (qsizetype at = laidOut_.first; at < std::min(laidOut_.second, items.size()); ++at) {
        if (touches(band, grid.cellRect(at)) && !items[at].isParentLink)
            selection.insert(items[at].url);
    }
    if (selection != tab_->selection())
        tab_->setSelection(std::move(selection));
}

void FileGridView::marqueeEnded()
{
    marquee_.reset();
    viewport()->update();
    const DisplayRows& items = tab_->displayItems();
    const QSet<QUrl>& selection = tab_->selection();
    // A band that selected nothing leaves anchor and cursor untouched here.
    if (selection.isEmpty())
        return;
    // Goes by the order shown; with Shift or Ctrl the first item may be one selected before the
    // band.
    for (qsizetype at = 0; at < items.size(); ++at) {
        if (selection.contains(items[at].url)) {
            anchor_ = items[at].url;
            cursor_ = items[at].url;
            return;
        }
    }
}

// The caller owns the result. An entry inside an archive carries its own mark beside the URL.
QMimeData* FileGridView::dragData(const FileItem& item)
{
    // Server files travel as promises, which this platform has not.
    if (item.isParentLink || item.sequence || ServerBrowser::serverLocation(item.url))
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls({item.url});
    if (ArchiveBrowser::isInsideArchive(item.url))
        DragTypes::setEntry(*data, DragTypes::archiveEntry, item.url);
    DragTypes::markInternal(*data);
    return data;
}

// The drag takes over the data. `item` refers to the tab's rows, which may change while exec()
// runs, so it is read only before that call.
void FileGridView::startDrag(const FileItem& item)
{
    QMimeData* data = dragData(item);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

// Needs a tab. Files, packages, the parent entry and empty space all give none, and the drag
// handlers then refuse the drop.
std::optional<QUrl> FileGridView::dropFolderAt(QPoint viewportPoint) const
{
    const std::optional<qsizetype> index = indexAt(viewportPoint);
    if (!index)
        return std::nullopt;
    const FileItem& item = tab_->displayItems()[*index];
    return isPlainFolder(item) ? std::optional(item.url) : std::nullopt;
}

void FileGridView::setDropHover(const std::optional<QUrl>& folder)
{
    if (!tab_)
        return;
    if (!folder) {
        // Drag moves come in quick succession, so the tab is written only when the hovered folder
        // differs.
        if (!tab_->dropHover().isEmpty())
            tab_->setDropHover({});
    } else if (!tab_->dropHover().contains(*folder)) {
        tab_->setDropHover({{*folder, 1}});
    }
}

// Only asks for URLs, as the target is not settled yet. Qt sends the moves that follow only when
// the enter was accepted.
void FileGridView::dragEnterEvent(QDragEnterEvent* event)
{
    if (tab_ && event->mimeData()->hasUrls())
        event->accept();
    else
        event->ignore();
}

void FileGridView::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<QUrl> folder = tab_ ? dropFolderAt(event->position().toPoint()) : std::nullopt;
    setDropHover(folder);
    const Qt::DropAction action =
        folder ? PaneDrop::dropAction(*folder, *event->mimeData(), event->modifiers()) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // accept() keeps the action set here, which may differ from the one the source proposed.
    event->setDropAction(action);
    event->accept();
}

void FileGridView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropHover(std::nullopt);
}

void FileGridView::dropEvent(QDropEvent* event)
{
    setDropHover(std::nullopt);
    const std::optional<QUrl> folder = tab_ ? dropFolderAt(event->position().toPoint()) : std::nullopt;
    const QList<QUrl> urls = PaneDrop::droppedURLs(*event->mimeData());
    // Worked out again from the drop's own position and modifiers. PaneDrop::drop stands last in
    // the test below, so it runs only with a folder, a usable action and at least one URL.
    const Qt::DropAction action =
        folder ? PaneDrop::dropAction(*folder, *event->mimeData(), event->modifiers()) : Qt::IgnoreAction;
    // Promised files have no counterpart here: such a drop is not taken.
    if (action == Qt::IgnoreAction || urls.isEmpty()
        || !PaneDrop::drop(app_, urls, folder, side_, DropKeys::from(event->modifiers(), *event->mimeData()))) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

bool FileGridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && tab_) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<qsizetype> index = indexAt(help->pos()))
            QToolTip::showText(help->globalPos(), GridCell::toolTip(tab_->displayItems()[*index]), viewport(),
                               cellRect(*index));
        else
            QToolTip::hideText();
        // Handled even over empty space, so the base class does not act on it. The cell's
        // rectangle given above makes the tip vanish once the pointer leaves the cell.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace tarnwick
