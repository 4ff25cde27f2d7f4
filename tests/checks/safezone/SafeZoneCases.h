#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/safezone/SafeZoneVerdict.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

// The zones and boxes the safe-zone tests judge: title safe 90 % with and
// without action safe 93 %, boxes inside it, touching its bottom and out
// past it, and the logo they look for.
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

// A logo: a ring, a bar and a block on `ground` (transparent unless
// given), 240 × 120.
inline QImage logoPicture(QColor ground = Qt::transparent)
{
    QImage image(240, 120, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 40, 40), 14));
    painter.drawEllipse(QRectF(12, 14, 92, 92));
    painter.fillRect(QRectF(120, 20, 18, 80), QColor(30, 90, 220));
    painter.fillRect(QRectF(150, 40, 80, 40), QColor(250, 200, 40));
    return image;
}

} // namespace tarnwick::test
