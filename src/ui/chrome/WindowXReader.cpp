/*
 * Watches its own geometry events and reports the widget's horizontal place in its window through
 * a callback run from the event loop.
 */
#include "ui/chrome/WindowXReader.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace tarnwick {

WindowXReader::WindowXReader(OnChange onChange, QWidget* parent) : QWidget(parent), onChange_(std::move(onChange))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

std::optional<double> WindowXReader::nextReport(double last, double x)
{
    // With a last report of 10, an edge at 10.4 rounds to 10 and reports nothing; 10.6 gives 11.
    const double rounded = std::round(x);
    if (std::abs(rounded - last) < 1)
        return std::nullopt;
    return rounded;
}

bool WindowXReader::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ParentChange:
    case QEvent::LayoutRequest: look(); break;
    default: break;
    }
    return handled;
}

void WindowXReader::look()
{
    QWidget* top = window();
    if (top == this)
        return;
    const std::optional<double> report = nextReport(last_, mapTo(top, QPointF(0, 0)).x());
    if (!report)
        return;
    // Stored before the callback runs, so further events of the same layout pass do not post the
    // same value again.
    last_ = *report;
    QTimer::singleShot(0, this, [this, x = *report] {
        if (onChange_)
            onChange_(x);
    });
}

} // namespace tarnwick
