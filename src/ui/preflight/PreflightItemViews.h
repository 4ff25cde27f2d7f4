#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QColor>
#include <QString>

class QWidget;

// The small views of one finding on the preflight sheet's result pages,
// and the all-clear line. Each is made anew for its item. Main thread.
namespace tarnwick::PreflightItemViews {

// The mark of a status in a report's text ("✓", "·", "⚠", "✕") and the
// colour it is drawn in (match green, dim text, signal orange, danger,
// each readable on the current grounds).
QString statusMark(Preflight::Status status);
QColor statusInk(Preflight::Status status);

// A warn or fail finding as a card: "BLOCKING" or "WARNING" over its name
// (13 medium) and what was found (12, dim).
QWidget* issueCard(const Preflight::Item& item);
// A finding as a row: its mark, its name, what was found at the end; a
// line of the stroke colour under it.
QWidget* checkRow(const Preflight::Item& item);
// A finding as a cell of the file facts: its name (11, dim) over what
// was found (13), "—" when nothing was.
QWidget* factCell(const Preflight::Item& item);
// A check mark in match green and "Nothing to fix — it fits <profile>."
// (13) side by side, 10 apart.
QWidget* allClearLine(const QString& profileName);

} // namespace tarnwick::PreflightItemViews
