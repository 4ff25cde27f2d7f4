#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

// The look of a field that opens a themed menu of choices, shared by the
// picker and the tool file button: a rounded field in the raised colour
// (glass white on glass themes) with a 1-point stroke inside its edge, a
// title in the content font and two chevrons, up and down, at its end.
namespace tarnwick::PickerField {

inline constexpr double kChevronWidth = 7;

// Content font 12 with the current theme's tracking.
QFont titleFont();
// The rounded field over `field`; the style's radius for a 6-point corner.
void paintField(QPainter& painter, const QRectF& field);
// The chevrons, 9 points tall, centred in `box`.
void paintChevrons(QPainter& painter, const QRectF& box, const QColor& ink);

} // namespace tarnwick::PickerField
