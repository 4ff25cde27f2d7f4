/*
 * Places a narrow grip over the canvas at the wipe's position and turns drags on it into new wipe
 * values. span gives the shared scale: lineX maps the wipe to canvas x, and wipeAt maps it back. A
 * drag only sets the player's wipe; wipeChanged then runs place, which moves the widget.
 */
#include "ui/player/WipeHandle.h"

#include "media/player/SequencePlayer.h"
#include "ui/player/FrameCanvas.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick {

WipeHandle::WipeHandle(SequencePlayer& player, FrameCanvas& canvas)
    : QWidget(&canvas), player_(player), canvas_(canvas)
{
    setCursor(Qt::SplitHCursor);
    connect(&canvas_, &FrameCanvas::placed, this, &WipeHandle::place);
    connect(&player_, &SequencePlayer::wipeChanged, this, &WipeHandle::place);
    place();
}

std::pair<double, double> WipeHandle::span() const
{
    if (canvas_.image().isNull())
        return {0, double(canvas_.width())};
    const QRectF picture = canvas_.imageRect();
    return {picture.left(), picture.width()};
}

double WipeHandle::lineX() const
{
    const auto [left, width] = span();
    return left + player_.wipe() * width;
}

double WipeHandle::wipeAt(double x) const
{
    const auto [left, width] = span();
    // Written as a negation so that NaN is caught along with zero and negative widths.
    if (!(width > 0))
        return 0;
    // With left 100 and width 400, x 300 gives 0.5, and x 600 gives 1.25, pinned to 1.
    return std::clamp((x - left) / width, 0.0, 1.0);
}

void WipeHandle::place()
{
    const double x = lineX();
    // A line at 300 puts the grip at 294. A position that isn't finite parks it just outside the
    // canvas's left edge.
    const int left = std::isfinite(x) ? int(std::lround(x - kGrip / 2.0)) : -kGrip;
    setGeometry(left, 0, kGrip, canvas_.height());
    update();
}

void WipeHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The line's centre as placed, not as rounded into the widget.
    const double centre = lineX() - double(x());
    painter.fillRect(QRectF(centre - kLineWidth / 2, 0, kLineWidth, height()), QColor(255, 255, 255, 204));
}

void WipeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Kept in canvas coordinates, because the widget itself moves during the drag.
    pressedAt_ = mapToParent(event->position());
    dragging_ = false;
}

void WipeHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_)
        return;
    const QPointF at = mapToParent(event->position());
    // The distance counts only until the drag starts; after that, small moves back towards the
    // press still apply.
    if (!dragging_ && QLineF(*pressedAt_, at).length() < kDragDistance)
        return;
    dragging_ = true;
    const double wipe = wipeAt(at.x());
    if (wipe != player_.wipe())
        player_.setWipe(wipe);
}

void WipeHandle::mouseReleaseEvent(QMouseEvent*)
{
    pressedAt_.reset();
    dragging_ = false;
}

} // namespace tarnwick
