/*
 * Packs one measured frame into the data the report draws, judging each box anew with level() so
 * the marks follow the zone passed in.
 */
#include "checks/safezone/SafeZonePicture.h"

#include "checks/safezone/SafeZoneTexts.h"

#include <utility>

namespace tarnwick::SafeZoneCheck {

QList<SafeZoneSnapshot::Box> boxes(const Frame& frame, const PreflightProfile::SafeZone& zone)
{
    QList<SafeZoneSnapshot::Box> drawn;
    for (const QRectF& title : frame.titles)
        drawn.append({title, level(title, zone) != Level::ok, false});
    if (frame.logo)
        drawn.append({*frame.logo, level(*frame.logo, zone) != Level::ok, true});
    return drawn;
}

SafeZoneSnapshot snapshot(const Frame& frame, const PreflightProfile::SafeZone& zone, bool video, QByteArray jpeg,
                          qint64 width, qint64 height)
{
    SafeZoneSnapshot made;
    made.jpeg = std::move(jpeg);
    made.width = width;
    made.height = height;
    if (video)
        made.time = frame.time;
    made.safe = safeRect(zone);
    made.action = actionRect(zone);
    made.boxes = boxes(frame, zone);
    // Reads the time set above, so it has to come after it; for a still that time is left
    // untouched.
    made.caption = snapshotCaption(made.time, zone);
    return made;
}

} // namespace tarnwick::SafeZoneCheck
