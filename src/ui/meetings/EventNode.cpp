/*
 * Draws a meeting's round marker from a stored meeting and past flag. paintEvent takes its shape,
 * colours and opacity from the small getters, so these report what is on screen, and setMeeting or
 * a theme change just asks for a repaint.
 */
#include "ui/meetings/EventNode.h"

#include "capture/calendar/DayCalendar.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/meetings/EventColors.h"

#include <QLinearGradient>
#include <QPainter>

namespace tarnwick {

EventNode::EventNode(const Meeting& meeting, bool past, QWidget* parent)
    : QWidget(parent), meeting_(meeting), past_(past)
{
    setFixedSize(kSide, kSide);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void EventNode::setMeeting(const Meeting& meeting, bool past)
{
    // Rows may be refreshed with the same data; equal input then costs no repaint.
    if (meeting == meeting_ && past == past_)
        return;
    meeting_ = meeting;
    past_ = past;
    update();
}

QColor EventNode::discColor() const
{
    QColor color = EventColors::eventColor(meeting_);
    // Replaces the event colour's alpha. The painter's opacity multiplies it later, so a past,
    // declined ring ends at 0.7 × 0.75 = 0.525.
    if (isRing())
        color.setAlphaF(float(kRingOpacity));
    return color;
}

QColor EventNode::symbolColor() const
{
    return isRing() ? Theme::sidebarTextDim(0.9).resolve() : EventColors::iconColor(meeting_);
}

void EventNode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QRectF disc(0, 0, kSide, kSide);
    if (isRing()) {
        // Stroked inside the bounds.
        painter.setPen(QPen(discColor(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(discColor());
        painter.drawEllipse(disc);
        // Runs from the top edge to the bottom edge, from a white alpha of int(45.9) = 45 down to
        // 0, and is laid over the disc already filled.
        QLinearGradient sheen(disc.topLeft(), disc.bottomLeft());
        sheen.setColorAt(0, QColor(255, 255, 255, int(0.18 * 255)));
        sheen.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setBrush(sheen);
        painter.drawEllipse(disc);
    }
    // The symbol's box is 11 points, which puts its corner at (22 - 11) / 2 = 5.5 and centres it
    // in the disc.
    const double side = kSymbolSize + 1;
    GlyphImage::paint(painter, QRectF((kSide - side) / 2, (kSide - side) / 2, side, side),
                      DayCalendar::symbol(meeting_), symbolColor(), false);
}

} // namespace tarnwick
