#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QColor>
#include <QString>

class QWidget;

// The small views of one finding on the preflight sheet's result pages,
// and the all-clear line. Each is made anew for its item. Main thread.
namespace tarnwick::PreflightItemViews {

// The symbol of a status ("checkmark.circle.fill", "info.circle",
// "exclamationmark.triangle.fill", "xmark.circle.fill") and its colour
// (match green, dim text, the warning and the danger colour), moved to
// 3:1 on the current grounds.
QString statusSymbol(Preflight::Status status);
QColor statusInk(Preflight::Status status);
// The colour of a found value: the text's for pass and info, else the
// warning's or the danger's, readable on the current grounds.
QColor valueInk(Preflight::Status status);

// A finding as a row aligned on its first line, 12 apart, padded 10 above
// and below over a line of the stroke colour: the status symbol (12 in a
// 16-wide frame), the name (12, dim, 170 wide or 110 when compact), and
// the value (13) over "Expected: …" (11, dim) when something is expected.
QWidget* checkRow(const Preflight::Item& item, bool compact);
// A finding as a cell of the file facts, 14 below the one above: its name
// (12, dim) over what was found (13), "—" when nothing was, then a line of
// the stroke colour 10 below.
QWidget* factCell(const Preflight::Item& item);
// A check mark in match green and "Nothing to fix — it fits <profile>."
// (13) side by side, 10 apart.
QWidget* allClearLine(const QString& profileName);

} // namespace tarnwick::PreflightItemViews
