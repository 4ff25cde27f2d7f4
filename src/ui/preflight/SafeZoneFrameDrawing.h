#pragma once

#include "checks/safezone/SafeZoneSnapshot.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSizeF>

// The picture of a safe-zone snapshot with what was judged on it: the
// frame, the area outside the title-safe zone tinted, the action and safe
// zones dashed, each measured box framed (in the danger colour when it
// enters the zone, else green; the logo's thicker and named "LOGO"), all
// within the picture's rounded edge. Main thread (it paints).
namespace tarnwick::SafeZoneFrameDrawing {

inline constexpr double kDesignRadius = 10;
inline constexpr double kTintOpacity = 0.22;
inline constexpr double kActionOpacity = 0.6;
inline constexpr double kBoxGrowth = 2;

struct Inks {
    QColor danger;  // boxes that enter the zone, the tint outside it
    QColor green;   // boxes inside it
    QColor orange;  // the zones' edges

    bool operator==(const Inks&) const = default;
};

// The theme's danger colour, matchGreen and signalOrange as they are.
Inks currentInks();

// The drawing of `size` points at `ratio` pixels a point, premultiplied:
// `frame` stretched over all of it and the snapshot's zones and boxes over
// that (rectangles in fractions of the frame, origin top left), within a
// rounded rectangle of `radius`, what falls outside it transparent. Only
// the corners hold any transparency.
QImage draw(const QSizeF& size, qreal ratio, const QImage& frame, const SafeZoneSnapshot& shot, double radius,
            const Inks& inks);

// A drawing made by `draw` with `radius`, painted with its top-left corner
// at `at` as QPainter::drawImage would paint it, its opaque middle copied
// rather than blended.
void show(QPainter& painter, const QPointF& at, const QImage& drawing, double radius);

} // namespace tarnwick::SafeZoneFrameDrawing
