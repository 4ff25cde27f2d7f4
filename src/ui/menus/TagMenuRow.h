#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QSet>
#include <QString>

#include <optional>

// The row of a menu's tags entry: the four tag colours as circles, a check
// in each colour the selection already carries, and a cross that clears
// every tag, with a ring around the colour under the pointer. It only
// draws; the controller finds the target under the pointer with
// TagCircles. The fill colours are fixed, the ring and the cross follow
// the theme. Main thread.
namespace tarnwick::TagMenuRow {

// The fill of colour target 0–3 (red, blue, orange, gray).
QColor fill(int target);

// Paints the row with its top-left at `origin`, 178 × 30 points. `active`
// holds tag names (only the exact names of the four colours check a
// circle); `hover` is the target under the pointer.
void paint(QPainter& painter, const QPointF& origin, const QSet<QString>& active, const std::optional<int>& hover);

// The row's help text, localised.
QString helpText();

} // namespace tarnwick::TagMenuRow
