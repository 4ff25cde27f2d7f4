/*
 * Draws the shots as shares of a bar and keeps no geometry of its own. Each paint asks segments
 * for the rectangles at the current width, so a resize or a model change needs nothing but a
 * repaint, which follow asks for along with the new accessible name.
 */
#include "ui/split/ShotStrip.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SignalColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

constexpr double kRadius = 5;
constexpr double kTrackOpacity = 0.08;
constexpr double kFillOpacity = 0.28;
constexpr double kMarkerWidth = 2;

} // namespace

ShotStrip::ShotStrip(const SplitVideoModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&model_, &SplitVideoModel::changed, this, &ShotStrip::follow);
    follow();
}

QList<ShotStrip::Segment> ShotStrip::segments(const SplitVideoModel& model, double width)
{
    // The floor of 0.001 keeps the divisions below from dividing by zero for a video of no length.
    const double length = model.analysis() ? std::max(model.analysis()->duration, 0.001) : 1.0;
    QList<Segment> made;
    for (const SplitVideoModel::ShotEntry& entry : model.shots()) {
        const double x = width * entry.shot.start / length;
        // At a width of 400, a shot from 25 to 50 s of a 100 s video gets x 100 and w 100: its
        // fill runs from 100 to 199, its marker from 99 to 101, over the gap the shot before
        // leaves.
        const double w = (entry.shot.end - entry.shot.start) * width / length;
        Segment segment{QRectF(x, 0, std::max(w - 1, 0.0), kHeight), model.leftOut().contains(entry.id), std::nullopt};
        if (entry.id != 0)
            segment.marker = QRectF(x - 1, 0, kMarkerWidth, kHeight);
        made.append(segment);
    }
    return made;
}

void ShotStrip::follow()
{
    setAccessibleName(localized(u"%1 shots on the timeline"_s).arg(model_.shots().size()));
    update();
}

void ShotStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    const double radius = Theme::radius(kRadius);
    track.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(track, DeckColors::at(Theme::text().resolve(), kTrackOpacity));
    // The clip cuts fills and markers to the track's rounded ends.
    painter.setClipPath(track);
    for (const Segment& segment : segments(model_, width())) {
        if (!segment.clear)
            painter.fillRect(segment.fill, DeckColors::at(signalOrange(), kFillOpacity));
        if (segment.marker)
            painter.fillRect(*segment.marker, signalOrange());
    }
}

} // namespace tarnwick
