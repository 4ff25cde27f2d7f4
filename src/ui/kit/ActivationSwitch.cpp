/*
 * Draws and animates a capsule switch whose resting look depends only on the level and the
 * appearance. `lookFor` gives that look, `blended` mixes two of them, `shownLook` picks between
 * the two for the present moment, and `paintEvent` hands the result to `paintSwitch`, which is
 * static and keeps no state. A change of level stores the look on screen in `from_` and runs
 * `motion_` from 0 to 1; its steps ask for repaints, and its end clears `from_`. The word is
 * measured by the same calls in `trackRect`, `sizeHint` and `paintEvent`, so layout and drawing
 * agree.
 */
#include "ui/kit/ActivationSwitch.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/IconShadow.h"
#include "ui/kit/Motion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

QColor black(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }
QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// Half the shorter side as radius makes both ends full half circles: a 35 × 20 track gets radius
// 10, a square frame becomes a circle.
QPainterPath capsule(const QRectF& rect)
{
    const double radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

QColor ActivationSwitch::activeGreen()
{
    static const QColor green = QColor::fromRgbF(0.36f, 0.84f, 0.50f, 1.0f);
    return green;
}

ActivationSwitch::Look ActivationSwitch::lookFor(Level level, bool dark)
{
    const QColor green = activeGreen();
    Look look;
    // The fills, shadows and knob ask only whether the level is on, so partial falls in with off
    // there and differs in the rim branch alone.
    const bool on = level == Level::on;
    look.knobAt = on ? 1 : 0;
    look.trackFill = on ? withOpacity(green, dark ? 0.30 : 0.38) : black(dark ? 0.55 : 0.10);
    look.innerShadow = black(dark ? 0.55 : 0.18);
    if (level == Level::partial) {
        look.rim = withOpacity(green, 0.9);
        look.rimWidth = 1.5;
    } else {
        look.rim = black(dark ? 0.65 : 0.16);
        look.rimWidth = 1;
    }
    look.knobFill = on ? green : (dark ? QColor::fromRgbF(0.23f, 0.23f, 0.23f, 1.0f) : white(1));
    // On a light theme the resting knob's rim has opacity 0: it paints nothing, yet gives
    // `blended` a colour to fade from.
    look.knobRim = on ? black(0.18) : white(dark ? 0.06 : 0);
    look.knobShadow = black(dark ? 0.60 : 0.22);
    return look;
}

ActivationSwitch::Look ActivationSwitch::blended(const Look& from, const Look& to, double amount)
{
    // `t` serves the colours and the rim width, while the knob takes the raw amount. At an amount
    // of 1.01 from off to on, the knob stands at 1.01 and the colours are exactly those of the
    // target.
    const double t = std::clamp(amount, 0.0, 1.0);
    Look look;
    // The knob may overshoot with the spring; the colours stay in range.
    look.knobAt = from.knobAt + (to.knobAt - from.knobAt) * amount;
    look.trackFill = mixed(from.trackFill, to.trackFill, t);
    look.innerShadow = mixed(from.innerShadow, to.innerShadow, t);
    look.rim = mixed(from.rim, to.rim, t);
    look.rimWidth = from.rimWidth + (to.rimWidth - from.rimWidth) * t;
    look.knobFill = mixed(from.knobFill, to.knobFill, t);
    look.knobRim = mixed(from.knobRim, to.knobRim, t);
    look.knobShadow = mixed(from.knobShadow, to.knobShadow, t);
    return look;
}

ActivationSwitch::ActivationSwitch(Level level, bool label, double size, std::optional<QString> help,
                                   std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , level_(level)
    , label_(label)
    , size_(size)
    , help_(std::move(help))
    , action_(std::move(action))
    , motion_(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    motion_->setStartValue(0.0);
    motion_->setEndValue(1.0);
    motion_->setDuration(kAnimationMilliseconds);
    // A spring that barely overshoots.
    QEasingCurve spring(QEasingCurve::OutBack);
    // With this overshoot the curve peaks at about 1.0125, three quarters through the run. On a
    // switch of size 20 the knob travels 15, so it passes its end by about 0.2 before settling.
    spring.setOvershoot(0.6);
    motion_->setEasingCurve(spring);
    // The new value itself is dropped here: the repaint reads it again from `motion_` through
    // `shownLook`.
    connect(motion_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Reached only when the run gets to its end. A `stop` midway does not emit `finished`, so
    // `setLevel` has to set or clear `from_` itself.
    connect(motion_, &QVariantAnimation::finished, this, [this] {
        from_.reset();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_)
            action_();
    });
    // A theme can change the tracking and with it the width of the word, so the size is announced
    // again along with the repaint.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
    describe();
}

void ActivationSwitch::setLevel(Level level)
{
    if (level == level_)
        return;
    // Taken before the stop and before the new level is stored, because `shownLook` depends on
    // both. Turned back while the knob is at 0.6, the switch starts its return from 0.6; read any
    // later, the knob would jump to an end first.
    const Look now = shownLook();
    motion_->stop();
    level_ = level;
    describe();
    // The state words differ in width, so a labelled switch may need a new size with its new
    // level.
    updateGeometry();
    if (Motion::reduced() || !isVisible()) {
        from_.reset();
    } else {
        from_ = now;
        motion_->start();
    }
    update();
}

void ActivationSwitch::setHelp(std::optional<QString> help)
{
    help_ = std::move(help);
    describe();
}

bool ActivationSwitch::isAnimating() const
{
    return motion_->state() == QAbstractAnimation::Running;
}

ActivationSwitch::Look ActivationSwitch::shownLook() const
{
    // The target is worked out on each call, so a change of appearance during a slide already
    // steers towards the new colours, while `from_` keeps the old ones.
    const Look target = lookFor(level_, Theme::isDark());
    if (!from_ || !isAnimating())
        return target;
    return blended(*from_, target, motion_->currentValue().toDouble());
}

void ActivationSwitch::describe()
{
    const bool on = level_ == Level::on;
    // Help given by the owner goes through `localized` just as the two defaults do.
    setToolTip(localized(help_.value_or(on ? QStringLiteral("Enabled — click to deactivate")
                                           : QStringLiteral("Disabled — click to activate"))));
    setAccessibleName(localized(on ? QStringLiteral("Enabled") : QStringLiteral("Disabled")));
    update();
}

void ActivationSwitch::showEvent(QShowEvent* event)
{
    // Looks the tooltip and the accessible name up again on each show, so they follow the current
    // localization even if it changed while the switch was hidden.
    describe();
    QAbstractButton::showEvent(event);
}

QString ActivationSwitch::stateWord() const
{
    switch (level_) {
    case Level::partial: return localized(QStringLiteral("Partly enabled"));
    case Level::on: return localized(QStringLiteral("Enabled"));
    case Level::off: break;
    }
    return localized(QStringLiteral("Disabled"));
}

QColor ActivationSwitch::stateWordInk() const
{
    return level_ == Level::off ? Theme::textDim().resolve() : activeGreen();
}

QFont ActivationSwitch::stateWordFont() const
{
    QFont font = Typography::contentFont(13, QFont::Medium);
    // The tracking is read from the current theme on each call. Keeping the font in a member would
    // leave the measured word out of step after a theme change.
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

double ActivationSwitch::wordWidth() const
{
    return label_ ? QFontMetricsF(stateWordFont()).horizontalAdvance(stateWord()) : 0;
}

QRectF ActivationSwitch::trackRect() const
{
    // Rounded up, so the gap never falls below `kSpacing`. A word 41.3 wide with size 20 gives 42
    // + 8 = 50 as the left edge and a track of 35 × 20, centred in the height.
    const double left = label_ ? std::ceil(wordWidth()) + kSpacing : 0;
    return QRectF(left, (height() - size_) / 2, 1.75 * size_, size_);
}

QSize ActivationSwitch::sizeHint() const
{
    const double word = label_ ? std::ceil(wordWidth()) + kSpacing : 0;
    const double wordHeight = label_ ? QFontMetricsF(stateWordFont()).height() : 0;
    // Both sides are rounded up so that a fraction is not cut off: size 18 without a label needs
    // 31.5 and asks for 32. A word taller than the switch sets the height.
    return QSize(int(std::ceil(word + 1.75 * size_)), int(std::ceil(std::max(size_, wordHeight))));
}

QSize ActivationSwitch::minimumSizeHint() const
{
    return sizeHint();
}

void ActivationSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (label_) {
        painter.setFont(stateWordFont());
        painter.setPen(stateWordInk());
        painter.drawText(QRectF(0, 0, std::ceil(wordWidth()), height()), Qt::AlignLeft | Qt::AlignVCenter,
                         stateWord());
    }

    paintSwitch(painter, trackRect(), shownLook());
}

void ActivationSwitch::paintSwitch(QPainter& painter, const QRectF& track, const Look& look)
{
    // All measures come from the track handed in, not from a widget, so this works at any place
    // and size in the caller's painter.
    const double size = track.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath trackShape = capsule(track);
    painter.fillPath(trackShape, look.trackFill);

    // The inner shadow: the track's outline, softened and moved down, seen
    // only inside the track.
    painter.save();
    // The clip sits in its own save and restore, as the rim, the knob and the knob's shadow must
    // be drawn without it.
    painter.setClipPath(trackShape);
    IconShadow::paint(
        painter, track.translated(0, 0.8),
        [](QPainter& shape, const QRectF& frame) {
            shape.setRenderHint(QPainter::Antialiasing);
            shape.setPen(QPen(Qt::black, 2));
            shape.setBrush(Qt::NoBrush);
            shape.drawPath(capsule(frame));
        },
        look.innerShadow, 1.2, 1.0);
    painter.restore();

    // A pen paints half its width on each side of the path. Moving the path in by that half, 0.75
    // for a rim of 1.5, keeps the whole stroke inside the track.
    const double rimInset = look.rimWidth / 2;
    painter.setPen(QPen(look.rim, look.rimWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(capsule(track.adjusted(rimInset, rimInset, -rimInset, -rimInset)));

    const double diameter = std::max(0.0, size - 4);
    // At a size of 4 or less no room is left for a knob. The outer save must still be undone
    // before leaving, or the caller's painter would stay changed.
    if (diameter <= 0) {
        painter.restore();
        return;
    }
    // For a 35 × 20 track the knob is 16 across and travels 15: its left edge goes from 2 to 17,
    // and its right edge ends at 33, again 2 from the border.
    const double travel = track.width() - 4 - diameter;
    const QRectF knob(track.left() + 2 + travel * look.knobAt, track.top() + 2, diameter, diameter);
    IconShadow::paint(
        painter, knob.translated(0, 0.07 * size),
        [](QPainter& shape, const QRectF& frame) {
            shape.setRenderHint(QPainter::Antialiasing);
            shape.setPen(Qt::NoPen);
            shape.setBrush(Qt::black);
            shape.drawEllipse(frame);
        },
        look.knobShadow, 0.12 * size, 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.knobFill);
    painter.drawEllipse(knob);
    painter.setPen(QPen(look.knobRim, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

} // namespace tarnwick
