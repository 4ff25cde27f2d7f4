/*
 * Paints the current frame and turns pointer, wheel and pinch input into zoom, pan and probe
 * signals. CanvasGeometry computes every placement from the image size, widget size, zoom, pan and
 * aspect held here. Input handlers change zoom_ and pan_ and then call report(), while the setters
 * repaint and signal placement without emitting zoomed.
 */
#include "ui/player/FrameCanvas.h"

#include "ui/player/CanvasGeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

#include <cmath>

namespace tarnwick {

FrameCanvas::FrameCanvas(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves would arrive only while a button is held, and probing needs them all
    // the time.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent() has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Pinches arrive as native gestures where the platform sends them.
    setAttribute(Qt::WA_AcceptTouchEvents);
}

void FrameCanvas::setImage(const QImage& image)
{
    // Compared before the old image is replaced. A new frame of the same size lies where the last
    // one did, so playback does not emit placed for each frame.
    const bool resized = image.size() != image_.size();
    image_ = image;
    update();
    if (resized)
        Q_EMIT placed();
}

void FrameCanvas::setZoom(double zoom, QSizeF pan)
{
    // No zoomed signal here: the values come from the owner, and reporting them would send them
    // straight back.
    zoom_ = zoom;
    pan_ = pan;
    update();
    Q_EMIT placed();
}

void FrameCanvas::setPixelAspect(double aspect)
{
    // Zero, negative and NaN aspects become 1; the geometry multiplies and divides by this value.
    pixelAspect_ = aspect > 0 ? aspect : 1;
    update();
    Q_EMIT placed();
}

QRectF FrameCanvas::imageRect() const
{
    return CanvasGeometry::imageRect(image_.size(), QSizeF(size()), zoom_, pan_, pixelAspect_);
}

double FrameCanvas::effectiveScale() const
{
    return CanvasGeometry::effectiveScale(image_.size(), QSizeF(size()), zoom_, pan_, pixelAspect_);
}

void FrameCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Rendered frames are opaque: black goes only where no whole pixel of
    // the picture is.
    const QRectF target = imageRect();
    // Rounded inwards, so pixels the picture covers only partly get black beneath them. A target
    // from 10.4 to 109.6 leaves 11 to 109 unfilled.
    const int left = int(std::ceil(target.left()));
    const int top = int(std::ceil(target.top()));
    const QRect inside(left, top, int(std::floor(target.right())) - left, int(std::floor(target.bottom())) - top);
    for (const QRect& part : QRegion(rect()) - QRegion(inside))
        painter.fillRect(part, Qt::black);
    // Kept in a member so that drewSmoothly() can tell what this paint did.
    smooth_ = effectiveScale() < 1;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    painter.drawImage(target, image_);
}

void FrameCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    // dragStart_ stays set after the release, so the held left button is what makes a move a drag.
    if (dragStart_ && (event->buttons() & Qt::LeftButton)) {
        pan_ += QSizeF(point.x() - dragStart_->x(), point.y() - dragStart_->y());
        // The start moves along with the pointer, so each event adds only its own step to the pan.
        dragStart_ = point;
        // From the first drag on the picture keeps its size on a resize.
        if (zoom_ == 0)
            zoom_ = effectiveScale();
        report();
        return;
    }
    if (image_.isNull()) {
        Q_EMIT probed(std::nullopt);
        return;
    }
    Q_EMIT probed(CanvasGeometry::pixelAt(point, imageRect(), image_.size()));
}

void FrameCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    dragStart_ = event->position();
}

void FrameCanvas::leaveEvent(QEvent* event)
{
    Q_EMIT probed(std::nullopt);
    QWidget::leaveEvent(event);
}

void FrameCanvas::wheelEvent(QWheelEvent* event)
{
    if (image_.isNull())
        return;
    // A trackpad reports pixels; a wheel reports notches of 120.
    const bool precise = !event->pixelDelta().isNull();
    // One notch of 120 becomes 1, which wheelFactor() then weighs ten times. Only the vertical
    // part zooms.
    const double delta = precise ? event->pixelDelta().y() : event->angleDelta().y() / 120.0;
    const CanvasGeometry::ZoomAndPan next =
        CanvasGeometry::wheelZoom(image_.size(), QSizeF(size()), zoom_, pan_, pixelAspect_, event->position(),
                                  CanvasGeometry::wheelFactor(delta, precise));
    zoom_ = next.zoom;
    pan_ = next.pan;
    report();
}

void FrameCanvas::keyPressEvent(QKeyEvent* event)
{
    // A handler that returns true consumes the key; otherwise the default handling gets it.
    if (keys_ && keys_(event))
        return;
    QWidget::keyPressEvent(event);
}

bool FrameCanvas::event(QEvent* event)
{
    // QWidget has no separate handler for native gestures, so they are caught here.
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The value is the change since the previous gesture event, hence applied to the scale
            // on screen now. This also takes a fitted picture over to a fixed zoom.
            zoom_ = CanvasGeometry::pinchZoom(effectiveScale(), gesture->value());
            report();
            return true;
        }
    }
    return QWidget::event(event);
}

void FrameCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both the fit and the centring depend on the widget's size.
    Q_EMIT placed();
}

void FrameCanvas::report()
{
    update();
    Q_EMIT zoomed(zoom_, pan_);
    Q_EMIT placed();
}

} // namespace tarnwick
