#pragma once

#include "capture/recorder/OutputSize.h"
#include "capture/recorder/RecorderArea.h"
#include "capture/recorder/RecordingFormat.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <optional>

namespace tarnwick {

// The displays a recording can be made on, as the window system lists
// them, with the pointer and the main display.
struct RecorderScreens {
    struct Display {
        QRectF frame;        // Qt's global coordinates, points
        double scale = 1;    // pixels a point
        QPoint pixelOrigin;  // the frame's top-left corner on the whole screen, pixels
        friend bool operator==(const Display&, const Display&) = default;
    };

    QList<Display> displays;
    qsizetype mainIndex = 0;
    QPointF pointer;

    // The application's screens (QGuiApplication) and the pointer. Main thread.
    static RecorderScreens current();

    // The display for an area: for the full screen the first whose frame
    // holds the pointer (its left and top edges belong to it, its right and
    // bottom ones do not), else the main one; for a region or a window the
    // one it overlaps most (on equal overlaps the earlier), else the main
    // one. None without any display.
    std::optional<qsizetype> screenFor(const RecorderArea& area) const;

    // What the pointer logger follows: the region cut to its display (the
    // region itself when nothing is left or there is no display), the
    // window's frame, or the display's frame.
    QRectF loggedArea(const RecorderArea& area) const;
};

// Where on the screen a recording reads and how large its movie is.
struct CaptureGeometry {
    QRect source;       // pixels on the whole screen; empty for a window
    QRect screen;       // the display `source` lies on, likewise; empty for a window
    PixelSize pixels;   // the captured size
    PixelSize output;   // the movie's size (outputSize)
};

// The capture of `area` on `screens` in `format`. Throws
// RecorderError::noDisplay without a display and regionTooSmall when the
// region's part on its display, or the window, is under 16 points wide or
// high.
CaptureGeometry captureGeometry(const RecorderArea& area, const RecorderScreens& screens, RecordingFormat format);

} // namespace tarnwick
