#include "ui/kit/SmallCheck.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kBox = 14;
constexpr double kSpacing = 6;

} // namespace

SmallCheck::SmallCheck(const QString& label, Binding isOn, QWidget* parent)
    : QAbstractButton(parent), isOn_(std::move(isOn))
{
    setText(label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        isOn_.set(!isOn_.get());
        update();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

QFont SmallCheck::labelFont() const { return Typography::contentFont(12); }

QSize SmallCheck::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    return {int(std::ceil(kBox + kSpacing + metrics.horizontalAdvance(text()))),
            int(std::ceil(std::max(kBox, metrics.height())))};
}

void SmallCheck::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const QRectF box(0.5, (height() - kBox) / 2 + 0.5, kBox - 1, kBox - 1);
    const bool on = isOn();
    painter.setPen(on ? Qt::NoPen : QPen(Theme::controlOutline().resolve(), 1));
    painter.setBrush(on ? Theme::accent() : Theme::elevated().resolve());
    painter.drawRoundedRect(box, 3.5, 3.5);
    if (on) {
        QPainterPath tick;
        tick.moveTo(box.left() + 3.5, box.center().y());
        tick.lineTo(box.left() + 5.8, box.bottom() - 3.5);
        tick.lineTo(box.right() - 3, box.top() + 3.5);
        painter.setPen(QPen(QColor::fromRgb(Theme::onAccentRGB()), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    painter.setFont(labelFont());
    painter.setPen(Theme::text().resolve());
    painter.drawText(QRectF(kBox + kSpacing, 0, width() - kBox - kSpacing, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

} // namespace tarnwick
