/*
 * Turns the Qt pointer events of one menu level into the `moved` and `clicked` callbacks. Enter,
 * move and leave all end in `report`, which tells the owner a point, or nothing once the pointer
 * has left. A wheel turn is first handed to the scroll area and then starts a delayed `report` of
 * the same point, because scrolling moves the rows without a mouse move that would refresh the
 * highlight.
 */
#include "ui/menus/MenuMouseLayer.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

namespace tarnwick {
namespace {

// Depth first, the widget before its children, children in order.
QAbstractScrollArea* firstScrollArea(QWidget* widget)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area;
    for (QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child)) {
            if (QAbstractScrollArea* found = firstScrollArea(childWidget))
                return found;
        }
    }
    return nullptr;
}

} // namespace

MenuMouseLayer::MenuMouseLayer(std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent), clock_(std::move(clock))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void MenuMouseLayer::report(std::optional<QPointF> point)
{
    if (moved)
        moved(point);
}

void MenuMouseLayer::enterEvent(QEnterEvent* event)
{
    report(event->position());
}

void MenuMouseLayer::leaveEvent(QEvent*)
{
    report(std::nullopt);
}

void MenuMouseLayer::mouseMoveEvent(QMouseEvent* event)
{
    report(event->position());
}

void MenuMouseLayer::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the press from travelling on to the parent widget.
    event->accept();
}

void MenuMouseLayer::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void MenuMouseLayer::mouseReleaseEvent(QMouseEvent* event)
{
    // Middle and side buttons go on to the parent and never count as a click.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        event->ignore();
        return;
    }
    if (clicked)
        clicked(event->position());
}

void MenuMouseLayer::wheelEvent(QWheelEvent* event)
{
    QAbstractScrollArea* area = firstScrollArea(window());
    if (area) {
        // The event being handled belongs to Qt, so a copy is sent; `sendEvent` delivers it before
        // returning, and the copy can be freed at the end of the block.
        std::unique_ptr<QEvent> forwarded(event->clone());
        QCoreApplication::sendEvent(area->viewport(), forwarded.get());
    } else {
        event->ignore();
    }
    reportLater(QPointer<MenuMouseLayer>(this), clock_, event->position());
}

// Static and with parameters by value, so the coroutine owns all it needs while it sleeps: the
// clock stays alive through its shared pointer, and a layer destroyed meanwhile reads as null.
QCoro::Task<> MenuMouseLayer::reportLater(QPointer<MenuMouseLayer> layer, std::shared_ptr<Clock> clock, QPointF point)
{
    QCoro::Task<> waiting = clock->sleep(kScrollReport);
    co_await waiting;
    if (layer)
        layer->report(point);
}

} // namespace tarnwick
