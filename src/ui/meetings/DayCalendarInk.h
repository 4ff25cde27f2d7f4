#pragma once

#include <QColor>

// The day calendar's texts and edges made legible on its card: a colour
// the card asks for (a dim ink, an ended row's faded one) is laid over the
// card's ground (the sidebar card over the sidebar fill, and for labels the
// plate's 4 % tint over that), then moved toward the sidebar's text until
// it reads at 4.5:1, or stands apart at 3:1 for an edge. What already
// reads is kept. Read afresh from the theme at each call. Main thread.
namespace tarnwick::DayCalendarInk {

// The card's own ground, opaque.
QColor ground();
// A text on the card, or on an event label's plate.
QColor text(const QColor& ink, bool onPlate);
// An event label's neutral edge.
QColor edge(const QColor& ink);

inline constexpr double kTextContrast = 4.5;
inline constexpr double kEdgeContrast = 3.0;

} // namespace tarnwick::DayCalendarInk
