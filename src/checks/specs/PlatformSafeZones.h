#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/specs/SpecTable.h"

// The margins a row's titles and logo keep clear of, chosen by its platform
// words and its orientation: the interface overlays of TikTok, YouTube
// Shorts and Meta Reels, or broadcast title safe. Pure; any thread.
namespace tarnwick::SpecCheck {

// TikTok whenever a vendor names it; YouTube Shorts for a portrait row
// naming YouTube or Shorts; otherwise Meta Reels for a portrait row; else
// title safe 90 % with action safe 93 %. A row is portrait when its width
// is below its height, a missing one counting as 0. Whether the row wants
// the check at all is the caller's question.
PreflightProfile::SafeZone safeZone(const SpecSheet::Row& row);

} // namespace tarnwick::SpecCheck
