/*
 * Moves a window by the platform's own move where startSystemMove succeeds, and otherwise by a
 * Grab that mouseMoveEvent follows until release. zoom chooses in the same way between the window
 * manager and zoomByItself. The latter keeps the earlier geometry as a property of the window, so
 * the record belongs to the window and not to this area.
 */
#include "ui/chrome/WindowDragArea.h"

#include "ui/kit/WindowManager.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace tarnwick {

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent) {}

namespace {

constexpr char kNormalGeometry[] = "tarnwickNormalGeometry";

} // namespace

void WindowDragArea::zoom(QWidget& window)
{
    if (!windowManagerRuns()) {
        zoomByItself(window);
        return;
    }
    if (window.isMaximized())
        window.showNormal();
    else
        window.showMaximized();
}

void WindowDragArea::zoomByItself(QWidget& window)
{
    // The window's own record, since without a window manager the platform
    // may not keep the maximised state it was given.
    const QRect normal = window.property(kNormalGeometry).toRect();
    // A valid record means the window is zoomed, so this call restores it; clearing the record
    // makes the next call zoom again.
    if (normal.isValid()) {
        window.setProperty(kNormalGeometry, QVariant());
        window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
        window.setGeometry(normal);
        return;
    }
    QScreen* screen = window.screen();
    if (!screen)
        return;
    // Taken before the state and geometry change, or the record would hold the zoomed size.
    window.setProperty(kNormalGeometry, window.geometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.setGeometry(screen->availableGeometry());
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
    // Measured from the start of the drag, so rounding does not add up: grabbed at (500, 10) with
    // the window at (100, 50), a pointer at (530, 25) puts the window at (130, 65).
    window()->move(grab_->window + (event->globalPosition().toPoint() - grab_->pointer));
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        grab_.reset();
    QWidget::mouseReleaseEvent(event);
}

} // namespace tarnwick
