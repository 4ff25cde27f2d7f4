#pragma once

#include "core/theme/AdaptiveColor.h"

#include <QColor>

namespace tarnwick::Theme {

// The inks of controls, each owned here for every control that draws one.
//
// The 1-point edge of a control (a button, a picker, a field, a check box,
// a radio circle, a swatch): each palette's stroke moved toward its text
// until it stands apart by 3:1 from every ground a control lies on (the
// base, the pane and the raised colour), so the control can be made out in
// both appearances. Read afresh from the current theme at every call.
const AdaptiveColor& controlOutline();
// The prompt a field shows while it is empty: the dim text, moved toward
// the text where it would read below 4.5:1 on those grounds, so a prompt is
// as legible as any text.
const AdaptiveColor& promptInk();
// The warning colour where a text is written in it, moved toward the text
// until it reads at 4.5:1 on those grounds (the orange of the light
// appearance darkened).
const AdaptiveColor& warningInk();
// Any other coloured text (a signal colour's link) in the current
// appearance, moved toward the text the same way.
QColor readable(const QColor& ink);
// A coloured edge (a chosen card's ring) in the current appearance, moved
// toward the text until it stands apart by 3:1 from those grounds.
QColor outlineInk(const QColor& ink);
// The danger and the accent colour where a text is written in them (a
// failure, a result), moved toward the text the same way.
QColor dangerText();
QColor accentText();
// The fill of a destructive button: the danger colour darkened until white
// reads on it at 4.5:1, so its title is as legible as any text.
QColor dangerFill();

} // namespace tarnwick::Theme
