/*
 * Turns the shared shortcut table into cards once, in the constructor; nothing updates them later.
 */
#include "ui/settings/ShortcutsSection.h"

#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/settings/KeyChip.h"
#include "ui/settings/ShortcutTable.h"

#include <QVBoxLayout>

namespace tarnwick {

ShortcutsSection::ShortcutsSection(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    // The table's texts are localized already.
    for (const ShortcutTable::Group& group : ShortcutTable::shared().groups) {
        auto* card = new SettingsGroup(group.title, false);
        for (const ShortcutTable::Shortcut& shortcut : group.shortcuts)
            card->addRow(new SettingsRow(shortcut.action, std::nullopt, new KeyChip(shortcut.keys), false));
        // The list keeps the table's order and owns nothing: adding a card to the column makes
        // this page its parent.
        groups_.append(card);
        column->addWidget(card);
    }
}

} // namespace tarnwick
