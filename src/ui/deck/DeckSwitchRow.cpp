#include "ui/deck/DeckSwitchRow.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QBoxLayout>

namespace tarnwick {

DeckSwitch::DeckSwitch(Binding isOn, QWidget* parent) : SmallSwitch(std::move(isOn), signalOrange, parent) {}

DeckSwitchRow::DeckSwitchRow(const QString& title, const std::optional<QString>& note, DeckSwitch::Binding isOn,
                             QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new ThemeText({.size = 13, .tracking = true}, localized(title));
    texts->addWidget(title_);
    if (note) {
        note_ = new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                              localized(*note));
        texts->addWidget(note_);
    }
    // The texts take the room; the row's spacing keeps the switch more
    // than 10 points away from them.
    row->addLayout(texts, 1);
    switch_ = new DeckSwitch(std::move(isOn));
    row->addWidget(switch_, 0, Qt::AlignVCenter);
}

} // namespace tarnwick
