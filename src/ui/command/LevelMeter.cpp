/*
 * Shows a level as a row of bars that fade between two colours. A new level is compared with each
 * bar's threshold, and the bar's eased value is sent to 0 or 1. Those values ask for repaints as
 * they move, and painting mixes the colours by them, so the picture trails the stored level for
 * the length of the fade.
 */
#include "ui/command/LevelMeter.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/EasedValue.h"

#include <QPainter>
#include <QPainterPath>

#include <chrono>

namespace tarnwick {
namespace {

constexpr double kBarWidth = 3;
constexpr double kGap = 2;
constexpr double kRadius = 1;
constexpr std::chrono::milliseconds kFade{80};

double barHeight(int bar) { return 5 + 2.5 * bar; }

} // namespace

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Taken by reference to a pointer so that the loop fills the array itself. The meter is the
    // parent and deletes the values. They start at 0, which suits the initial level: even the
    // first threshold is above it.
    for (EasedValue*& bar : lit_) {
        bar = new EasedValue(0, this);
        connect(bar, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    }
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

// The thresholds are 0.04, 0.24, 0.44, 0.64 and 0.84, so a level of 0.5 lights the first three
// bars.
bool LevelMeter::isLit(int bar, double level) { return level > bar / 5.0 + 0.04; }

int LevelMeter::litBars(double level)
{
    int lit = 0;
    for (int bar = 0; bar < kBars; ++bar)
        lit += isLit(bar, level);
    return lit;
}

QRectF LevelMeter::barRect(int bar, QSizeF size)
{
    // The row is 5 × 3 + 4 × 2 = 23 points wide. In a meter of 23 by 15, bar 2 starts at x = 10
    // and is 10 points high from y = 2.5.
    const double total = kBars * kBarWidth + (kBars - 1) * kGap;
    const double left = (size.width() - total) / 2 + bar * (kBarWidth + kGap);
    const double height = barHeight(bar);
    return {left, (size.height() - height) / 2, kBarWidth, height};
}

void LevelMeter::setLevel(double level)
{
    if (level == level_)
        return;
    level_ = level;
    for (int bar = 0; bar < kBars; ++bar)
        lit_[size_t(bar)]->moveTo(isLit(bar, level) ? 1 : 0, kFade, QEasingCurve(QEasingCurve::Linear), true);
}

QSize LevelMeter::sizeHint() const
{
    return {int(kBars * kBarWidth + (kBars - 1) * kGap), int(barHeight(kBars - 1))};
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor on = Theme::danger();
    const QColor off = withOpacity(Theme::textDim().resolve(), 0.3);
    for (int bar = 0; bar < kBars; ++bar) {
        QPainterPath shape;
        shape.addRoundedRect(barRect(bar, size()), kRadius, kRadius);
        painter.fillPath(shape, mixed(off, on, lit_[size_t(bar)]->value()));
    }
}

} // namespace tarnwick
