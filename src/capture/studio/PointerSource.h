#pragma once

#include <QImage>
#include <QPointF>

#include <functional>
#include <optional>

namespace tarnwick {

// Where the pointer logger reads the pointer: its position in Qt's global
// coordinates (points, top-left origin), the cursor image showing, and
// its clicks. Main thread.
class PointerSource {
public:
    // A cursor image: its pixels, its hot spot in pixels from the top-left
    // corner and its size in points.
    struct Image {
        QImage picture;
        QPointF hotSpot;
        QSizeF size;
    };

    virtual ~PointerSource() = default;
    virtual QPointF position() = 0;
    // What names the cursor image showing now (the same key for the same
    // image); none when it is not known.
    virtual std::optional<quint64> shapeKey() = 0;
    // The image showing now; asked only for a key not seen before.
    virtual std::optional<Image> shape() = 0;
    // Left and right button presses are told to `onClick` until `stop`.
    virtual void start(std::function<void()> onClick) = 0;
    virtual void stop() = 0;
};

} // namespace tarnwick
