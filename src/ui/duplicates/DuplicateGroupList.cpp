/*
 * Turns presses, double clicks, context clicks and tool tip requests on the viewport into actions
 * on the copy under the pointer. The handlers find the row with indexAt and test the box with
 * checkBoxRect, which uses the same rowLayout the delegate paints with, so the box drawn and the
 * box that answers agree. Toggles reach the duplicates model through the row model, whose
 * dataChanged then repaints the box. Revealing and Quick Look leave through the two callbacks, and
 * an empty callback does nothing.
 */
#include "ui/duplicates/DuplicateGroupList.h"

#include "core/files/FolderPaths.h"
#include "files/duplicates/DuplicateGroup.h"
#include "platform/text/Localization.h"
#include "ui/duplicates/DuplicateListDelegate.h"
#include "ui/duplicates/DuplicateListModel.h"
#include "ui/duplicates/DuplicatesModel.h"
#include "ui/menus/ContextClickCatcher.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace tarnwick {

DuplicateGroupList::DuplicateGroupList(DuplicateListModel& rows, DuplicateListDelegate& delegate, Reveal reveal,
                                       QuickLook quickLook, QWidget* parent)
    : QListView(parent), rows_(rows), delegate_(delegate), reveal_(std::move(reveal)),
      quickLook_(std::move(quickLook))
{
    setModel(&rows);
    setItemDelegate(&delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setViewportMargins(0, 0, 0, 10);
    // The signal does not say which group's picture changed, so the whole viewport is repainted.
    // The viewport is the context object, so the connection ends with it even if the delegate
    // lives on.
    connect(&delegate, &DuplicateListDelegate::thumbChanged, viewport(), [this] { viewport()->update(); });

    themedContextMenuAt(*this, [this](MenuModel& menu, QPoint point) {
        const QModelIndex index = indexAt(point);
        if (!index.isValid())
            return;
        const DuplicateFile* file = rows_.file(index.row());
        if (!file)
            return;
        // rows_.file() points into the model's groups, which a new search replaces. The menu items
        // may run after that, so they hold values instead of the pointer.
        const DuplicateFile copy = *file;
        menu.item(localized(u"Show in Pane"_s), true, [this, copy] {
            if (reveal_)
                reveal_(copy);
        });
        menu.item(localized(u"Quick Look"_s), true, [this, url = copy.url] {
            if (quickLook_)
                quickLook_(url);
        });
    });
}

// `row` must be an existing row. A header gives an empty rectangle, which contains no point, so
// callers can test a click without asking first whether the row is a copy. Folder and date are
// passed empty because the box's place depends on the row's rectangle alone.
QRect DuplicateGroupList::checkBoxRect(int row) const
{
    const DuplicateFile* file = rows_.file(row);
    if (!file)
        return {};
    const QRect rect = visualRect(rows_.index(row));
    return DuplicateListDelegate::rowLayout(rect, displayName(file->url), {}, {}).checkBox;
}

void DuplicateGroupList::mousePressEvent(QMouseEvent* event)
{
    // The list selects nothing and has no current row: only the check
    // boxes answer a click.
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && checkBoxRect(index.row()).contains(event->position().toPoint())) {
            rows_.duplicates().toggle(rows_.file(index.row())->url);
            event->accept();
            return;
        }
    }
    event->accept();
}

void DuplicateGroupList::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void DuplicateGroupList::mouseMoveEvent(QMouseEvent* event)
{
    // Only hover matters here; the base would start a drag selection.
    event->accept();
}

void DuplicateGroupList::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // The first click of a double click on the box already toggled it.
    if (checkBoxRect(index.row()).contains(event->position().toPoint())) {
        // The second press of a quick pair arrives here and not in mousePressEvent, so it has to
        // toggle too: two fast clicks on an unmarked box mark it and unmark it again, just as two
        // slow ones do.
        rows_.duplicates().toggle(rows_.file(index.row())->url);
        return;
    }
    // A header has no file, so a double click on it ends here without effect.
    if (const DuplicateFile* file = rows_.file(index.row()); file && reveal_)
        reveal_(*file);
}

bool DuplicateGroupList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && checkBoxRect(index.row()).contains(help->pos())) {
            // The box's rectangle is handed over so that the tip closes once the pointer leaves
            // the box, even while it stays on the same row.
            QToolTip::showText(help->globalPos(),
                               localized(rows_.isMarked(index.row()) ? u"Will go to the Trash"_s
                                                                     : u"Keep this file"_s),
                               viewport(), checkBoxRect(index.row()));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

} // namespace tarnwick
