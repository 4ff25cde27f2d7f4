/*
 * Builds the info items that stand in for the safe-zone checks of a video with no readable length,
 * all with the same value and note and the zone's own description as what was expected.
 */
#include "checks/specs/UnscannedLength.h"

#include "checks/safezone/SafeZoneTexts.h"

using namespace Qt::StringLiterals;

namespace tarnwick::SpecCheck {

QString lengthUnknownValue()
{
    return u"not checked — the length could not be read"_s;
}

QString lengthUnknownNote()
{
    return u"The video's length could not be read, so no frame was picked to look at."_s;
}

QList<Preflight::Item> unscannedSafeZoneItems(const PreflightProfile::SafeZone& zone)
{
    const QString expected = SafeZoneCheck::zoneDescription(zone);
    QList<Preflight::Item> items;
    const auto add = [&](const QString& code, const QString& name) {
        items.append({Preflight::Section::safeZone, code, name, lengthUnknownValue(), Preflight::Status::info,
                      expected, {}, lengthUnknownNote()});
    };
    // An unset switch counts as on, so an explicit false is needed to drop an item.
    if (zone.titles.value_or(true))
        add(u"SAFE_ZONE_TITLES"_s, u"Safe zone · titles"_s);
    if (zone.logo.value_or(true))
        add(u"SAFE_ZONE_LOGO"_s, u"Safe zone · logo"_s);
    return items;
}

} // namespace tarnwick::SpecCheck
