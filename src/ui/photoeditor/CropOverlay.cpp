/*
 * Draws the crop frame and turns mouse drags into new crops. A press picks the grip, the first
 * move past the threshold takes a copy of the crop, and later moves are worked out from that copy
 * until the release clears both. The crop is read through the binding for painting and hit testing
 * alike, so the two agree.
 */
#include "ui/photoeditor/CropOverlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace tarnwick {
namespace {

QPointF cornerOf(const QRectF& rect, int corner)
{
    return {corner % 2 == 1 ? rect.right() : rect.left(), corner >= 2 ? rect.bottom() : rect.top()};
}

QRectF handleAround(QPointF corner)
{
    return {corner.x() - CropOverlay::kHandle / 2, corner.y() - CropOverlay::kHandle / 2, CropOverlay::kHandle,
            CropOverlay::kHandle};
}

} // namespace

CropOverlay::CropOverlay(Binding crop, QWidget* parent) : QWidget(parent), crop_(std::move(crop))
{
    setMouseTracking(false);
}

void CropOverlay::setFrame(const QRectF& frame)
{
    frame_ = frame;
    update();
}

QRectF CropOverlay::cropRect() const
{
    return CropDrag::onScreen(crop_.get(), frame_);
}

std::optional<CropDrag::Grip> CropOverlay::gripAt(QPointF point) const
{
    // Handles are centred on the corners, so a press up to 6 points outside the crop can still
    // take hold of one.
    const QRectF shown = cropRect();
    // The handles lie over the frame: a press on one resizes.
    for (int corner = 0; corner < 4; ++corner)
        if (handleAround(cornerOf(shown, corner)).contains(point))
            return CropDrag::Grip(corner + 1);
    if (shown.contains(point))
        return CropDrag::Grip::move;
    return std::nullopt;
}

void CropOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shown = cropRect();
    QPainterPath dimmed;
    // The crop lies inside both rectangles, is counted twice and so stays clear; only the rest of
    // the frame is darkened.
    dimmed.setFillRule(Qt::OddEvenFill);
    dimmed.addRect(frame_);
    dimmed.addRect(shown);
    painter.fillPath(dimmed, QColor(0, 0, 0, 128));
    painter.setPen(QPen(Qt::white, kBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(shown.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int corner = 0; corner < 4; ++corner)
        painter.drawRoundedRect(handleAround(cornerOf(shown, corner)), 2, 2);
}

void CropOverlay::mousePressEvent(QMouseEvent* event)
{
    grip_ = gripAt(event->position());
    start_.reset();
    if (!grip_) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    pressedAt_ = event->position();
}

void CropOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (!grip_)
        return;
    const QPointF translation = event->position() - pressedAt_;
    if (!start_) {
        if (std::hypot(translation.x(), translation.y()) < CropDrag::kThreshold)
            return;
        // The translation still counts from the press, so the first change already covers the
        // threshold distance.
        start_ = crop_.get();
    }
    // No result means the frame has no width yet; the crop is then left alone.
    if (const std::optional<PhotoRect> crop = CropDrag::dragged(*start_, *grip_, translation, frame_, ratio_)) {
        crop_.set(*crop);
        update();
    }
}

void CropOverlay::mouseReleaseEvent(QMouseEvent*)
{
    grip_.reset();
    start_.reset();
}

} // namespace tarnwick
