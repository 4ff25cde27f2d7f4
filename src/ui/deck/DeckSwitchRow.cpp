/*
 * Supplies the kit's switch and switch row with the deck's colours; the behaviour is inherited.
 */
#include "ui/deck/DeckSwitchRow.h"

#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SignalColors.h"

namespace tarnwick {

DeckSwitch::DeckSwitch(Binding isOn, QWidget* parent) : SmallSwitch(std::move(isOn), signalOrange, parent) {}

// The row must be given a DeckSwitch here, because toggle() casts the base's switch to that type
// unchecked.
DeckSwitchRow::DeckSwitchRow(const QString& title, const std::optional<QString>& note, DeckSwitch::Binding isOn,
                             QWidget* parent)
    : SwitchRow(title, note, new DeckSwitch(std::move(isOn)), DeckColors::role(Theme::textDim()), parent)
{
}

} // namespace tarnwick
