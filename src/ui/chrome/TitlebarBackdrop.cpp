/*
 * Splits the work in two: redraw takes the glass and light strips and decides whether the light
 * fades, and paintEvent only lays the stored strips over the base colour. Theme, palette, focus
 * light and resize events all end in redraw, some of them only under a glass theme. The
 * constructor watches no window; attach or a change of parent does that through rewire.
 */
#include "ui/chrome/TitlebarBackdrop.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/chrome/GlassBackdrop.h"
#include "ui/chrome/GlassFocusLight.h"
#include "ui/chrome/LitPaneFrame.h"
#include "ui/kit/Motion.h"
#include "ui/notifications/AppNotifier.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tarnwick {

TitlebarBackdrop::TitlebarBackdrop(QWidget* parent) : QWidget(parent), fade_(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt no longer clears the area before a paint, so paintEvent has to fill the whole rect first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->setDuration(kFadeMs);
    fade_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(fade_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        leavingLight_ = {};
        update();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &TitlebarBackdrop::redraw);
    connect(&AppNotifier::shared(), &AppNotifier::glassFocusLightChanged, this, &TitlebarBackdrop::redrawOnGlass);
}

void TitlebarBackdrop::attach(QWidget* window)
{
    if (hostWindow_ == window)
        return;
    hostWindow_ = window;
    rewire();
}

// The pointer clears itself when the attached window is destroyed, and the backdrop's own window
// takes over.
QWidget* TitlebarBackdrop::host() const { return hostWindow_ ? hostWindow_.data() : window(); }

void TitlebarBackdrop::rewire()
{
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = nullptr;
    QWidget* window = host();
    // A backdrop without a parent is its own window and has nothing to follow yet; a later change
    // of parent comes back here.
    if (!window || window == this)
        return;
    watched_ = window;
    window->installEventFilter(this);
    redraw();
}

bool TitlebarBackdrop::animates(const std::optional<QRectF>& before, const std::optional<QRectF>& after)
{
    if (before && after)
        return std::abs(after->left() - before->left()) > kJump;
    return before.has_value() != after.has_value();
}

bool TitlebarBackdrop::lightFading() const { return fade_->state() == QAbstractAnimation::Running; }

void TitlebarBackdrop::redrawOnGlass()
{
    if (Theme::resolved().glass)
        redraw();
}

void TitlebarBackdrop::redraw()
{
    ++draws_;
    const bool glass = Theme::resolved().glass;
    QWidget* window = host();
    const bool sized = window && window != this && !window->size().isEmpty();
    const bool dark = Theme::isDark();
    const double width = sized ? window->width() : 0;
    const double height = sized ? window->height() : 0;
    strip_ = glass && sized ? GlassBackdrop::titlebarStrip(dark, width, height, this->height()) : QImage();

    const std::optional<QRectF> lit = LitPaneFrame::current();
    // Has to compare before litPane_ takes the new value, or no change would ever show.
    const bool animated = animates(litPane_, lit) && !Motion::reduced();
    litPane_ = lit;
    QImage light = glass && sized ? GlassFocusLight::titlebarStrip(dark, width, height, this->height()) : QImage();
    if (animated) {
        // The old light must be kept before light_ is replaced below. A fade that interrupts
        // another starts from the light last aimed at, not from the mix on screen.
        leavingLight_ = light_;
        fade_->stop();
        fade_->start();
    } else if (!lightFading()) {
        leavingLight_ = {};
    }
    light_ = std::move(light);
    update();
}

void TitlebarBackdrop::paintEvent(QPaintEvent*)
{
    ++paints_;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!strip_.isNull())
        painter.drawImage(rect(), strip_);
    // At 0.25 the old light is drawn at 0.75 and the new one over it at 0.25. When a pane appears
    // or disappears, one of the two is null and the other fades alone.
    const double shown = lightFading() ? fade_->currentValue().toDouble() : 1.0;
    if (!leavingLight_.isNull() && shown < 1) {
        painter.setOpacity(1 - shown);
        painter.drawImage(rect(), leavingLight_);
    }
    if (!light_.isNull()) {
        painter.setOpacity(shown);
        painter.drawImage(rect(), light_);
    }
}

void TitlebarBackdrop::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        redraw();
}

bool TitlebarBackdrop::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Moved into another window: the resizes to follow are that window's.
    if (event->type() == QEvent::ParentChange && !hostWindow_)
        rewire();
    // The strips are as many rows as the row's share of the window.
    else if (event->type() == QEvent::Resize)
        redrawOnGlass();
    return handled;
}

bool TitlebarBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watched_ && event->type() == QEvent::Resize)
        redrawOnGlass();
    return false;
}

} // namespace tarnwick
