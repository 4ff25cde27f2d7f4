/*
 * Paints a round dot whose opacity an endless animation moves down and up. The animation writes
 * the `opacity` property, and setOpacity() asks for the repaint.
 */
#include "ui/recorder/RecordingDot.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/Motion.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace tarnwick {
namespace {

constexpr double kDim = 0.35;
constexpr int kHalfPulseMs = 700;

} // namespace

RecordingDot::RecordingDot(QWidget* parent) : QWidget(parent)
{
    setFixedSize(12, 12);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without the animation opacity_ stays at 1.0 and pulse_ null, which pulses() reads as not
    // running.
    if (Motion::reduced())
        return;
    auto* group = new QSequentialAnimationGroup(this);
    // Down, then up: the cycle ends at the 1.0 it began with, so the loop repeats every 1400 ms
    // without a jump.
    for (const auto& [from, to] : {std::pair{1.0, kDim}, std::pair{kDim, 1.0}}) {
        // The property is found by name at run time, so the string must match the Q_PROPERTY.
        auto* step = new QPropertyAnimation(this, "opacity", group);
        step->setStartValue(from);
        step->setEndValue(to);
        step->setDuration(kHalfPulseMs);
        step->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(step);
    }
    group->setLoopCount(-1);
    group->start();
    pulse_ = group;
}

bool RecordingDot::pulses() const { return pulse_ && pulse_->state() == QAbstractAnimation::Running; }

void RecordingDot::setOpacity(double opacity)
{
    opacity_ = opacity;
    update();
}

void RecordingDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::danger());
    painter.drawEllipse(QRectF(rect()));
}

} // namespace tarnwick
