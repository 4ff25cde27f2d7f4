#pragma once

#include "remote/google/Meeting.h"

#include <QColor>

// The colours a meeting is drawn in on the day calendar: its calendar's
// colour when that is six hex digits, else the theme's accent; and its
// node symbol's colour, black or white by which contrasts more with that
// colour (ties black), or the theme's ink on the accent. Read afresh from
// the theme at each call. Main thread.
namespace tarnwick::EventColors {

QColor eventColor(const Meeting& meeting);
QColor iconColor(const Meeting& meeting);

} // namespace tarnwick::EventColors
