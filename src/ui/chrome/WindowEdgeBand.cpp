/*
 * Lets a window be resized from its edges by filtering the events of its native QWindow. There the
 * mouse events are seen before a child widget gets them, so the band needs no widget of its own.
 * Moves only choose the cursor, while a left press on an edge starts the system's resize. attach
 * must run again whenever the window may have a new handle.
 */
#include "ui/chrome/WindowEdgeBand.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace tarnwick {
namespace {

Qt::CursorShape shapeFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // Left with top, or right with bottom, lies on the falling diagonal: the two tests are
        // then both true or both false.
        const bool falling = (edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

WindowEdgeBand::WindowEdgeBand(QWidget& window) : QObject(&window), window_(window) {}

Qt::Edges WindowEdgeBand::edgesAt(QPointF position, QSize size)
{
    Qt::Edges edges;
    // Each axis is tested on its own, so a corner gives two edges; in a window narrower than both
    // bands the left edge wins.
    if (position.x() < kBand)
        edges |= Qt::LeftEdge;
    else if (position.x() >= size.width() - kBand)
        edges |= Qt::RightEdge;
    if (position.y() < kBand)
        edges |= Qt::TopEdge;
    else if (position.y() >= size.height() - kBand)
        edges |= Qt::BottomEdge;
    return edges;
}

void WindowEdgeBand::attach()
{
    QWindow* handle = window_.windowHandle();
    if (!handle || handle == watched_)
        return;
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = handle;
    handle->installEventFilter(this);
}

bool WindowEdgeBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != watched_)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Leave) {
        showShape({});
        return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool fixed = window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const Qt::Edges edges = fixed ? Qt::Edges() : edgesAt(mouse->position(), window_.size());
    if (type == QEvent::MouseMove) {
        // A drag that began inside keeps the shape its widget chose.
        if (mouse->buttons() == Qt::NoButton)
            showShape(edges);
        return false;
    }
    // The press is swallowed only when the resize has started; otherwise it goes on to the widget
    // beneath.
    if (edges && mouse->button() == Qt::LeftButton && watched_->startSystemResize(edges))
        return true;
    return false;
}

void WindowEdgeBand::showShape(Qt::Edges edges)
{
    if (edges) {
        window_.setCursor(shapeFor(edges));
        // Remembers that the cursor was set here, so moves inside the window do not unset one this
        // band never set.
        shaped_ = true;
    } else if (shaped_) {
        window_.unsetCursor();
        shaped_ = false;
    }
}

} // namespace tarnwick
