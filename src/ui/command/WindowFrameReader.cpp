/*
 * An event filter on the host and its ancestors feeds `report`, which compares the frame with
 * `last_` and queues `onChange_`. `last_` also records whether there is anything to retire: a
 * report sets it and `retire` clears it, so a host that never reported is not retired.
 */
#include "ui/command/WindowFrameReader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace tarnwick {

WindowFrameReader::WindowFrameReader(QWidget& host, Change onChange, Retire onRetire)
    : QObject(&host)
    , host_(host)
    , onChange_(std::move(onChange))
    , onRetire_(std::move(onRetire))
{
    watchAncestors();
}

WindowFrameReader::~WindowFrameReader()
{
    if (last_)
        retire();
}

void WindowFrameReader::watchAncestors()
{
    // Old ancestors may be destroyed by now, hence the guarded pointers; filters left on the
    // others would report moves that no longer concern the host.
    for (const QPointer<QWidget>& widget : std::as_const(watched_))
        if (widget)
            widget->removeEventFilter(this);
    watched_.clear();
    for (QWidget* widget = &host_; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        watched_.append(widget);
    }
}

bool WindowFrameReader::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show: report(); break;
    case QEvent::ParentChange:
        if (watched == &host_) {
            watchAncestors();
            report();
        }
        break;
    case QEvent::Hide:
        if (watched == &host_ && last_)
            retire();
        break;
    default: break;
    }
    // False lets the event go on to the widget.
    return false;
}

void WindowFrameReader::report()
{
    QWidget* window = host_.window();
    if (!host_.isVisible() || !window)
        return;
    const QRect frame(host_.mapTo(window, QPoint(0, 0)), host_.size());
    if (last_ == frame)
        return;
    last_ = frame;
    QPointer<WindowFrameReader> self(this);
    QTimer::singleShot(0, this, [self, frame] {
        if (self && self->onChange_)
            self->onChange_(self, frame);
    });
}

void WindowFrameReader::retire()
{
    last_.reset();
    if (!onRetire_)
        return;
    // The identity stays a key only: the reader may be gone by then.
    const QObject* identity = this;
    // Tied to the application, not to `this`: the destructor calls here too, and a call tied to
    // the reader would be dropped with it.
    QTimer::singleShot(0, QCoreApplication::instance(), [retire = onRetire_, identity] { retire(identity); });
}

} // namespace tarnwick
