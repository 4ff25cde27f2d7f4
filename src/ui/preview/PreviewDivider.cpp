/*
 * Turns a left-button press, move and release on a thin strip into a drag callback with the
 * horizontal distance since the press, followed by an end callback. pressX_ holds a value from
 * press to release and makes moves count; dragging_ tells a real drag from a plain click. The
 * strip does not move itself: the receiver of the callbacks places it.
 */
#include "ui/preview/PreviewDivider.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tarnwick {

PreviewDivider::PreviewDivider(std::function<void(double)> dragChanged, std::function<void()> dragEnded, QWidget* parent)
    : QWidget(parent), dragChanged_(std::move(dragChanged)), dragEnded_(std::move(dragEnded))
{
    setAccessibleName(localized(QStringLiteral("Preview pane width")));
    setAttribute(Qt::WA_Hover);
}

void PreviewDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF((width() - 1) / 2.0, 0, 1, height()), Theme::stroke().resolve());
}

void PreviewDivider::enterEvent(QEnterEvent* event)
{
    if (!cursorPushed_) {
        setCursor(Qt::SplitHCursor);
        cursorPushed_ = true;
    }
    QWidget::enterEvent(event);
}

void PreviewDivider::leaveEvent(QEvent* event)
{
    if (cursorPushed_) {
        unsetCursor();
        cursorPushed_ = false;
    }
    QWidget::leaveEvent(event);
}

void PreviewDivider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Global rather than local: the split moves this widget during the drag, so a local x would
    // shift along with it.
    pressX_ = event->globalPosition().x();
    dragging_ = false;
}

void PreviewDivider::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressX_)
        return QWidget::mouseMoveEvent(event);
    const double travel = event->globalPosition().x() - *pressX_;
    // The threshold guards the start alone: a travel of 0.4 is ignored at first but reported once
    // a 3 has come through.
    if (!dragging_ && std::abs(travel) < 1)
        return;
    dragging_ = true;
    if (dragChanged_)
        dragChanged_(travel);
}

void PreviewDivider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressX_)
        return QWidget::mouseReleaseEvent(event);
    pressX_.reset();
    // The flag is cleared before the callback runs, and a click that stayed under the threshold
    // ends without one.
    if (std::exchange(dragging_, false) && dragEnded_)
        dragEnded_();
}

} // namespace tarnwick
