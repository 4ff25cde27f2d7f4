/*
 * Draws one shortcut of the launcher and turns mouse and drag events into calls on
 * LauncherShortcut, which decides what they do. The URL and the kind derived from it are set at
 * construction and passed along with each of those calls. Hover and targeted state only choose the
 * plate behind the icon, so a change of either just asks for a repaint. A left press is remembered
 * until the pointer has moved far enough, and then the click gives way to a drag carrying the URL.
 */
#include "ui/chrome/LauncherIcon.h"

#include "core/artwork/IconCache.h"
#include "core/fileops/DropKeys.h"
#include "core/theme/ThemeRoles.h"
#include "state/AppState.h"
#include "ui/chrome/LauncherShortcut.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/sidebar/SidebarDrops.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace tarnwick {

LauncherIcon::LauncherIcon(AppState& app, const QUrl& url, QWidget* parent)
    : QAbstractButton(parent), app_(app), url_(url), kind_(LauncherShortcut::kind(url))
{
    setFixedSize(kWidth, kHeight);
    // Clicking a shortcut leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    const QString tip = LauncherShortcut::toolTip(url_, kind_);
    setToolTip(plainToolTip(tip));
    setAccessibleName(tip);
    connect(this, &QAbstractButton::clicked, this, [this] { LauncherShortcut::open(app_, url_, kind_); });
    themedContextMenu(*this, [this](MenuModel& menu) { LauncherShortcut::buildMenu(menu, app_, url_, kind_); });
}

void LauncherIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), radius, radius);
    if (targeted_)
        painter.fillPath(plate, withOpacity(Theme::accent(), 0.3));
    else if (hovered_)
        painter.fillPath(plate, Theme::accentTint());
    // Centred in the frame: (32 - 20) / 2 = 6 from the left and (28 - 20) / 2 = 4 from the top.
    const QRect box((kWidth - kIcon) / 2, (kHeight - kIcon) / 2, kIcon, kIcon);
    IconCache::shared().icon(url_, kWidth).paint(&painter, box);
}

void LauncherIcon::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void LauncherIcon::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void LauncherIcon::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

void LauncherIcon::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void LauncherIcon::mouseMoveEvent(QMouseEvent* event)
{
    // The point is not cleared on release, so the button state is checked as well, and the next
    // left press overwrites it. With a start distance of 10, a move of 6 across and 4 down is
    // enough.
    if (pressedAt_ && event->buttons().testFlag(Qt::LeftButton)
        && (event->position().toPoint() - *pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag, so that one press starts no second one.
        pressedAt_.reset();
        dragOut();
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void LauncherIcon::dragOut()
{
    // A drag is no click: the press ends here, whatever the drop does.
    setDown(false);
    // The drag takes ownership of the data.
    auto* data = new QMimeData;
    data->setUrls({url_});
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(IconCache::shared().icon(url_, kWidth).pixmap(QSize(kIcon, kIcon), devicePixelRatioF()));
    drag->setHotSpot(QPoint(kIcon / 2, kIcon / 2));
    // exec runs its own event loop until the drag ends, and the icon may be deleted meanwhile, so
    // members are touched afterwards only through this pointer.
    QPointer<LauncherIcon> self(this);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    if (self)
        self->setDown(false);
}

void LauncherIcon::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

void LauncherIcon::dragEnterEvent(QDragEnterEvent* event)
{
    if (SidebarDrops::files(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    // Even a shortcut that takes nothing holds the drag, so the bar behind
    // it does not add the files instead.
    event->acceptProposedAction();
    // Must follow the accept, which sets the proposed action itself. The event stays accepted, so
    // the icon keeps the drag, but no action is offered.
    if (!LauncherShortcut::takesDrops(url_, kind_))
        event->setDropAction(Qt::IgnoreAction);
    setTargeted(LauncherShortcut::takesDrops(url_, kind_));
}

void LauncherIcon::dragMoveEvent(QDragMoveEvent* event)
{
    // Each move event carries its own answer, so the one given on entering is repeated here.
    event->acceptProposedAction();
    if (!LauncherShortcut::takesDrops(url_, kind_))
        event->setDropAction(Qt::IgnoreAction);
}

void LauncherIcon::dragLeaveEvent(QDragLeaveEvent* event)
{
    QAbstractButton::dragLeaveEvent(event);
    setTargeted(false);
}

void LauncherIcon::dropEvent(QDropEvent* event)
{
    setTargeted(false);
    const QList<QUrl> files = SidebarDrops::files(event->mimeData());
    // The modifier keys are read at the moment of the drop. Nothing was taken if this is false,
    // and the drag's source is told so.
    if (LauncherShortcut::drop(app_, url_, kind_, files, DropKeys::from(event->modifiers(), *event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace tarnwick
