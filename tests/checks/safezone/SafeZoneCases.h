#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/safezone/SafeZoneVerdict.h"

#include <QRectF>

// The zones and boxes the safe-zone tests judge: title safe 90 % with and
// without action safe 93 %, and boxes inside it, touching its bottom and
// out past it.
namespace tarnwick::test {

inline PreflightProfile::SafeZone platformZone()
{
    PreflightProfile::SafeZone zone;
    zone.name = QStringLiteral("Title safe 90%");
    zone.top = zone.bottom = zone.left = zone.right = 0.05;
    return zone;
}

inline PreflightProfile::SafeZone broadcastZone()
{
    PreflightProfile::SafeZone zone = platformZone();
    zone.action = 0.035;
    return zone;
}

inline const QRectF kInside(0.3, 0.4, 0.3, 0.1);
// 30 % below the bottom of title safe: out with or without action safe.
inline const QRectF kOut(0.3, 0.95 - 0.07, 0.3, 0.1);
// 10 % below it, inside action safe: touching.
inline const QRectF kTouching(0.3, 0.95 - 0.09, 0.3, 0.1);

inline SafeZoneCheck::Frame frameAt(double time, QList<QRectF> titles, std::optional<QRectF> logo = std::nullopt)
{
    return SafeZoneCheck::Frame{time, std::move(titles), logo, {}};
}

} // namespace tarnwick::test
