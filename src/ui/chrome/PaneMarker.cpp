/*
 * Sets the marker up so that mouse events and focus pass it by.
 */
#include "ui/chrome/PaneMarker.h"

namespace tarnwick {

PaneMarker::PaneMarker(PaneSide side, QWidget* parent) : QWidget(parent), side_(side)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace tarnwick
