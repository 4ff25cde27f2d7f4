#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// The path bar's inks and its chevron. Decided from the current theme and
// appearance at every call, so views ask again at each paint. Main thread.
namespace tarnwick::PathInk {

// The current crumb's text, and any crumb's under the pointer: the theme's
// path text, else its text colour.
QColor strong();
// The other crumbs', the chevrons' and the fold labels': the theme's dim
// path text, else the calm style's dim mix or the dim text colour.
QColor dim();
// The chevron's opacity: full in the calm style when the theme sets no dim
// path text for the appearance, 0.7 otherwise.
double chevronOpacity();

// Draws the "chevron.right" glyph centred in `frame`.
void paintChevron(QPainter& painter, const QRectF& frame);

inline constexpr double kChevronWidth = 14;

} // namespace tarnwick::PathInk
