#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// The surface the preflight views' cards lie on: a rounded rectangle of
// the theme's radius for 20 (or another design radius), in the glass card colour under a theme with
// the glass look, else in the theme's raised colour. Read from the current
// theme at each call. Main thread.
namespace tarnwick::PreflightCard {

inline constexpr double kDesignRadius = 20;

QColor fill();
// The theme's radius for `design` points.
double radius(double design = kDesignRadius);
void paint(QPainter& painter, const QRectF& bounds, double design = kDesignRadius);

} // namespace tarnwick::PreflightCard
