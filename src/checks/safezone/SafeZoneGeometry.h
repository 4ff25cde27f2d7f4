#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "platform/RawValues.h"

#include <QList>
#include <QRectF>

#include <array>
#include <optional>

// Where a profile's safe zone lies in the picture and how far a box leaves
// it. Every rectangle is in fractions of the frame, origin top-left, y
// growing downward, so (0, 0, 1, 1) is the whole picture; margins are
// fractions of the frame height (top, bottom) and width (left, right).
// Pure functions; any thread.
namespace tarnwick::SafeZoneCheck {

// The judgement of a box, a frame or a verdict, in rising gravity: a small
// part outside the zone touches it, a box clearly outside is out.
enum class Level { ok, touch, out };

// A side of a zone; every list of edges keeps this order.
enum class Edge { top, bottom, left, right };
inline constexpr std::array<Edge, 4> allEdges{Edge::top, Edge::bottom, Edge::left, Edge::right};

// The title-safe rectangle; a width or height the margins leave no room
// for is 0.
QRectF safeRect(const PreflightProfile::SafeZone& zone);
// The action-safe rectangle, when the zone has an action margin.
std::optional<QRectF> actionRect(const PreflightProfile::SafeZone& zone);

// The share of the box's area outside the title-safe rectangle, 0…1; 0 for
// a box without area.
double outsideShare(const QRectF& box, const PreflightProfile::SafeZone& zone);

// Without an action margin a box touches at 5 % of its area outside title
// safe and is out at 25 %; with one it is out once 5 % leaves action safe
// and touches at 5 % outside title safe. A box without area is ok.
Level level(const QRectF& box, const PreflightProfile::SafeZone& zone);

// The edges of `zone` that the box crosses by more than `tolerance`, in
// edge order.
QList<Edge> edges(const QRectF& box, const QRectF& zone, double tolerance);

} // namespace tarnwick::SafeZoneCheck

namespace tarnwick {

template <>
struct RawValueTable<SafeZoneCheck::Edge> {
    static constexpr std::array<RawValue<SafeZoneCheck::Edge>, 4> entries{{
        {SafeZoneCheck::Edge::top, "top"},
        {SafeZoneCheck::Edge::bottom, "bottom"},
        {SafeZoneCheck::Edge::left, "left"},
        {SafeZoneCheck::Edge::right, "right"},
    }};
};

} // namespace tarnwick
