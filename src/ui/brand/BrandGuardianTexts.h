#pragma once

#include "checks/brand/BrandGuide.h"

#include <QString>

#include <optional>

// The brand guardian's words that depend on its state: the review page's
// title, the tool tab's status word, the verdict over a run's reports and
// its counts line. Localised (phrases with numbers as one text, marked in
// the pseudo-language). Any thread.
namespace tarnwick::BrandGuardianTexts {

// "Review" without reports, else "Review · 3 findings".
QString reviewTitle(bool hasReports, qsizetype findings);
// "READING GUIDE" while a guide is read, "CHECKING" during a run, "CHECK
// COMPLETE" with reports, else "READY".
QString statusWord(bool reading, bool running, bool hasReports);
// "On brand." (nothing found), "Almost on brand." (warnings only), "A
// little off brand." (one or two errors), "Off brand." (three or more).
QString verdict(qsizetype errors, qsizetype warnings);
// "1 error · 0 warnings · 1 passed check".
QString countsLine(qsizetype errors, qsizetype warnings, qsizetype passed);
// The problems as the hero shows them, at least two digits: "00", "07".
QString heroValue(qsizetype problems);
// What the guide holds in one line: "2 colours · 1 typeface · legal text
// · logo", those it has; "Add colours, fonts and logos — or import a
// brandbook" for a guide with none of them.
QString guideSummary(const BrandGuide& guide);

} // namespace tarnwick::BrandGuardianTexts
