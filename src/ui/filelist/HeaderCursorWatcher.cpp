/*
 * Events on the header's viewport pass through an event filter, which turns pointer moves into a
 * cursor or width change and presses into a drag or a fit. Hover and press find their column with
 * the same divider lookup, so they agree on what can be grabbed. Hovering and dragging each push
 * an override cursor and each must pop its own, because the application keeps them as a stack. The
 * last hand-resized columns are shared by all watchers, keyed by table.
 */
#include "ui/filelist/HeaderCursorWatcher.h"

#include "ui/filelist/TableColumns.h"

#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include <cmath>

namespace tarnwick {
namespace {

// The last hand-resized column of each table, dropped when the table goes.
QHash<const QTableView*, QString>& handResizes()
{
    static QHash<const QTableView*, QString> resizes;
    return resizes;
}

} // namespace

HeaderCursorWatcher::HeaderCursorWatcher(QHeaderView& header) : header_(&header)
{
    header.viewport()->setMouseTracking(true);
    header.viewport()->installEventFilter(this);
}

HeaderCursorWatcher::~HeaderCursorWatcher()
{
    stop();
}

void HeaderCursorWatcher::stop()
{
    // The header may already be gone here; the cursors belong to the application and still have to
    // be popped. A drag begun while hovering leaves two to pop.
    if (header_)
        header_->viewport()->removeEventFilter(this);
    hideCursor();
    if (drag_) {
        drag_.reset();
        QGuiApplication::restoreOverrideCursor();
    }
    pressTaken_ = false;
}

std::optional<QString> HeaderCursorWatcher::handResizedColumn(const QTableView& table)
{
    const auto found = handResizes().constFind(&table);
    return found == handResizes().cend() ? std::nullopt : std::optional(*found);
}

void HeaderCursorWatcher::recordHandResize(QTableView& table, int column)
{
    QHash<const QTableView*, QString>& resizes = handResizes();
    // Tested before the insert, so a table gets one cleanup connection however often it is
    // resized. The lambda uses the address only as a key, since the table is being destroyed by
    // then; removing it keeps a later table at that address from inheriting the entry.
    if (!resizes.contains(&table))
        QObject::connect(&table, &QObject::destroyed, [key = &table] { handResizes().remove(key); });
    resizes.insert(&table, TableColumns::key(table, column));
}

QTableView* HeaderCursorWatcher::table() const
{
    return header_ ? qobject_cast<QTableView*>(header_->parentWidget()) : nullptr;
}

std::optional<int> HeaderCursorWatcher::dividerAt(double x) const
{
    const QTableView* view = table();
    if (!view || view->horizontalHeader() != header_)
        return std::nullopt;
    std::optional<int> nearest;
    double nearestDistance = 0;
    for (const int column : TableColumns::shown(*view)) {
        const double divider = header_->sectionViewportPosition(column) + header_->sectionSize(column);
        const double distance = std::abs(x - divider);
        if (distance <= kReach && (!nearest || distance < nearestDistance)) {
            nearest = column;
            nearestDistance = distance;
        }
    }
    // Asked of the winner only: with dividers at 100 (fixed) and 108 (resizable), x = 103 picks
    // the fixed one and gives none.
    if (nearest && !TableColumns::userResizable(*view, *nearest))
        return std::nullopt;
    return nearest;
}

bool HeaderCursorWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (!header_ || watched != header_->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (drag_) {
            dragTo(mouse);
            return true;
        }
        hover(mouse);
        return false;
    }
    case QEvent::Leave:
        if (!drag_)
            hideCursor();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return press(static_cast<const QMouseEvent&>(*event));
    case QEvent::MouseButtonRelease: {
        // Another button's release passes and leaves the drag running. After a double-click there
        // is no drag, but its release is still taken.
        if (!pressTaken_ || static_cast<const QMouseEvent&>(*event).button() != Qt::LeftButton)
            return false;
        pressTaken_ = false;
        if (drag_) {
            drag_.reset();
            QGuiApplication::restoreOverrideCursor();
        }
        return true;
    }
    default: return false;
    }
}

void HeaderCursorWatcher::hover(const QMouseEvent& event)
{
    const QPointF at = event.position();
    const bool near = QRectF(header_->viewport()->rect()).contains(at) && dividerAt(at.x());
    if (near && !showing_) {
        QGuiApplication::setOverrideCursor(Qt::SplitHCursor);
        showing_ = true;
    } else if (!near) {
        hideCursor();
    }
}

void HeaderCursorWatcher::hideCursor()
{
    if (!showing_)
        return;
    showing_ = false;
    QGuiApplication::restoreOverrideCursor();
}

bool HeaderCursorWatcher::press(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton || drag_)
        return false;
    const QPointF at = event.position();
    const std::optional<int> column =
        QRectF(header_->viewport()->rect()).contains(at) ? dividerAt(at.x()) : std::nullopt;
    QTableView* view = table();
    if (!column || !view)
        return false;
    pressTaken_ = true;
    // The first click's press and release have already started and ended a drag by now; this press
    // starts none.
    if (event.type() == QEvent::MouseButtonDblClick) {
        sizeToFit(*column);
        return true;
    }
    recordHandResize(*view, *column);
    drag_ = Drag{*column, event.scenePosition().x(), TableColumns::width(*view, *column)};
    QGuiApplication::setOverrideCursor(Qt::SplitHCursor);
    return true;
}

void HeaderCursorWatcher::dragTo(const QMouseEvent& event)
{
    QTableView* view = table();
    if (!view)
        return;
    // Counted from the start of the drag, not from the last move, so rounding and limits don't add
    // up: 120 wide at x = 300 with the pointer now at 310.6 makes 130.6, rounded to 131.
    const double travelled = drag_->startWidth + (event.scenePosition().x() - drag_->startX);
    const int width = TableColumns::clampedWidth(*view, drag_->column, std::round(travelled));
    if (width == TableColumns::width(*view, drag_->column))
        return;
    TableColumns::setWidth(*view, drag_->column, width);
    Q_EMIT userResized(drag_->column);
}

void HeaderCursorWatcher::sizeToFit(int column)
{
    QTableView* view = table();
    if (!view || column < 0 || column >= header_->count())
        return;
    recordHandResize(*view, column);
    // QTableView declares this method protected while the base class has it public; the virtual
    // call still reaches the table's version.
    const int rows = static_cast<const QAbstractItemView&>(*view).sizeHintForColumn(column);
    const int fitting = std::max(rows, header_->sectionSizeHint(column)) - TableColumns::spacing(*view);
    const int width = TableColumns::clampedWidth(*view, column, fitting);
    if (std::abs(width - TableColumns::width(*view, column)) <= 0.5)
        return;
    TableColumns::setWidth(*view, column, width);
    Q_EMIT userResized(column);
}

} // namespace tarnwick
