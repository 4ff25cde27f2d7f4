#include "core/panes/PaneFocus.h"

namespace tarnwick {

PaneFocus::PaneFocus(bool isOn, QObject* parent) : ObservableFlag(isOn, parent) {}

PaneFocus& PaneFocus::shared()
{
    static PaneFocus* const focus = new PaneFocus(true); // outlives every view that reads it
    return *focus;
}

} // namespace tarnwick
