/*
 * Paints the latest camera picture in a round, frameless window that the left button drags. Frames
 * pass from the sink through take() to convert(), which scales and crops them on a worker pool and
 * hands the image back to the main thread for painting. One conversion runs at a time and only the
 * newest frame waits behind it, so a fast camera cannot build up a queue. The conversion state is
 * touched on the main thread only.
 */
#include "ui/recorder/CameraBubbleView.h"

#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "ui/kit/RoundedWindow.h"
#include "ui/recorder/BubblePlacement.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QVideoSink>

#include <cmath>

namespace tarnwick {

CameraBubbleView::CameraBubbleView()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      translucent_(RoundedWindow::compositorRuns())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without a compositor the window stays opaque, and the mask below still gives it its round
    // shape.
    if (translucent_)
        setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(BubblePlacement::side, BubblePlacement::side);
    setMask(QRegion(rect(), QRegion::Ellipse));
}

QImage CameraBubbleView::filled(const QImage& picture, int side, bool mirrored)
{
    if (picture.isNull() || side <= 0)
        return {};
    // Expanding makes the shorter side fit and the longer one overflow: 1280 × 720 for a side of
    // 170 becomes 302 × 170, and the crop then starts at x = 66.
    const QImage scaled = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage square =
        scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
    return mirrored ? square.mirrored(true, false) : square;
}

void CameraBubbleView::showPictures(QVideoSink& sink, bool mirrored)
{
    if (attached_)
        return;
    attached_ = true;
    mirrored_ = mirrored;
    // Pictures may be told on the camera's thread: they are queued here.
    connect(&sink, &QVideoSink::videoFrameChanged, this, &CameraBubbleView::take);
}

void CameraBubbleView::take(const QVideoFrame& frame)
{
    if (converting_) {
        // Replaces a frame already waiting; the older one is dropped.
        waiting_ = frame;
        return;
    }
    convert(frame);
}

void CameraBubbleView::convert(const QVideoFrame& frame)
{
    converting_ = true;
    // Converts at device pixels to stay sharp: 170 at a ratio of 1.25 is 212.5, rounded up to 213.
    const int side = int(std::ceil(width() * devicePixelRatioF()));
    const bool mirrored = mirrored_;
    answerOnMainThread(
        workPool(),
        [frame, side, mirrored] { return filled(frame.toImage(), side, mirrored); },
        [view = QPointer<CameraBubbleView>(this)](QImage picture) {
            // The view may have been deleted while the worker ran.
            if (!view)
                return;
            view->converting_ = false;
            if (!picture.isNull()) {
                view->picture_ = std::move(picture);
                view->update();
            }
            // Runs even after a null picture, so one bad frame does not stall the rest; the slot
            // is emptied before the next conversion starts.
            if (std::optional<QVideoFrame> next = std::exchange(view->waiting_, std::nullopt))
                view->convert(*next);
        });
}

void CameraBubbleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = rect();
    // Source mode replaces the pixels, whereas blending a transparent colour over them would
    // change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(whole, translucent_ ? QColor(Qt::transparent) : QColor(Qt::black));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPainterPath circle;
    circle.addEllipse(whole);
    painter.fillPath(circle, QColor::fromRgbF(0, 0, 0, 0.6f));
    if (!picture_.isNull()) {
        painter.save();
        painter.setClipPath(circle);
        painter.drawImage(whole, picture_);
        painter.restore();
    }
    painter.setBrush(Qt::NoBrush);
    // A dark hairline round the white ring, so the bubble's edge shows over
    // a light screen too.
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.45f), 1));
    painter.drawEllipse(whole.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.85f), 2));
    painter.drawEllipse(whole.adjusted(2, 2, -2, -2));
}

void CameraBubbleView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Remembers where in the window it was grabbed: a press at (510, 420) on a window at (500,
    // 400) keeps (10, 20), so the window does not jump to the pointer.
    grab_ = event->globalPosition() - QPointF(pos());
}

void CameraBubbleView::mouseMoveEvent(QMouseEvent* event)
{
    // Set only by a left press, so moves with other buttons do nothing.
    if (!grab_)
        return;
    move((event->globalPosition() - *grab_).toPoint());
    if (onDragged_)
        onDragged_(geometry());
}

void CameraBubbleView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        grab_.reset();
}

} // namespace tarnwick
