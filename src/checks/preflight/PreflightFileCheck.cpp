/*
 * Takes one file through measuring, judging and the optional safe zone scan, and returns a single
 * report. The parts that read the file are called through Steps, so the sequence in checkNow()
 * stays the same when they are replaced. One cancel flag serves the whole run: it is handed to the
 * media measuring and the scan as a callback and tested again between them.
 */
#include "checks/preflight/PreflightFileCheck.h"

#include "checks/preflight/ComplianceEngine.h"
#include "checks/preflight/PreflightKind.h"
#include "checks/preflight/PreflightMeasure.h"
#include "checks/safezone/SafeZoneTexts.h"
#include "checks/video/VideoPreflight.h"
#include "core/jobs/CancelFlag.h"

using namespace Qt::StringLiterals;

namespace tarnwick::PreflightFileCheck {

// The lambdas are matched to the members of Steps by position, so their order must follow the
// struct.
Steps Steps::real()
{
    return {
        [](const QUrl& file) { return Preflight::measure(file); },
        [](const QUrl& file, const Progress& progress, const IsCancelled& isCancelled, double progressScale) {
            return VideoPreflight::measureNow(file, progress, isCancelled, progressScale);
        },
        [](const SafeZoneScan::Request& request, const IsCancelled& isCancelled) {
            return SafeZoneScan::scanNow(request, isCancelled);
        },
    };
}

Preflight::Report checkNow(const QUrl& file, const PreflightProfile& profile,
                           const std::optional<SafeZoneScan::Guide>& logo, const CancelFlag& cancel,
                           const Progress& progress, const Steps& steps)
{
    // Refers to the caller's flag rather than a copy, so a stop set during a step is seen by that
    // step.
    const IsCancelled stopped = [&cancel] { return cancel.isCancelled(); };
    const double share = profile.safeZone ? kMeasureShare : 1.0;
    const std::optional<Preflight::Kind> kind = Preflight::kind(file);
    // A file of no known kind also takes the media path; from here on the kind in the measurements
    // is the one that counts.
    const Preflight::Measurements measurements = kind && *kind == Preflight::Kind::image
                                                     ? steps.measurePicture(file)
                                                     : steps.measureMedia(file, progress, stopped, share);

    ComplianceEngine engine{measurements, profile, {}};
    engine.run();
    // The items are moved out, so run() must come before this and the engine's list must not be
    // read afterwards.
    Preflight::Report report{file, measurements.kind, profile.name, std::move(engine.items), std::nullopt};

    // The code below dereferences the safe zone and relies on this return when there is none.
    if (!profile.safeZone || measurements.kind == Preflight::Kind::audio || !measurements.file.readable
        || cancel.isCancelled())
        return report;

    SafeZoneScan::Request request;
    request.url = file;
    request.kind = measurements.kind;
    request.zone = *profile.safeZone;
    request.profile = profile;
    // Without cut times the request keeps its default cuts.
    if (measurements.video && measurements.video->picture.cutTimes)
        request.cuts = *measurements.video->picture.cutTimes;
    request.duration = measurements.file.duration;
    request.guide = logo;
    request.samples = kScanMoments;
    request.looks = kScanLooks;
    const std::optional<SafeZoneScan::Outcome> outcome = steps.scan(request, stopped);
    // An empty outcome has two meanings. Without a stop, no frame could be read and the warning is
    // added; after a stop nothing is added, so a cancelled scan is not reported as an undecodable
    // file.
    if (outcome) {
        report.items.append(outcome->items);
        report.safeZone = outcome->snapshot;
    } else if (!cancel.isCancelled()) {
        report.items.append(undecodedFramesItem(*profile.safeZone));
    }
    progress(1.0);
    return report;
}

Preflight::Item undecodedFramesItem(const PreflightProfile::SafeZone& zone)
{
    // Filled in by position, so the order must follow the members of Item; the empty last text is
    // the note.
    return {Preflight::Section::safeZone,
            u"SAFE_ZONE_TITLES"_s,
            u"Safe zone"_s,
            u"not checked — no frame could be read"_s,
            Preflight::Status::warn,
            SafeZoneCheck::zoneDescription(zone),
            u"Re-export the file: the frames for the safe zone check can't be decoded."_s,
            QString()};
}

} // namespace tarnwick::PreflightFileCheck
