#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

// Where the frame canvas draws its picture and what a pointer or a gesture
// over it means, as pure functions of the picture's pixel size, the view's
// size, the zoom, the pan and the pixel aspect. Coordinates grow right and
// down from the view's top-left corner.
namespace tarnwick::CanvasGeometry {

inline constexpr double kMinimumZoom = 0.05;
inline constexpr double kMaximumZoom = 64;

// Zoom 0 (or below, or not a number) fits the picture into the view, small
// pictures enlarged too; above 0 it is view points per pixel, horizontally
// times the pixel aspect. The pan moves the picture's centre off the
// view's. An empty rectangle without a picture.
QRectF imageRect(QSize image, QSizeF view, double zoom, QSizeF pan, double pixelAspect);

// The zoom on screen: the rectangle's width per pixel and aspect; 1
// without a picture.
double effectiveScale(QSize image, QSizeF view, double zoom, QSizeF pan, double pixelAspect);

// The stored pixel under `point`, counted from the top-left corner; none
// outside the rectangle (its right and bottom edges are outside).
std::optional<QPoint> pixelAt(QPointF point, QRectF rect, QSize image);

struct ZoomAndPan {
    double zoom = 0;
    QSizeF pan;
};

// The factor of a wheel turn: 1.0015 to the power of the delta, which a
// mouse wheel's notches (not precise) count ten times.
double wheelFactor(double delta, bool precise);

// Zoom by `factor` from the scale on screen, kept within 0.05…64, moving
// the pan so that the picture's point under `pointer` stays there.
ZoomAndPan wheelZoom(QSize image, QSizeF view, double zoom, QSizeF pan, double pixelAspect, QPointF pointer,
                     double factor);

// A pinch of `magnification` about the picture's centre: the pan stays.
double pinchZoom(double scale, double magnification);

} // namespace tarnwick::CanvasGeometry
