#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/safezone/SafeZoneGeometry.h"

#include <QList>
#include <QString>

#include <optional>

// The words of the safe-zone check: edges, clock times and spans, and the
// one-line description of a zone that reports, the preflight sheet, the
// spec check and the assistant print. English as reports store it; any
// thread.
namespace tarnwick::SafeZoneCheck {

// "the edge" for none, "the bottom zone", "the top, left and right zones";
// the edges are taken as a set, named in edge order.
QString edgePhrase(const QList<Edge>& edges);

// "01:15" below an hour, "1:02:05" from it on; seconds below 0 read as 0,
// fractions are dropped.
QString timeLabel(double seconds);
// The label of both ends when they read alike, else "00:03–00:08".
QString rangeLabel(double start, double end);

// "inside title safe 90% (action safe 93%)" for a zone with an action
// margin and four equal margins; otherwise "inside " + the zone's name +
// ": top 14% · bottom 35% · sides 6%" (or "left 5% · right 15%").
QString zoneDescription(const PreflightProfile::SafeZone& zone);

// What a snapshot says under its picture: "Frame at 00:12 · " or "The
// picture · " for a still (no time), then the zone's description.
QString snapshotCaption(const std::optional<double>& time, const PreflightProfile::SafeZone& zone);

} // namespace tarnwick::SafeZoneCheck
