#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"
#include "checks/specs/SpecCheckResult.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The words of the preflight sheet's pickers, rows, issue cards and report
// export. Pure functions; the localised ones on the main thread.
namespace tarnwick::PreflightSheetTexts {

// The profile menu's entry: the name, then "  ·  custom" unless a built-in
// of the same id equals the profile in every field.
QString profileMenuTitle(const PreflightProfile& profile);
// The logo menu's entry of a guide: its name, then "  ·  no logo file"
// when it lists none.
QString logoMenuTitle(const BrandGuide& guide);
// "Safe zone: " and the zone's description, every "inside " taken out.
QString safeZoneLine(const PreflightProfile::SafeZone& zone);

// The tone of a verdict word: the danger colour, the match green, the
// warning colour.
enum class Tone { danger, ok, warning };
struct Verdict {
    QString word;
    Tone tone;

    bool operator==(const Verdict&) const = default;
};
// "MISSING" with the flag set, else "PASSED" (pass, info), "WARNING",
// "FAILED"; localised.
Verdict verdict(Preflight::Status status, bool missing);

// What an issue card says in a sentence, by the item's section, code and
// whether it fails; localised.
QString issueHeadline(const Preflight::Item& item);
// The item's fix and note, the empty ones left out, joined by a space.
QString remedy(const Preflight::Item& item);

// The report to copy or save. With a spec check's result in mode 1, its
// text for the sheet's file name and the folder's path; otherwise
// "Preflight — <profile>", an empty line, each report's text joined by two
// empty lines, and a final line feed.
QString reportText(int mode, const std::optional<SpecCheck::Result>& specResult, const QString& sheetName,
                   const QString& folderPath, const QString& profileName, const QList<Preflight::Report>& reports);
// "<name less its last extension> report.txt" for one source, else
// "Preflight report.txt".
QString suggestedReportName(const QList<QUrl>& sources);

} // namespace tarnwick::PreflightSheetTexts
