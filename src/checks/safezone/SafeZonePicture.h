#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/safezone/SafeZoneSnapshot.h"
#include "checks/safezone/SafeZoneVerdict.h"

#include <QByteArray>
#include <QList>

// The snapshot of the pictured frame: its zones, its boxes marked bad or
// not, and its caption. Pure; any thread.
namespace tarnwick::SafeZoneCheck {

// The frame's title boxes in measurement order, then its logo box; a box
// is bad when its level is not ok.
QList<SafeZoneSnapshot::Box> boxes(const Frame& frame, const PreflightProfile::SafeZone& zone);

// The snapshot of `frame` read as `jpeg` (a picture of width × height
// pixels); `video` says whether the frame's time belongs in it.
SafeZoneSnapshot snapshot(const Frame& frame, const PreflightProfile::SafeZone& zone, bool video, QByteArray jpeg,
                          qint64 width, qint64 height);

} // namespace tarnwick::SafeZoneCheck
