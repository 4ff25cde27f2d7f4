#include "ui/chrome/WindowDragArea.h"

#include <QMouseEvent>
#include <QWindow>

namespace tarnwick {

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent) {}

void WindowDragArea::zoom(QWidget& window)
{
    if (window.isMaximized())
        window.showNormal();
    else
        window.showMaximized();
}

void WindowDragArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    grab_ = Grab{event->globalPosition().toPoint(), top->pos()};
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    grab_.reset();
    zoom(*window());
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!grab_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    window()->move(grab_->window + (event->globalPosition().toPoint() - grab_->pointer));
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        grab_.reset();
    QWidget::mouseReleaseEvent(event);
}

} // namespace tarnwick
