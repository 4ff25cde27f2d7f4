/*
 * Turns a left-button drag on a thin strip into signals. A press stores the origin, moves report
 * the distance from it, and the release clears it and reports the end if there was any movement.
 */
#include "ui/command/PanelResizeHandle.h"

#include "ui/kit/ThemeDivider.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {

PanelResizeHandle::PanelResizeHandle(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setCursor(Qt::SizeVerCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto* divider = new ThemeDivider(Qt::Horizontal, this);
    // The whole strip takes the drag, the line only shows it.
    divider->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(divider);
    layout->addStretch(1);
}

void PanelResizeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Global, because local coordinates would shift if the strip moved along with the drag. A
    // stored value also marks that a drag may be under way.
    pressY_ = event->globalPosition().y();
    moved_ = false;
}

void PanelResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressY_)
        return;
    const double dy = event->globalPosition().y() - *pressY_;
    // The threshold holds only until the first report. Travel of 0.5 is ignored, 3 is reported,
    // and going back to 0.2 is reported too, so a drag can return to its start.
    if (!moved_ && std::abs(dy) < 1)
        return;
    moved_ = true;
    Q_EMIT dragged(dy);
}

void PanelResizeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressY_ || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    pressY_.reset();
    // A plain click ends without a signal. The flag is cleared before the signal goes out.
    if (std::exchange(moved_, false))
        Q_EMIT ended();
}

} // namespace tarnwick
