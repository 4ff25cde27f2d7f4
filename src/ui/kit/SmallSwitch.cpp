#include "ui/kit/SmallSwitch.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

SmallSwitch::SmallSwitch(Binding isOn, std::function<QColor()> onFill, QWidget* parent)
    : QAbstractButton(parent), isOn_(std::move(isOn)), onFill_(std::move(onFill))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        isOn_.set(!isOn_.get());
        update();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

void SmallSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const QRectF track(0.5, 0.5, width() - 1, height() - 1);
    QPainterPath capsule;
    capsule.addRoundedRect(track, track.height() / 2, track.height() / 2);
    const bool on = isOn();
    QColor off = Theme::text().resolve();
    off.setAlphaF(0.18f);
    painter.fillPath(capsule, on ? (onFill_ ? onFill_() : Theme::accent()) : off);
    const double knob = track.height() - 3;
    const double x = on ? track.right() - 1.5 - knob : track.left() + 1.5;
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

} // namespace tarnwick
