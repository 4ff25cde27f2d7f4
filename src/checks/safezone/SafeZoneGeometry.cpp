#include "checks/safezone/SafeZoneGeometry.h"

#include <algorithm>

namespace tarnwick::SafeZoneCheck {
namespace {

constexpr double kTouchShare = 0.05;
constexpr double kOutShare = 0.25;

double area(const QRectF& rect)
{
    return rect.width() * rect.height();
}

// Computed by hand: Qt's intersection treats a rectangle of zero width as
// null and answers nothing for it, and a zone may be that thin.
double overlap(const QRectF& one, const QRectF& other)
{
    const double width = std::min(one.right(), other.right()) - std::max(one.left(), other.left());
    const double height = std::min(one.bottom(), other.bottom()) - std::max(one.top(), other.top());
    return width > 0 && height > 0 ? width * height : 0;
}

} // namespace

QRectF safeRect(const PreflightProfile::SafeZone& zone)
{
    return {zone.left, zone.top, std::max(0.0, 1 - zone.left - zone.right), std::max(0.0, 1 - zone.top - zone.bottom)};
}

std::optional<QRectF> actionRect(const PreflightProfile::SafeZone& zone)
{
    if (!zone.action)
        return std::nullopt;
    const double side = std::max(0.0, 1 - 2 * *zone.action);
    return QRectF(*zone.action, *zone.action, side, side);
}

double outsideShare(const QRectF& box, const PreflightProfile::SafeZone& zone)
{
    const double boxArea = area(box);
    if (!(boxArea > 0))
        return 0;
    return std::max(0.0, 1 - overlap(box, safeRect(zone)) / boxArea);
}

Level level(const QRectF& box, const PreflightProfile::SafeZone& zone)
{
    const double boxArea = area(box);
    if (!(boxArea > 0))
        return Level::ok;
    const double outside = outsideShare(box, zone);
    if (const std::optional<QRectF> action = actionRect(zone)) {
        // Not clamped: a box inside action safe has a share of 0 or a
        // rounding below it, which never counts.
        const double actionOutside = 1 - overlap(box, *action) / boxArea;
        if (actionOutside >= kTouchShare)
            return Level::out;
        return outside >= kTouchShare ? Level::touch : Level::ok;
    }
    if (outside >= kOutShare)
        return Level::out;
    return outside >= kTouchShare ? Level::touch : Level::ok;
}

QList<Edge> edges(const QRectF& box, const QRectF& zone, double tolerance)
{
    QList<Edge> crossed;
    if (box.top() < zone.top() - tolerance)
        crossed.append(Edge::top);
    if (box.bottom() > zone.bottom() + tolerance)
        crossed.append(Edge::bottom);
    if (box.left() < zone.left() - tolerance)
        crossed.append(Edge::left);
    if (box.right() > zone.right() + tolerance)
        crossed.append(Edge::right);
    return crossed;
}

} // namespace tarnwick::SafeZoneCheck
