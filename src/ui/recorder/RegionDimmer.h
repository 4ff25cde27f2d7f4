#pragma once

#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QWidget>

#include <vector>

namespace tarnwick {

// While a region records, shows the user what is captured: every screen
// slightly dimmed outside the region, and a thin light outline just outside
// its edge. The windows never take clicks (they reach the windows below) or
// focus, and stay out of window cycling.
//
// Where a compositor blends windows it is one translucent window per
// screen (DimView), clear over the part of the region on that screen.
// Without one an ARGB window paints opaque, so nothing is dimmed: four thin
// windows around the region draw only its outline (OutlineBand), light
// inside dark, so it shows on light and dark screens alike.
//
// Contract: `show` replaces whatever was shown, for the screens attached
// then (screens that come or go later are not followed); `hide` removes
// every window; `windowNumbers` are the X11 ids of the windows up now,
// empty after `hide`. Main thread only.
class RegionDimmer {
public:
    static RegionDimmer& shared();

    // The region in desktop coordinates (top-left origin).
    void show(const QRectF& region);
    void hide();
    QSet<WId> windowNumbers() const;
    const std::vector<QPointer<QWidget>>& windows() const { return windows_; }

private:
    RegionDimmer() = default;

    std::vector<QPointer<QWidget>> windows_;
};

} // namespace tarnwick
