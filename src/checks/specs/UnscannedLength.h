#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"

#include <QList>
#include <QString>

// What a row's frame checks say about a video whose length could not be
// read: no moment can be chosen to look at, so each check is not done
// (info) rather than passed on a frame nobody saw. Pure; any thread.
namespace tarnwick::SpecCheck {

// "not checked — the length could not be read"
QString lengthUnknownValue();
// Why, for the item's note.
QString lengthUnknownNote();

// The safe-zone items of `zone` (the titles', then the logo's unless the
// zone leaves the logo out) as not checked.
QList<Preflight::Item> unscannedSafeZoneItems(const PreflightProfile::SafeZone& zone);

} // namespace tarnwick::SpecCheck
