/*
 * Turns mouse events into drag callbacks, using startX_ both as the reference point and as the
 * sign that a drag is under way.
 */
#include "ui/panes/ResizeGrip.h"

#include <QMouseEvent>

namespace tarnwick {

ResizeGrip::ResizeGrip(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SizeHorCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ResizeGrip::setTip(const std::optional<QString>& tip)
{
    const QString wanted = tip.value_or(QString());
    if (toolTip() != wanted)
        setToolTip(wanted);
}

void ResizeGrip::begin(QMouseEvent* event)
{
    startX_ = event->globalPosition().x();
    onBegin();
}

void ResizeGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    begin(event);
}

void ResizeGrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (onDoubleClick) {
        onDoubleClick();
        return;
    }
    begin(event);
}

void ResizeGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!startX_)
        return;
    // Global coordinates stay steady even if the grip moves with its divider. A press at 300
    // followed by moves to 310 and 325 reports 10, then 25.
    onDrag(event->globalPosition().x() - *startX_);
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (!startX_ || event->button() != Qt::LeftButton)
        return;
    // Cleared first, so isDragging() is already false inside onEnd().
    startX_.reset();
    onEnd();
}

} // namespace tarnwick
