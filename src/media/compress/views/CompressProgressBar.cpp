/*
 * Paints a rounded track and, over it, a bar as wide as the current fraction; a new fraction only
 * schedules a repaint, and the painting reads it back.
 */
#include "media/compress/views/CompressProgressBar.h"

#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SignalColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarnwick {

CompressProgressBar::CompressProgressBar(std::function<QColor()> fill, QWidget* parent)
    : QWidget(parent), fill_(std::move(fill))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CompressProgressBar::setFraction(double fraction)
{
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // Compared after clamping, so repeated values beyond either end cause no repaint.
    if (clamped == fraction_)
        return;
    fraction_ = clamped;
    update();
}

void CompressProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    // Half the height makes the ends semicircles.
    const double radius = track.height() / 2;
    QPainterPath whole;
    whole.addRoundedRect(track, radius, radius);
    painter.fillPath(whole, DeckColors::at(Theme::text().resolve(), 0.08));
    QPainterPath done;
    done.addRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction_, track.height()), radius, radius);
    // The colour is asked for at each paint, so a change of it shows with the next repaint.
    painter.fillPath(done, fill_ ? fill_() : signalOrange());
}

} // namespace tarnwick
