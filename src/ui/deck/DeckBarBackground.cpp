#include "ui/deck/DeckBarBackground.h"

namespace tarnwick {

// Solid only decides what a theme without glass shows: the pane colour.
FrostedGlass::Look deckBarLook() { return {.tint = Qt::transparent, .solid = true, .saturation = 1.0}; }

FrostedGlass* deckBarBackground(QWidget* parent)
{
    auto* glass = new FrostedGlass(parent);
    glass->setLook(deckBarLook());
    return glass;
}

} // namespace tarnwick
