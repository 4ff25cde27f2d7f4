/*
 * Shows progress in one of three looks chosen by the theme: a platform QProgressBar, or a thin
 * line or a row of segments painted here. The setters feed both the stored state and the platform
 * bar, whatever the look. The timer only asks for repaints while an indefinite track is visible
 * and painted here; the position comes from the clock, so a late tick does not slow the sweep.
 */
#include "ui/strips/ProgressTrack.h"

#include "core/theme/SegmentArithmetic.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr int kSegmentGap = 2;
constexpr double kMonoPeriod = 1.4;
constexpr double kSegmentPeriod = 1.6;
constexpr int kScale = 1000;

// The share of the current period that has passed, from 0 up to but not including 1: 3.5 seconds
// at a period of 1.4 leave 0.7, which gives 0.5.
double phase(double seconds, double period) { return std::fmod(seconds, period) / period; }

} // namespace

ProgressTrack::ProgressTrack(QWidget* parent) : QWidget(parent), platformBar_(new QProgressBar(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    platformBar_->setTextVisible(false);
    platformBar_->setRange(0, kScale);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
}

bool ProgressTrack::platformStyle() const
{
    const ThemeStyle style = Theme::resolved().style;
    return style == ThemeStyle::classic || style == ThemeStyle::bauhaus;
}

// One segment for each 6 of width, but at least 8: a width of 90 gives 15, while 30 would give 5
// and is raised to 8.
int ProgressTrack::segmentCount(double width) { return std::max(8, int(std::floor(width / 6))); }

int ProgressTrack::litSegments(double fraction, int count) { return litSegmentCount(count, fraction); }

std::pair<int, int> ProgressTrack::indefiniteWindow(int count, double at) { return sweepRange(count, count / 4, at); }

double ProgressTrack::now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

void ProgressTrack::setFraction(double fraction)
{
    if (fraction == fraction_)
        return;
    fraction_ = fraction;
    // A value that is not finite counts as 0 and the others are held between 0 and 1 before
    // scaling, so 0.4567 becomes 457 of 1000.
    platformBar_->setValue(int(std::lround(std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0) * kScale)));
    update();
}

void ProgressTrack::setIndefinite(bool indefinite)
{
    if (indefinite == indefinite_)
        return;
    indefinite_ = indefinite;
    // QProgressBar shows its busy state when both ends of its range are 0.
    platformBar_->setRange(0, indefinite ? 0 : kScale);
    updateTimer();
    update();
}

void ProgressTrack::restyle()
{
    platformBar_->setVisible(platformStyle());
    // The height asked for depends on the look (6, 2 or 12), so the layout must ask again.
    updateGeometry();
    updateTimer();
    update();
}

void ProgressTrack::updateTimer()
{
    const bool animates = indefinite_ && !platformStyle() && isVisible();
    // Whole-number division gives 33 ms for mono and 83 ms for segments. A running timer is
    // restarted only when this differs, so repeated calls do not put off its next tick.
    const int interval = Theme::isMono() ? 1000 / 30 : 1000 / 12;
    if (!animates)
        timer_.stop();
    else if (!timer_.isActive() || timer_.interval() != interval)
        timer_.start(interval);
}

QSize ProgressTrack::sizeHint() const
{
    if (platformStyle())
        return {90, 6};
    return {90, Theme::isMono() ? 2 : 12};
}

void ProgressTrack::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void ProgressTrack::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void ProgressTrack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    platformBar_->setGeometry(rect());
}

void ProgressTrack::paintEvent(QPaintEvent*)
{
    if (platformStyle())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = this->width();
    if (Theme::isMono()) {
        const double top = (height() - 2) / 2.0;
        QColor track = Theme::textDim().resolve();
        track.setAlphaF(0.25);
        painter.fillRect(QRectF(0, top, width, 2), track);
        const QColor text = Theme::text().resolve();
        if (indefinite_) {
            const double bar = 0.3 * width;
            // The bar enters from beyond the left edge and leaves past the right: at a width of
            // 100 it is 30 long, starts at -30, is at 35 at half time and nears 100 at the end.
            const double left = phase(now(), kMonoPeriod) * (width + bar) - bar;
            painter.fillRect(QRectF(left, top, bar, 2), text);
        } else {
            const double fill = std::clamp(std::isfinite(fraction_) ? fraction_ : 0.0, 0.0, 1.0);
            painter.fillRect(QRectF(0, top, width * fill, 2), text);
        }
        return;
    }
    const int count = segmentCount(width);
    // Gaps lie only between segments, one fewer than the segments: at a width of 90, 15 segments
    // share 90 - 28 = 62, about 4.1 each.
    const double segment = (width - kSegmentGap * (count - 1)) / count;
    const double top = (height() - 12) / 2.0;
    // The second number is the first segment after the lit ones, so two equal numbers light none.
    std::pair<int, int> lit{0, litSegments(fraction_, count)};
    if (indefinite_)
        lit = indefiniteWindow(count, phase(now(), kSegmentPeriod));
    QColor dark = Theme::textDim().resolve();
    dark.setAlphaF(0.3);
    for (int index = 0; index < count; ++index) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(index * (segment + kSegmentGap), top, segment, 12), 1, 1);
        painter.fillPath(shape, index >= lit.first && index < lit.second ? Theme::accent() : dark);
    }
}

} // namespace tarnwick
