#include "ui/panes/PaneClickDetector.h"

#include <QApplication>
#include <QMouseEvent>

namespace tarnwick {

PaneClickDetector::PaneClickDetector(QWidget& area, std::function<void()> onClick)
    : QObject(&area), area_(&area), onClick_(std::move(onClick))
{
    qApp->installEventFilter(this);
}

PaneClickDetector::~PaneClickDetector()
{
    qApp->removeEventFilter(this);
}

bool PaneClickDetector::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton && press->button() != Qt::RightButton)
        return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || !area_ || !area_->isVisible() || receiver->window() != area_->window())
        return false;
    // A card floating over the area (the assistant's) is not the area's.
    if (receiver != area_ && !area_->isAncestorOf(receiver))
        return false;
    // A press a widget does not take goes on to its parents, through this
    // filter again: the same press is reported once.
    const Press seen{press->timestamp(), press->globalPosition().toPoint(), press->button()};
    if (seen == last_)
        return false;
    last_ = seen;
    const QPoint inArea = area_->mapFromGlobal(press->globalPosition().toPoint());
    if (area_->rect().contains(inArea) && onClick_)
        onClick_();
    return false;
}

} // namespace tarnwick

