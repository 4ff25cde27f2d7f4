#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the preflight sheet says about its check as a whole: the summary
// card's headline, detail line, hero number and end mark, and the tool
// tab's state word. Texts are localised. Plain functions of the sheet's
// state; main thread (localisation).
namespace tarnwick::PreflightSummary {

// The mark at the summary's end: a spinner while running, "!" when any
// item warns or fails, a check mark after a clean check, none before one.
enum class Indicator { none, spinner, attention, done };

// Fail items, and warn items, over all reports.
qsizetype failureCount(const QList<Preflight::Report>& reports);
qsizetype warningCount(const QList<Preflight::Report>& reports);
// The failures when there is one, else the warnings.
qsizetype heroCount(const QList<Preflight::Report>& reports);

// "Checking…", "Not checked yet.", "Needs your attention.", "Almost
// there.", "Ready to ship.", by the first that applies.
QString headline(bool running, const QList<Preflight::Report>& reports);
// While running the current file's name (empty without one); else "3
// files checked", then " · 2 blocking issues" and " · 1 warning" where
// there are any.
QString detail(bool running, const std::optional<QUrl>& current, const QList<Preflight::Report>& reports);
Indicator indicator(bool running, const QList<Preflight::Report>& reports);

// By the first that applies: the spec check running, "CHECKING 3 / 12"
// (the total at least 1); the files running, "CHECKING 13 %" (halves
// rounded away from zero); "CHECK COMPLETE" with reports; "READY".
QString statusWord(bool specRunning, int specDone, int specTotal, bool running, double progress, bool anyReports);

} // namespace tarnwick::PreflightSummary
