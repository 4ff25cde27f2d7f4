#pragma once

#include "checks/preflight/PreflightMeasurements.h"
#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"
#include "checks/safezone/SafeZoneScan.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// One file checked against one profile, start to end on the calling
// thread: measured (a picture from its head, anything else in depth),
// judged by the compliance engine, and, when the profile has a safe zone
// and the file is a readable picture or video not yet stopped, scanned for
// its titles and logo. The preflight sheet runs it once per file on the
// work pool, so that every progress fraction of one file comes from one
// thread, in order; the assistant's check runs it with no stop.
namespace tarnwick::PreflightFileCheck {

using Progress = std::function<void(double fraction)>;
using IsCancelled = std::function<bool()>;

// How many even moments a scan samples, and whether it measures looks.
inline constexpr int kScanMoments = 40;
inline constexpr bool kScanLooks = false;
// The share of a file's progress its measuring takes when a scan follows.
inline constexpr double kMeasureShare = 0.85;

// The parts that read the file, which a test may wrap: a picture's
// measuring, the in-depth measuring (fractions already scaled), the scan.
struct Steps {
    std::function<Preflight::Measurements(const QUrl& file)> measurePicture;
    std::function<Preflight::Measurements(const QUrl& file, const Progress& progress, const IsCancelled& isCancelled,
                                          double progressScale)>
        measureMedia;
    std::function<std::optional<SafeZoneScan::Outcome>(const SafeZoneScan::Request& request,
                                                       const IsCancelled& isCancelled)>
        scan;

    static Steps real();
};

// The report: the engine's items in its order, then the scan's items (and
// its snapshot), or the undecodedFramesItem when the scan read no frame
// and was not stopped. Progress: the measuring's fractions times
// kMeasureShare with a zone (unscaled without one; a picture reports
// none), then 1 once a scan ends. A stop (`cancel`) ends the measuring
// early and skips a scan not yet begun; the report holds what was reached.
// Blocking; never the main thread; never throws.
Preflight::Report checkNow(const QUrl& file, const PreflightProfile& profile,
                           const std::optional<SafeZoneScan::Guide>& logo, const CancelFlag& cancel,
                           const Progress& progress, const Steps& steps = Steps::real());

// The warning of a safe-zone check whose frames could not be decoded.
Preflight::Item undecodedFramesItem(const PreflightProfile::SafeZone& zone);

} // namespace tarnwick::PreflightFileCheck
