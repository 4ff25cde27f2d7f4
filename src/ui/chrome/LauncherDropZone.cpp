/*
 * Makes a widget a target for dragged files: a drag carrying files lights it, a leave or a drop
 * puts it out, and a drop hands the files to the window's bars at the index the subclass gives.
 */
#include "ui/chrome/LauncherDropZone.h"

#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/sidebar/SidebarDrops.h"

#include <QDragEnterEvent>
#include <QDropEvent>

namespace tarnwick {

LauncherDropZone::LauncherDropZone(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setAcceptDrops(true);
}

void LauncherDropZone::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
    targetedChanged();
}

void LauncherDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    if (SidebarDrops::files(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void LauncherDropZone::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void LauncherDropZone::dropEvent(QDropEvent* event)
{
    // Cleared before the files are looked at, since Qt sends no leave event after a drop and both
    // ways out must end untargeted.
    setTargeted(false);
    const QList<QUrl> urls = SidebarDrops::files(event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    app_.bars().addLauncherItems(urls, dropIndex());
}

} // namespace tarnwick
