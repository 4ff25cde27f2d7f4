/*
 * Turns clicks into zoom windows once, then answers what part of the picture is seen at a given
 * time. The constructor builds the windows, drops the skipped ones and smooths the pointer's path;
 * view takes its size from zoom and its centre from that path.
 */
#include "capture/studio/StudioCamera.h"

#include "capture/studio/StudioEase.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

namespace {

constexpr double kLead = 0.3;   // zoomed before the click
constexpr double kHold = 1.5;   // and after it
constexpr double kRamp = 0.6;   // the ease in and out
constexpr double kJoin = 1.0;   // windows closer than this become one
constexpr double kShortest = 0.2;
constexpr double kFocusLag = 0.45;

} // namespace

StudioCamera::StudioCamera(const std::optional<CursorTrack>& track, const Settings& settings, double duration)
{
    if (settings.autoZoom && track) {
        QList<double> clicks;
        for (const CursorTrack::Point& click : track->clicks)
            clicks << click.t;
        zooms_ = autoZooms(clicks, duration);
    }
    // Skipping comes after joining, so a key stands for a whole joined window, not for a single
    // click.
    if (!settings.skippedZooms.isEmpty())
        zooms_.removeIf([&](const Zoom& zoom) { return settings.skippedZooms.contains(key(zoom)); });
    // NaN is tested first because std::max would return it.
    depth_ = std::isnan(settings.zoomDepth) ? 1 : std::max(settings.zoomDepth, 1.0);
    if (track && !track->points.isEmpty())
        focusPath_ = track->smoothed(kFocusLag, 1.0 / 60);
}

QList<StudioCamera::Zoom> StudioCamera::autoZooms(QList<double> clicks, double duration)
{
    std::ranges::sort(clicks);
    QList<Zoom> windows;
    for (const double t : std::as_const(clicks)) {
        if (!(t >= 0 && t <= duration))
            continue;
        // A click at 5 gives 4.1–7.1. One at 8.5 would start at 7.6, within a second of that end,
        // so both become 4.1–10.6; one at 10 starts a new window at 9.1.
        const Zoom window{std::max((t - kLead) - kRamp, 0.0), std::min((t + kHold) + kRamp, duration)};
        if (!windows.isEmpty() && windows.last().end + kJoin >= window.start)
            windows.last().end = std::max(windows.last().end, window.end);
        else
            windows.append(window);
    }
    windows.removeIf([](const Zoom& zoom) { return !(zoom.end - zoom.start > kShortest); });
    return windows;
}

// Keys stay distinct within one track, since autoZooms leaves more than a second between windows.
double StudioCamera::key(const Zoom& zoom) { return std::round(zoom.start * 10) / 10; }

double StudioCamera::zoom(double t) const
{
    for (const Zoom& each : zooms_) {
        if (!(each.start <= t && t <= each.end))
            continue;
        // In a window shorter than two ramps the rise and fall meet in the middle: 0.8 s gets
        // ramps of 0.4 s. The division is sound because autoZooms drops windows of 0.2 s or less.
        const double ramp = std::min((each.end - each.start) * 0.5, kRamp);
        const double rise = smootherstep((t - each.start) / ramp);
        const double fall = smootherstep((each.end - t) / ramp);
        return (depth_ - 1) * std::min(rise, fall) + 1;
    }
    return 1;
}

QRectF StudioCamera::view(double t) const
{
    const double z = zoom(t);
    QPointF focus(0.5, 0.5);
    if (focusPath_)
        if (const std::optional<QPointF> at = focusPath_->position(t))
            focus = *at;
    const double side = 1 / std::max(z, 1.0);
    const double half = side * 0.5;
    // The furthest origin that keeps the square inside the picture. At zoom 2 it is 0.5, so a
    // focus of 0.9 wants 0.65 and gets 0.5; at zoom 1 it is 0 and the focus has no effect.
    const double limit = 1 - side;
    auto origin = [&](double centre) {
        double value = centre - half;
        if (std::isnan(value) || value < 0)
            value = 0;
        return std::min(value, limit);
    };
    return QRectF(origin(focus.x()), origin(focus.y()), side, side);
}

} // namespace tarnwick
