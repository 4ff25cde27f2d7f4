#pragma once

#include "agent/planner/AgentStep.h"
#include "checks/brand/BrandStore.h"
#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"
#include "checks/safezone/SafeZoneScan.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

namespace tarnwick {
class Defaults;
}

// One file of a preflight or brand_check step checked against the profile
// or brand guide the step names: the body of the tools' `checker`.
namespace tarnwick::Agent {

// The profile a preflight uses when its step names none that exists: the
// first whose media is the file's kind ("image", "video" or "audio"), else
// the first for "any"; none for a file of no kind or without either.
std::optional<PreflightProfile> fallbackProfile(const QUrl& file, const QList<PreflightProfile>& among);

// The guide the setting names, with its logo files: none without the
// setting, for an id that is no single folder name ("../x" would reach out
// of the store) and when its brand.json is missing or does not read.
// Reads the disk: a worker thread.
std::optional<SafeZoneScan::Guide> logoGuide(const BrandStore& brands, const Defaults& defaults);

// The report of the file, or none when it cannot be checked. A preflight
// takes the first profile (built-in or the user's, PreflightProfile::
// loadAll) named exactly as the step's `against`, else fallbackProfile; a
// picture is measured from its head, any other file by VideoPreflight;
// the compliance engine's items come first, in its order. With a safe
// zone in the profile, a kind other than audio and a readable file, the
// safe-zone scan (40 moments, no looks, the logo guide's logo) adds its
// items and snapshot, or, when no frame decodes, one "SAFE_ZONE_TITLES"
// warning that asks for a re-export. A brand_check step is checked against
// the saved guide named exactly as its `against` (none without one), by
// the brand check without the model's look. Never throws; the disk work
// runs on the work pool, awaited on the calling thread. The store and the
// settings outlive the call.
QCoro::Task<std::optional<Preflight::Report>> check(QUrl file, Step step, const BrandStore& brands,
                                                    const Defaults& defaults);

} // namespace tarnwick::Agent
