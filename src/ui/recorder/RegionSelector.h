#pragma once

#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace tarnwick {

class RegionSelectorView;

// Lets the user drag out a region anywhere on the screens: one overlay per
// screen (RegionSelectorView) dims it, shows a hint, and draws the region
// with its size while it is dragged. The region, or nothing, goes to one
// completion, in desktop coordinates (top-left origin, y downwards). It
// knows nothing of recording.
//
// Contract:
// - `begin` while a selection runs does nothing (its completion is never
//   called). Otherwise it puts up the overlays, pushes the crosshair cursor
//   and gives the first overlay the keyboard.
// - `finish` ends the running selection (else does nothing): pops the
//   cursor, takes the overlays down, and then calls the completion once,
//   which may begin a new selection.
// - A selection ends with nothing on a click without a drag, on a drag
//   under 16 on either side, and on Escape; other keys go on.
// Main thread only.
class RegionSelector {
public:
    using Completion = std::function<void(const std::optional<QRectF>&)>;

    static RegionSelector& shared();

    void begin(Completion completion);
    void finish(const std::optional<QRectF>& region);
    // The overlays that are up; not empty exactly while a selection runs.
    const std::vector<QPointer<RegionSelectorView>>& windows() const { return windows_; }
    bool isSelecting() const { return !windows_.empty(); }

private:
    RegionSelector() = default;

    std::vector<QPointer<RegionSelectorView>> windows_;
    Completion completion_;
};

} // namespace tarnwick
