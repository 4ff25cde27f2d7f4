/*
 * Builds the wording of the preflight sheet from profile, guide, item and report values. The
 * functions keep no state and don't call one another, so no order of calls is needed; each returns
 * a new string, or a word with its tone. The menu suffixes, verdict words and headlines pass
 * through the localiser, while remedies and suggested file names are joined as they come.
 */
#include "checks/preflight/PreflightSheetTexts.h"

#include "checks/safezone/SafeZoneTexts.h"
#include "checks/specs/SpecCheckReport.h"
#include "core/files/FolderPaths.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::PreflightSheetTexts {

QString profileMenuTitle(const PreflightProfile& profile)
{
    const QList<PreflightProfile>& builtIns = PreflightProfile::builtIns();
    // An edited copy that keeps a built-in's id still gets the suffix, since the whole profile
    // must match too; so does a profile whose id no built-in has.
    const bool unchanged = std::ranges::any_of(builtIns, [&profile](const PreflightProfile& builtIn) {
        return builtIn.id == profile.id && builtIn == profile;
    });
    return unchanged ? profile.name : profile.name + u"  ·  "_s + localized(u"custom"_s);
}

QString logoMenuTitle(const BrandGuide& guide)
{
    return guide.logoFiles.isEmpty() ? guide.name + u"  ·  "_s + localized(u"no logo file"_s) : guide.name;
}

QString safeZoneLine(const PreflightProfile::SafeZone& zone)
{
    return localized(u"Safe zone: "_s) + QString(SafeZoneCheck::zoneDescription(zone)).remove(u"inside "_s);
}

Verdict verdict(Preflight::Status status, bool missing)
{
    // Tested ahead of the status, so a missing item reads MISSING even when its status is pass.
    if (missing)
        return {localized(u"MISSING"_s), Tone::danger};
    switch (status) {
    case Preflight::Status::pass:
    case Preflight::Status::info: return {localized(u"PASSED"_s), Tone::ok};
    case Preflight::Status::warn: return {localized(u"WARNING"_s), Tone::warning};
    case Preflight::Status::fail: return {localized(u"FAILED"_s), Tone::danger};
    }
    // Reached only by a status value outside the cases above, which then counts as failed.
    return {localized(u"FAILED"_s), Tone::danger};
}

QString issueHeadline(const Preflight::Item& item)
{
    const bool fails = item.status == Preflight::Status::fail;
    if (item.section == Preflight::Section::safeZone) {
        if (item.code == u"SAFE_ZONE_LOGO"_s)
            return localized(fails ? u"The logo enters the zone that gets covered or cropped."_s
                                   : u"The logo touches the edge of the safe zone."_s);
        return localized(fails ? u"Titles enter the zone that gets covered or cropped."_s
                               : u"Titles touch the edge of the safe zone."_s);
    }
    return localizedFilled(fails ? u"%@ doesn't fit the profile."_s : u"%@ needs a look."_s, {localized(item.name)});
}

QString remedy(const Preflight::Item& item)
{
    QStringList parts{item.fix, item.note};
    // A null QString compares equal to an empty one, so this drops both kinds and join() adds no
    // stray space.
    parts.removeAll(QString());
    return parts.join(u' ');
}

QString reportText(int mode, const std::optional<SpecCheck::Result>& specResult, const QString& sheetName,
                   const QString& folderPath, const QString& profileName, const QList<Preflight::Report>& reports)
{
    // Mode 1 without a result falls through to the preflight text.
    if (mode == 1 && specResult)
        return SpecCheck::reportText(specResult->rows, specResult->extras, specResult->warnings,
                                     specResult->unusedColumns, specResult->groups, sheetName, folderPath);
    QStringList blocks;
    for (const Preflight::Report& report : reports)
        blocks.append(report.plainText());
    return u"Preflight — "_s + profileName + u"\n\n"_s + blocks.join(u"\n\n\n"_s) + u'\n';
}

QString suggestedReportName(const QList<QUrl>& sources)
{
    // An empty list takes the general name too, so first() is reached only with an element there.
    if (sources.size() == 1)
        return nameWithoutExtension(sources.first()) + u" report.txt"_s;
    return u"Preflight report.txt"_s;
}

} // namespace tarnwick::PreflightSheetTexts
