#pragma once

#include "capture/studio/CursorTrack.h"

#include <QList>
#include <QRectF>

#include <optional>

namespace tarnwick {

// The studio's zoom track: zooms towards the clicks of a recording,
// following the pointer's smoothed path. Built once per scene, then only
// read (any thread); zoom and view allocate nothing.
class StudioCamera {
public:
    struct Zoom {
        double start = 0;
        double end = 0;
        friend bool operator==(const Zoom&, const Zoom&) = default;
    };
    // The style's zoom settings.
    struct Settings {
        bool autoZoom = true;
        QList<double> skippedZooms;  // keys of zooms switched off
        double zoomDepth = 1.8;
    };

    // The clicks' zooms (none without a track or with autoZoom off) less
    // the skipped ones; the depth at least 1 (NaN counts as 1); the focus
    // path the track smoothed with a lag of 0.45 s every 1/60 s, none
    // without a track or points.
    StudioCamera(const std::optional<CursorTrack>& track, const Settings& settings, double duration);

    // A window per click inside the recording, from 0.9 s before it to
    // 2.1 s after (clamped to the recording), windows less than 1 s apart
    // joined, those of 0.2 s or less dropped.
    static QList<Zoom> autoZooms(QList<double> clicks, double duration);
    // What a skipped zoom is stored as: its start rounded to 0.1 s.
    static double key(const Zoom& zoom);

    const QList<Zoom>& zooms() const { return zooms_; }
    double depth() const { return depth_; }
    const std::optional<CursorTrack>& focusPath() const { return focusPath_; }

    // The magnification at `t`: 1 outside the zooms, eased (smootherstep)
    // up and down over at most 0.6 s at each end.
    double zoom(double t) const;
    // The square of the picture seen at `t`, side 1 / zoom, centred on the
    // focus (the picture's centre without one), kept inside the unit square.
    QRectF view(double t) const;

private:
    QList<Zoom> zooms_;
    double depth_ = 1;
    std::optional<CursorTrack> focusPath_;
};

} // namespace tarnwick
