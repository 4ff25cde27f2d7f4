#pragma once

#include "core/layout/HeaderElement.h"

#include <QSet>

// The widths of the main window's side columns and when its pane bar shows.
// The stored widths are the settings the handles write; the window shows
// them limited and keeps them as stored.
namespace tarnwick::WindowColumns {

inline constexpr double kSidebarDefault = 330;
inline constexpr double kInspectorDefault = 285;
inline constexpr double kSidebarLeast = 180;
inline constexpr double kSidebarMost = 330;
inline constexpr double kInspectorLeast = 230;
inline constexpr double kInspectorMost = 420;

// Rounded to a whole point (halves away from zero), then within 180…330.
double sidebarWidth(double stored);
// Within 230…420, not rounded.
double inspectorWidth(double stored);
// A drag of `dx` points on the sidebar's edge that began at `start`.
double sidebarWidthAfterDrag(double start, double dx);
// The inspector's edge is its leading one: a drag to the left widens it.
double inspectorWidthAfterDrag(double start, double dx);

// The active pane's bar stands above the panes only while the header has no
// room for its controls and at least one of view modes and filter is on.
bool showsPaneBar(bool headerFitsControls, const QSet<HeaderElement>& headerHidden);

} // namespace tarnwick::WindowColumns
