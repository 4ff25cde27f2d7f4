/*
 * Paints a three-quarter arc and turns it with a timer that runs only while the widget is shown.
 * The drawing is a static function, so it depends on nothing but its arguments.
 */
#include "ui/kit/TurningArc.h"

#include "ui/kit/Motion.h"

#include <QPainter>
#include <QTimer>

namespace tarnwick {

TurningArc::TurningArc(int side, std::function<QColor()> ink, QWidget* parent)
    : QWidget(parent), ink_(std::move(ink)), timer_(new QTimer(this))
{
    setFixedSize(side, side);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 50 ms make one turn in 0.6 s.
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void TurningArc::showEvent(QShowEvent*)
{
    if (!Motion::reduced())
        timer_->start();
}

void TurningArc::hideEvent(QHideEvent*)
{
    timer_->stop();
}

void TurningArc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintArc(painter, rect(), ink_(), angle_);
}

void TurningArc::paintArc(QPainter& painter, const QRectF& box, const QColor& ink, int angle)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A box 16 wide gives a pen of 2; the inset by one pen keeps the stroke, which reaches 1
    // beyond its path, inside the box.
    const double pen = box.width() / 8.0;
    painter.setPen(QPen(ink, pen, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts sixteenths of a degree counter-clockwise, so the negated start turns the arc
    // clockwise.
    painter.drawArc(box.adjusted(pen, pen, -pen, -pen), -angle * 16, 270 * 16);
    painter.restore();
}

} // namespace tarnwick
