#pragma once

#include <QColor>

// Small steps views take with colours as they paint: a colour at some of
// its opacity, and the way from one colour to another by an amount (a hover
// fading in, a tab becoming active). Any thread.
namespace tarnwick {

// `color` with its opacity multiplied by `opacity` (kept within 0 ... 1).
QColor withOpacity(QColor color, double opacity);

// From `from` (amount 0) to `to` (amount 1), every channel and the opacity
// alike; an amount beyond 0 ... 1, such as a spring's overshoot, stays at
// the nearer end.
QColor mixed(const QColor& from, const QColor& to, double amount);

} // namespace tarnwick
