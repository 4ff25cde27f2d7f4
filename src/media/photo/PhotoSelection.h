#pragma once

#include "media/photo/PhotoAssets.h"
#include "media/photo/PhotoGeometry.h"

#include <QImage>

#include <QUuid>

#include <optional>
#include <variant>
#include <vector>

namespace tarnwick {

// The area an editing action works on, in canvas pixels: never part of a
// PhotoEdit and never a limit on the adjustments. A plain value.
struct PhotoSelection {
    struct Rect {
        PhotoRect rect;
        bool operator==(const Rect&) const = default;
    };
    // The ellipse inscribed in the rectangle.
    struct Ellipse {
        PhotoRect rect;
        bool operator==(const Ellipse&) const = default;
    };
    // The closed polygon through the points (non-zero winding); fewer than
    // three points select nothing.
    struct Lasso {
        std::vector<PhotoPoint> points;
        bool operator==(const Lasso&) const = default;
    };
    // A grey picture in PhotoAssets stretched over the canvas, white
    // selected.
    struct Mask {
        QUuid asset;
        bool operator==(const Mask&) const = default;
    };

    std::variant<Rect, Ellipse, Lasso, Mask> area;

    // The smallest rectangle holding the selected area, for cropping a
    // cut-out to it: a lasso's points' bounds (zero at (0, 0) without
    // points), a mask's whole canvas of `width` × `height`.
    PhotoRect bounds(double width, double height) const;

    // The selection as a grey mask of a `width` × `height` canvas (each
    // truncated), white selected and black elsewhere, or the other way
    // round when `inverted`. None for a canvas without area, a lasso of
    // fewer than three points or a lost mask picture.
    std::optional<QImage> maskImage(const PhotoAssets& assets, bool inverted, double width, double height) const;

    bool operator==(const PhotoSelection&) const = default;
};

} // namespace tarnwick
