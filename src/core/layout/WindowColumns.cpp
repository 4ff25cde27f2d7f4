/*
 * Limits the widths of the side columns and decides when the pane bar shows. The drag functions
 * pass through the same limits as stored widths, so a drag past a limit stops at it.
 */
#include "core/layout/WindowColumns.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::WindowColumns {

double sidebarWidth(double stored) { return std::clamp(std::round(stored), kSidebarLeast, kSidebarMost); }

double inspectorWidth(double stored) { return std::clamp(stored, kInspectorLeast, kInspectorMost); }

double sidebarWidthAfterDrag(double start, double dx) { return sidebarWidth(start + dx); }

// Starting at 285, a `dx` of -40 gives 325.
double inspectorWidthAfterDrag(double start, double dx) { return inspectorWidth(start - dx); }

bool showsPaneBar(bool headerFitsControls, const QSet<HeaderElement>& headerHidden)
{
    return !headerFitsControls
        && !(headerHidden.contains(HeaderElement::viewModes) && headerHidden.contains(HeaderElement::filter));
}

} // namespace tarnwick::WindowColumns
