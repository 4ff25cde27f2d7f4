/*
 * Draws one equal slot per frame and turns pointer positions into seeks. Painting and scrubbing
 * share frameWidth, so a click reaches the frame drawn under it. No playhead or range is stored
 * here: scrub seeks the player, and the player's signals schedule the repaint.
 */
#include "ui/player/Timeline.h"

#include "core/theme/ThemeRoles.h"
#include "media/player/SequencePlayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarnwick {

Timeline::Timeline(SequencePlayer& player, QWidget* parent) : QWidget(parent), player_(player)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (auto changed : {&SequencePlayer::cacheChanged, &SequencePlayer::indexChanged, &SequencePlayer::inPointChanged,
                         &SequencePlayer::outPointChanged, &SequencePlayer::sequenceChanged})
        connect(&player_, changed, this, qOverload<>(&QWidget::update));
}

double Timeline::frameWidth() const
{
    // Counting at least one frame avoids a division by zero.
    return double(width()) / std::max<qsizetype>(player_.sequence().frames.size(), 1);
}

QSize Timeline::sizeHint() const
{
    return {200, kHeight};
}

void Timeline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double slot = frameWidth();
    const double height = this->height();
    QPainterPath track;
    track.addRoundedRect(QRectF(0, 0, width(), height), 3, 3);
    painter.fillPath(track, Theme::elevated().resolve());

    QColor mark = Theme::accent();
    mark.setAlphaF(0.6F);
    const int slots = int(std::max<qsizetype>(player_.sequence().frames.size(), 1));
    // Marks are at least one point wide, so they stay visible when a long sequence makes its slots
    // narrower.
    for (int i = 0; i < slots; ++i)
        if (player_.cache().contains(i))
            painter.fillRect(QRectF(i * slot, height - 4, std::max(slot, 1.0), 4), mark);

    // Sorted, so an in point after the out point still gives a range. Both ends count: points 2
    // and 5 with slots of 10 outline x 20 to 60.
    const int lo = std::min(player_.inPoint(), player_.outPoint());
    const int hi = std::max(player_.inPoint(), player_.outPoint());
    QColor outline = Theme::textDim().resolve();
    outline.setAlphaF(0.6F);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    // Stroked inside its border.
    const QRectF range(lo * slot, 0, std::max((hi - lo + 1) * slot, 2.0), height);
    painter.drawRoundedRect(range.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

    // Index 3 with slots of 10 gives 5 + 30 - 1, a line from 34 to 36 around the slot's middle at
    // 35.
    painter.fillRect(QRectF(slot * 0.5 + player_.index() * slot - 1, 0, 2, height), Theme::accent());
}

void Timeline::mousePressEvent(QMouseEvent* event)
{
    scrub(event->position().x());
}

void Timeline::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        scrub(event->position().x());
}

void Timeline::scrub(double x)
{
    // The floor keeps a strip of zero width from dividing by zero. With slots of 10, x 37 gives
    // 3.7, so frame 3.
    const double position = x / std::max(frameWidth(), 0.001);
    // Truncated towards zero; the player clamps what lies past either end.
    player_.seek(int(std::clamp(position, -1e9, 1e9)));
}

} // namespace tarnwick
