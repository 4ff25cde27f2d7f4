#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The pointer of a screen recording, saved beside it in the track folder:
// where the pointer was (unit coordinates of the recorded area, y down),
// which cursor image showed, and the clicks, on the recording's time line.
struct CursorTrack {
    struct Point {
        double t = 0;  // seconds from the first frame, pauses taken out
        double x = 0;
        double y = 0;
        int c = -1;    // index into `cursors`; −1 when unknown (every click)
        friend bool operator==(const Point&, const Point&) = default;
    };
    struct Shape {
        QByteArray png;
        double hotX = 0;  // hot spot over the image's width and height
        double hotY = 0;
        double width = 0;  // points
        double height = 0;
        friend bool operator==(const Shape&, const Shape&) = default;
    };

    QList<Point> points;
    QList<Point> clicks;
    QList<Shape> cursors;
    double areaWidth = 0;
    bool cursorSeparate = false;
    std::optional<double> cameraOffset;
    std::optional<QStringList> audioTracks;

    // The pointer at `t`: held before the first and after the last point,
    // straight between neighbours; none without points.
    std::optional<QPointF> position(double t) const;
    // The cursor image at `t`: the first point's before it, else the last
    // point's at or before `t`; −1 without points.
    int shapeIndex(double t) const;
    // The path followed by a critically damped spring lagging about `lag`
    // seconds, sampled every `step` seconds until it settles 2 × lag after
    // the last point. Unchanged for a lag of 0 or less, no points, or
    // points all at one time.
    CursorTrack smoothed(double lag, double step) const;

    // The compact JSON text; empty when a number is not finite (no such
    // track is written).
    QByteArray toJson() const;
    // None when the text is no track: a key missing (cameraOffset and
    // audioTracks may be) or of the wrong type, or Base64 that is not.
    static std::optional<CursorTrack> fromJson(const QByteArray& text);

    // Writes the track atomically as the recording's key + ".json" in
    // `folder` (made when missing); false, and logged, when that fails.
    bool save(const QUrl& recording, const QUrl& folder) const;
    // The saved track of the recording; none when missing or unreadable.
    static std::optional<CursorTrack> load(const QUrl& recording, const QUrl& folder);

    friend bool operator==(const CursorTrack&, const CursorTrack&) = default;
};

} // namespace tarnwick
