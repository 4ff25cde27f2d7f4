/*
 * Paints the dimmer's two kinds of window, which share one set of flags through makeClickThrough.
 * DimView lays the dim over its whole screen and then cuts the hole out again; OutlineBand fills
 * itself black and paints its inner half white.
 */
#include "ui/recorder/DimView.h"

#include <QPainter>

namespace tarnwick {

void DimView::makeClickThrough(QWidget& window)
{
    window.setWindowFlags(windowFlags);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setFocusPolicy(Qt::NoFocus);
}

DimView::DimView(std::optional<QRectF> hole) : hole_(std::move(hole))
{
    makeClickThrough(*this);
    setAttribute(Qt::WA_TranslucentBackground);
}

void DimView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces pixels instead of blending, so the transparent fill below erases the
    // dim; blended over it, that fill would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.15f));
    if (!hole_)
        return;
    painter.fillRect(*hole_, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.35f), 1));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so half a unit outwards puts the 1-wide line just outside
    // the hole.
    painter.drawRect(hole_->adjusted(-0.5, -0.5, 0.5, 0.5));
}

OutlineBand::OutlineBand(Side side) : side_(side)
{
    DimView::makeClickThrough(*this);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OutlineBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect whole = rect();
    QRect inner;
    switch (side_) {
    case Side::top: inner = QRect(0, whole.height() / 2, whole.width(), whole.height() - whole.height() / 2); break;
    case Side::bottom: inner = QRect(0, 0, whole.width(), whole.height() / 2); break;
    case Side::left: inner = QRect(whole.width() / 2, 0, whole.width() - whole.width() / 2, whole.height()); break;
    case Side::right: inner = QRect(0, 0, whole.width() / 2, whole.height()); break;
    }
    painter.fillRect(inner, Qt::white);
}

} // namespace tarnwick
