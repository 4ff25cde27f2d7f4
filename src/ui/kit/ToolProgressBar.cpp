/*
 * Keeps a fraction between 0 and 1 and paints it as a rounded bar over a full-width track. Setting
 * a new fraction schedules a repaint, which asks for both colours again.
 */
#include "ui/kit/ToolProgressBar.h"

#include "core/theme/ThemeRoles.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarnwick {

ToolProgressBar::ToolProgressBar(std::function<QColor()> tint, QWidget* parent)
    : QWidget(parent), tint_(std::move(tint))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ToolProgressBar::setFraction(double fraction)
{
    // Clamped before the comparison, so going from 1.2 to 1.5 stays at 1 and repaints nothing.
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction == fraction_)
        return;
    fraction_ = fraction;
    update();
}

void ToolProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    const double radius = track.height() / 2;
    QPainterPath whole;
    whole.addRoundedRect(track, radius, radius);
    QColor faint = Theme::text().resolve();
    faint.setAlphaF(0.08);
    painter.fillPath(whole, faint);
    QPainterPath done;
    // A track 200 wide at 0.25 is filled for 50; at 0 the rectangle is empty and only the track
    // shows.
    done.addRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction_, track.height()), radius, radius);
    painter.fillPath(done, tint_());
}

} // namespace tarnwick
