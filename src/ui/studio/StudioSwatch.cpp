/*
 * A round button that has a callback paint a square, cuts it to a circle and strokes a ring over
 * it. The chosen flag alone picks the ring's width and ink, and both are read while painting, so a
 * change of flag or theme needs no more than a repaint.
 */
#include "ui/studio/StudioSwatch.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

StudioSwatch::StudioSwatch(const QString& name, Content content, QWidget* parent)
    : QAbstractButton(parent), content_(std::move(content))
{
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(localized(name));
    setAccessibleName(localized(name));
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void StudioSwatch::setChosen(bool chosen)
{
    // The exchange stores the new value and yields the old one, so setting the same state again
    // paints nothing.
    if (std::exchange(chosen_, chosen) != chosen)
        update();
}

QColor StudioSwatch::ringInk() const
{
    return chosen_ ? Theme::outlineInk(signalOrange()) : Theme::controlOutline().resolve();
}

void StudioSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, kSide, kSide);
    QPainterPath circle;
    circle.addEllipse(square);
    painter.save();
    painter.setClipPath(circle);
    content_(painter, square);
    painter.restore();
    // Inside the edge: half the pen's width in from it.
    const double ring = ringWidth();
    painter.setPen(QPen(ringInk(), ring));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}

bool StudioSwatch::hitButton(const QPoint& position) const
{
    // Measured from the pixel's centre: (0, 15) lies 14.5 left and 0.5 down, 210.5 against 225,
    // and hits; the corner (0, 0) gives 420.5 and misses.
    const QPointF offset = QPointF(position) + QPointF(0.5, 0.5) - QPointF(kSide / 2.0, kSide / 2.0);
    return QPointF::dotProduct(offset, offset) <= kSide * kSide / 4.0;
}

} // namespace tarnwick
