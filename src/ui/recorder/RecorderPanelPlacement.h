#pragma once

#include <QList>
#include <QRect>
#include <QRectF>

#include <optional>

// Where the recorder panel sits, in desktop coordinates (top-left origin).
namespace tarnwick::RecorderPanelPlacement {

inline constexpr QSize size{340, 64};

struct Screen {
    QRect frame;
    QRect usable;  // without the desktop's panels
};

// Centred, 48 above the bottom of the primary screen's usable area. No
// capture here leaves a window out, so when the recorded area covers that
// spot the panel takes the same spot on another screen the area does not
// cover, else just below the area, else just above it (8 away), wherever
// it lies whole on one screen; when nothing is free (a full screen on a
// single screen) it stays in its spot and is filmed. `primary` indexes
// `screens`.
QRect frame(const std::optional<QRectF>& area, const QList<Screen>& screens, qsizetype primary);

} // namespace tarnwick::RecorderPanelPlacement
