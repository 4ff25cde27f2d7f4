#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRgb>

namespace tarnwick {

// A size map tile's rounded shape drawn once at the smallest size that
// holds its four corners, kept per colour, outline, radius and device pixel
// ratio (per thread, a few hundred at most: a map's tiles share a handful
// of colours and radii). A tile's corners are copied from it, its straight
// edges stretched from its middle row and column, the rest filled.
struct SizeTilePicture {
    QImage image;
    int corner = 0; // device pixels of a corner, the margin included
    int margin = 0; // device pixels the outline reaches outside the shape
    // The fill as the raster engine writes it, premultiplied.
    QRgb fill = 0;

    // What a row of the picture holds at its ends, for writing a tile row
    // by row: from the left, the clear pixels, then where the run of
    // `middle` pixels begins (up to the corner's end); from the right
    // corner's start, where that run ends, then where the clear pixels
    // begin. `middle` is what the row holds between the corners: the fill,
    // or a row of the outline.
    struct Row {
        QRgb middle = 0;
        int clear = 0, solid = 0, solidEnd = 0, clearFrom = 0;
    };
    // One per row of the image.
    QList<Row> rows;

    // The picture's first column and row after its middle one.
    int far() const { return corner + 1; }

    static const SizeTilePicture& of(const QColor& fill, bool outline, double radius, double ratio);
    // The colour of a tile's outline.
    static QColor outlineColor() { return {42, 42, 42}; }
};

} // namespace tarnwick
