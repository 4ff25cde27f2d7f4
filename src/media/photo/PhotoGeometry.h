#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Points, sizes and rectangles of the photo editor's values, in canvas
// pixels (origin top left, y down) or crop space. They compare exactly,
// number by number, unlike Qt's fuzzy geometry: a value holding a NaN is
// unequal to itself, and the editor's undo and unsaved-changes checks see
// every change, however small.
namespace tarnwick {

struct PhotoPoint {
    double x = 0;
    double y = 0;

    QPointF toQPointF() const { return {x, y}; }
    bool operator==(const PhotoPoint&) const = default;
};

struct PhotoSize {
    double width = 0;
    double height = 0;

    bool operator==(const PhotoSize&) const = default;
};

struct PhotoRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    QRectF toQRectF() const { return {x, y, width, height}; }
    bool operator==(const PhotoRect&) const = default;
};

} // namespace tarnwick
