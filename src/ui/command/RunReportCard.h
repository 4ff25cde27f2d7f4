#pragma once

#include "agent/run/AgentReport.h"

#include <QString>
#include <QWidget>

// The card of a finished run, in this order, 4 points apart: a checkmark
// line per report line (12, no tracking), the explanation on the soft fill
// (also when present but empty), a row per checked file (its status
// symbol, "name — verdict" and the first three items that warn or fail),
// a row per description (name, sentence, tags when there are some), and
// the first six failures with an "xmark" in the danger colour, then a
// note counting the rest. It only reads the report; texts are shown as
// built, never as markup. Main thread.
namespace tarnwick::RunReportCard {

// The status symbol of a checked file and whether it is drawn in the
// warning or danger colour rather than the accent.
struct CheckSymbol {
    const char* symbol;
    enum class Tone { accent, warning, danger } tone;
};
CheckSymbol checkSymbol(const Preflight::Report& check);
// "poster.png — PASS with 1 warning".
QString checkTitle(const Preflight::Report& check);
// The first three items that warn or fail, one per line: "name: value",
// and " — fix" when the fix is not empty; empty when none does.
QString checkItems(const Preflight::Report& check);
// "…and 6 more" for the failures beyond the sixth; empty when none are left.
QString moreFailures(qsizetype failures);

QWidget* card(const Agent::Report& report, QWidget* parent = nullptr);

} // namespace tarnwick::RunReportCard
