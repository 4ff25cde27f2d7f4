/*
 * Builds the report item that tells whether the logo stays top-left and inside the zone. logoItem
 * first settles the cases with nothing to judge, in order: no guide, a guide without a logo file,
 * and no frame showing the logo. Only then does it mark each frame good or bad and have the bad
 * ones joined into stretches of time for the message. Each outcome starts from the same baseItem,
 * so code, name and expectation stay alike.
 */
#include "checks/specs/LogoPosition.h"

#include "checks/safezone/SafeZoneGeometry.h"
#include "checks/safezone/SafeZoneTexts.h"
#include "checks/specs/UnscannedLength.h"
#include "platform/text/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecCheck {
namespace {

using Preflight::Status;

// Runs named in the value; later ones are left out.
constexpr qsizetype kRunsNamed = 4;

Preflight::Item baseItem(const PreflightProfile::SafeZone& zone)
{
    Preflight::Item item;
    item.section = Preflight::Section::deliverySheet;
    item.code = u"SPEC_LOGO_TOP_LEFT"_s;
    item.name = u"Logo top-left"_s;
    item.expected = u"logo in the top-left corner, "_s + SafeZoneCheck::zoneDescription(zone);
    return item;
}

// A logo sits well when its centre lies in the top-left quarter (the
// middle lines themselves belong to the other quarters) and it keeps
// clear of the zone's edges.
bool misplaced(const QRectF& logo, const PreflightProfile::SafeZone& zone)
{
    // Coordinates are fractions of the frame, with 0.5 as its middle. A centre at (0.5, 0.2) is
    // already misplaced because the comparison is strict, and so is a logo in the right quarter
    // whose level is anything but ok.
    const QPointF centre = logo.center();
    return !(centre.x() < 0.5 && centre.y() < 0.5) || SafeZoneCheck::level(logo, zone) != SafeZoneCheck::Level::ok;
}

} // namespace

Preflight::Item logoItem(const QList<SafeZoneCheck::Frame>& frames, const PreflightProfile::SafeZone& zone,
                         const std::optional<SafeZoneScan::Guide>& logoGuide)
{
    Preflight::Item item = baseItem(zone);
    if (!logoGuide) {
        item.value = u"not checked — no brand guide chosen"_s;
        item.status = Status::info;
        item.note = u"Choose a brand guide under “Logo from”: its logo file is looked for on the frames."_s;
        return item;
    }
    if (logoGuide->logoFiles.isEmpty()) {
        item.value = u"not checked — “"_s + logoGuide->name + u"” has no logo file"_s;
        item.status = Status::info;
        item.note = u"Add the logo file to this guide in Brand Guardian (Tools menu). Without the file the logo "
                    u"isn't guessed."_s;
        return item;
    }
    // An empty list of frames also ends with a count of 0, and so gives the warning and not a
    // pass.
    const qsizetype shown = std::count_if(frames.begin(), frames.end(),
                                          [](const SafeZoneCheck::Frame& frame) { return frame.logo.has_value(); });
    if (shown == 0) {
        item.value = u"logo of “"_s + logoGuide->name + u"” not found on "_s + countPhrase(frames.size(), u"frame"_s);
        item.status = Status::warn;
        item.fix = u"The sheet asks for the logo top-left. Check that it is there; a recoloured or very small logo "
                   u"can be missed by the search."_s;
        return item;
    }
    QList<double> times;
    QList<bool> bad;
    for (const SafeZoneCheck::Frame& frame : frames) {
        times.append(frame.time);
        // A frame without the logo is entered as not bad, since absence is no misplacement. It is
        // still entered, so that times and bad keep the same length and each flag stays beside its
        // time.
        bad.append(frame.logo && misplaced(*frame.logo, zone));
    }
    const QList<std::pair<double, double>> runs = SafeZoneCheck::badRuns(times, bad);
    if (runs.isEmpty()) {
        item.value = u"top-left, inside the zone on all "_s + countPhrase(shown, u"frame"_s) + u" where it appears"_s;
        return item;
    }
    QStringList named;
    // first() must not be asked for more than the list holds, hence the minimum: six runs name
    // four, two runs name both.
    for (const auto& [start, end] : runs.first(std::min(kRunsNamed, runs.size())))
        named.append(SafeZoneCheck::rangeLabel(start, end));
    item.value = named.join(u", "_s) + u": the logo is not in the top-left corner inside the zone"_s;
    item.status = Status::fail;
    item.fix = u"Place the logo in the top-left corner, inside the safe zone."_s;
    return item;
}

Preflight::Item logoItemUnscanned(const PreflightProfile::SafeZone& zone)
{
    Preflight::Item item = baseItem(zone);
    item.value = lengthUnknownValue();
    item.status = Status::info;
    item.note = lengthUnknownNote();
    return item;
}

} // namespace tarnwick::SpecCheck
