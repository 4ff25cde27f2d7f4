#pragma once

#include "ui/kit/SmallSwitch.h"
#include "ui/kit/SwitchRow.h"

#include <optional>

namespace tarnwick {

// A small switch in the signal orange, bound to the caller's flag.
class DeckSwitch : public SmallSwitch {
    Q_OBJECT
public:
    explicit DeckSwitch(Binding isOn, QWidget* parent = nullptr);
};

// The kit's switch row in the deck's colours: the switch in the signal
// orange, the note in the deck's dim text. Main thread.
class DeckSwitchRow : public SwitchRow {
    Q_OBJECT
public:
    DeckSwitchRow(const QString& title, const std::optional<QString>& note, DeckSwitch::Binding isOn,
                  QWidget* parent = nullptr);

    DeckSwitch& toggle() const { return static_cast<DeckSwitch&>(SwitchRow::toggle()); }
};

} // namespace tarnwick
