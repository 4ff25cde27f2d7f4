/*
 * Draws two video frames as one picture, in the mode chosen for comparing them. The setters keep
 * state and schedule a repaint; paintEvent() passes that state to compose(), which works from its
 * arguments alone and can also render without a widget.
 */
#include "ui/media/DualVideoView.h"

#include <QPainter>

#include <algorithm>

namespace tarnwick {
namespace {

using Mode = VisualDiffSheet::Mode;

// The picture fitted whole into the area, centred.
void drawFitted(QPainter& painter, const QImage& picture, const QRectF& area)
{
    // Skips a frame that has not arrived yet, and a column left without width in a narrow view.
    if (picture.isNull() || area.isEmpty())
        return;
    // A 1920 by 1080 frame in a 400 by 400 area becomes 400 by 225, starting 87.5 from the top.
    QSizeF fitted = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.drawImage(target, picture);
}

} // namespace

DualVideoView::DualVideoView(QWidget* parent) : QWidget(parent)
{
    // Qt then skips clearing the background, which holds because compose() fills the whole size
    // with black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DualVideoView::setFrames(const QImage& a, const QImage& b)
{
    a_ = a;
    b_ = b;
    update();
}

void DualVideoView::setMode(VisualDiffSheet::Mode mode)
{
    mode_ = mode;
    update();
}

void DualVideoView::setSwipe(double fraction)
{
    swipe_ = std::clamp(fraction, 0.0, 1.0);
    update();
}

void DualVideoView::setOpacity(double opacity)
{
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    update();
}

std::pair<QRectF, QRectF> DualVideoView::areas(VisualDiffSheet::Mode mode, QSizeF size)
{
    const QRectF whole(QPointF(0, 0), size);
    if (mode != Mode::sideBySide)
        return {whole, whole};
    // The gap comes off before halving, so both columns are equally wide.
    const double column = (size.width() - kGap) * 0.5;
    return {QRectF(0, 0, column, size.height()), QRectF(column + kGap, 0, column, size.height())};
}

QImage DualVideoView::compose(const QImage& a, const QImage& b, VisualDiffSheet::Mode mode, double swipe,
                              double opacity, QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto [areaA, areaB] = areas(mode, QSizeF(size));
    // A goes first, in full, because the modes below change only how B is laid over it.
    drawFitted(painter, a, areaA);
    // Each mode starts B afresh: no clip, full opacity, plain drawing.
    switch (mode) {
    case Mode::sideBySide: break;
    // At 800 wide and a swipe of 0.25, B is drawn only in the left 200 and A stays visible to the
    // right. Clamped here too, as callers can pass their own values without the setters.
    case Mode::swipe: painter.setClipRect(QRectF(0, 0, size.width() * std::clamp(swipe, 0.0, 1.0), size.height())); break;
    case Mode::overlay: painter.setOpacity(std::clamp(opacity, 0.0, 1.0)); break;
    // Difference subtracts the colours, so equal pixels turn black and only deviations stay
    // bright.
    case Mode::heat: painter.setCompositionMode(QPainter::CompositionMode_Difference); break;
    }
    drawFitted(painter, b, areaB);
    return picture;
}

void DualVideoView::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, compose(a_, b_, mode_, swipe_, opacity_, size()));
}

} // namespace tarnwick
