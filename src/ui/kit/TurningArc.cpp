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
    painter.setRenderHint(QPainter::Antialiasing);
    const double pen = width() / 8.0;
    painter.setPen(QPen(ink_(), pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(rect()).adjusted(pen, pen, -pen, -pen), -angle_ * 16, 270 * 16);
}

} // namespace tarnwick
