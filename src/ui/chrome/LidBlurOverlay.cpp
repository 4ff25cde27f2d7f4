/*
 * Lays a blurred picture of the window over it, by an amount that follows the lid's angle. A
 * coroutine sleeps on the clock and calls tick, which turns the angle into a goal, moves the shown
 * amount towards it and picks the next wait. The new amount then goes to apply, which grabs the
 * host, blurs and masks the picture and stores it for paintEvent. Without a usable angle the goal
 * is 0, so switching off fades out the same way as opening the lid.
 */
#include "ui/chrome/LidBlurOverlay.h"

#include "platform/system/LidSensor.h"
#include "ui/kit/SeparableBlur.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr double kDefaultCorner = 26;
// The blurred picture is made at half the window's size.
constexpr double kScale = 0.5;

double smoothstep(double h) { return h * h * (3 - 2 * h); }

} // namespace

LidBlurOverlay* LidBlurOverlay::install(QWidget& host, Setup setup)
{
    if (!setup.sensor || !setup.sensor->readAngle())
        return nullptr;
    // The host owns the overlay as its parent. The sensor is kept as a plain pointer and must
    // outlive the overlay.
    return new LidBlurOverlay(host, std::move(setup));
}

LidBlurOverlay::LidBlurOverlay(QWidget& host, Setup setup) : QWidget(&host), setup_(std::move(setup))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(host.rect());
    // Hidden explicitly, so showing the host does not show the overlay along with it.
    hide();
    raise();
    poll(this, setup_.clock);
}

// Both parameters are held by value in the coroutine: the clock stays alive through a wait, and
// the guarded pointer turns null if the overlay is destroyed during it.
QCoro::Task<> LidBlurOverlay::poll(QPointer<LidBlurOverlay> overlay, std::shared_ptr<Clock> clock)
{
    while (overlay) {
        QCoro::Task<> waiting = clock->sleep(overlay->interval_);
        co_await waiting;
        // The overlay may have gone during the sleep, so it is checked again before use.
        if (!overlay)
            co_return;
        overlay->tick();
    }
}

double LidBlurOverlay::target(std::optional<double> angle)
{
    if (!angle)
        return 0;
    // At 36.25 degrees the share is 8.75 / 35 = 0.25, which the smooth step turns into about 0.16.
    return smoothstep(std::clamp((45 - *angle) / 35, 0.0, 1.0));
}

// The radius is full from half the amount on: 0.25 gives 15 points, 0.5 and above give 30. Beyond
// that only the mask grows.
double LidBlurOverlay::radiusFor(double amount) { return std::min(2 * amount, 1.0) * kFullRadius; }

double LidBlurOverlay::maskAt(double amount, double fraction)
{
    const double s = std::clamp(amount, 0.0, 1.0);
    const double none = 1.7 * s;
    const double full = std::max(1.7 * s - 0.7, 0.0);
    if (fraction <= full)
        return s > 0 ? 1 : 0;
    if (fraction >= none)
        return 0;
    // Here full < fraction < none, so the divisor is above 0. For an amount of 0.5 the edges are
    // 0.15 and 0.85, and halfway down the result is 0.5.
    return smoothstep((none - fraction) / (none - full));
}

std::optional<double> LidBlurOverlay::angle()
{
    QWidget* window = this->window();
    QWindow* handle = window ? window->windowHandle() : nullptr;
    const bool visible = window->isVisible() && handle && handle->isExposed();
    const bool builtIn = handle && setup_.builtIn && setup_.builtIn(handle->screen());
    const bool enabled = setup_.enabled && setup_.enabled();
    if (!enabled || !visible || !builtIn || !setup_.sensor)
        return std::nullopt;
    // A simulated angle replaces the sensor's reading, but only once the conditions above hold.
    if (setup_.sensor->simulatedAngle)
        return setup_.sensor->simulatedAngle;
    return setup_.sensor->readAngle();
}

void LidBlurOverlay::tick()
{
    const std::optional<double> angle = this->angle();
    const double goal = target(angle);
    // The lid near the angle where the blur starts is watched closely.
    interval_ = shown_ != 0 || goal != 0 || (angle && *angle <= 65) ? kWatchInterval : kIdleInterval;
    // From 0 towards 1 this gives 0.5, 0.75, 0.875 and so on. The seventh tick reaches 0.992 and
    // snaps to 1, so the easing ends and a goal of 0 really hides the overlay.
    double next = shown_ + (goal - shown_) * 0.5;
    if (std::abs(next - goal) <= 0.01)
        next = goal;
    shown_ = next;
    apply(next);
}

double LidBlurOverlay::windowCornerRadius() const
{
    const QWidget* window = this->window();
    if (!window || window->isFullScreen())
        return 0;
    return setup_.cornerRadius ? setup_.cornerRadius() : kDefaultCorner;
}

void LidBlurOverlay::apply(double amount)
{
    setVisible(amount > 0);
    if (amount <= 0) {
        picture_ = {};
        return;
    }
    QWidget* host = parentWidget();
    // The size is matched to the host here, on each tick that shows a blur.
    if (geometry() != host->rect())
        setGeometry(host->rect());
    // What the window draws beneath the overlay, at half size.
    QImage beneath((QSizeF(size()) * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (beneath.isNull())
        return;
    beneath.fill(Qt::transparent);
    {
        QPainter painter(&beneath);
        painter.scale(kScale, kScale);
        // The host's children include this overlay. The flag makes its paintEvent draw nothing, or
        // the last blurred picture would be blurred into the new one.
        grabbing_ = true;
        host->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        grabbing_ = false;
    }
    ++blurs_;
    // The picture is at half size, so the sigma is halved too.
    QImage blurred = SeparableBlur::blurred(beneath, SeparableBlur::sigmaOfRadius(radiusFor(amount)) * kScale);
    // The mask: every row keeps its share of the blur.
    const int rows = blurred.height();
    for (int y = 0; y < rows; ++y) {
        // Measured at the middle of the row: the first of 100 rows lies at 0.005.
        const double keep = maskAt(amount, (y + 0.5) / rows);
        auto* pixel = reinterpret_cast<QRgb*>(blurred.scanLine(y));
        for (int x = 0; x < blurred.width(); ++x) {
            const QRgb p = pixel[x];
            // Alpha is scaled together with the colours, as premultiplied pixels need.
            pixel[x] = qRgba(int(qRed(p) * keep), int(qGreen(p) * keep), int(qBlue(p) * keep), int(qAlpha(p) * keep));
        }
    }
    picture_ = blurred;
    update();
}

void LidBlurOverlay::paintEvent(QPaintEvent*)
{
    if (grabbing_ || picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double corner = windowCornerRadius();
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), corner, corner);
    painter.setClipPath(outline);
    painter.drawImage(QRectF(rect()), picture_);
}

} // namespace tarnwick
