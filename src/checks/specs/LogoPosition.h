#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"
#include "checks/safezone/SafeZoneScan.h"
#include "checks/safezone/SafeZoneVerdict.h"

#include <QList>

#include <optional>

// Whether a delivery keeps the brand's logo where its sheet wants it: in
// the top-left corner, inside the safe zone, on every scanned frame that
// shows it. Pure; any thread.
namespace tarnwick::SpecCheck {

// The one "SPEC_LOGO_TOP_LEFT" item for a row's scanned `frames`: not
// checked without a guide or without its logo file, a warning when no
// frame shows the logo, a failure naming the first four stretches of
// frames where it sits elsewhere or leaves the zone, else a pass.
Preflight::Item logoItem(const QList<SafeZoneCheck::Frame>& frames, const PreflightProfile::SafeZone& zone,
                         const std::optional<SafeZoneScan::Guide>& logoGuide);

// The same item when no frame could be scanned because the file's length
// is unknown: not checked, and saying why.
Preflight::Item logoItemUnscanned(const PreflightProfile::SafeZone& zone);

} // namespace tarnwick::SpecCheck
