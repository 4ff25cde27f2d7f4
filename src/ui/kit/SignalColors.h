#pragma once

#include <QColor>

// The tools' accent and the ink drawn on it: the main action's fill, the
// progress bar's tint, the source card's symbol. Fixed, whatever the
// theme. Made once; any thread.
namespace tarnwick {

// sRGB #FF4F18.
const QColor& signalOrange();
// sRGB 0.2, 0.74, 0.4: what agrees with what was expected.
const QColor& matchGreen();
// The same green where something finished well: a sent package, a share
// that got its link.
const QColor& sentGreen();
// The same green for a finished state: saved clips, "DONE".
const QColor& doneGreen();
// sRGB 0.07, 0.06, 0.05: labels on signalOrange.
const QColor& signalInk();

} // namespace tarnwick
