/*
 * Extends a settings row with a command field, built once in the constructor and only when a
 * command is given. Without one field_ stays null, so callers of commandField and commandLine must
 * expect null.
 */
#include "ui/kit/SettingsCommandRow.h"

#include "ui/kit/TerminalCommandField.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnwick {

SettingsCommandRow::SettingsCommandRow(const QString& title, const std::optional<QString>& note,
                                       const std::optional<QString>& command, const QString& terminalTitle,
                                       QWidget* control, QWidget* parent)
    : SettingsRow(title, note, control, true, parent), terminalTitle_(terminalTitle)
{
    if (!command)
        return;
    field_ = new TerminalCommandField(*command, terminalTitle_, 10, TerminalCommandField::Surface::settings);
    column().addWidget(field_);
}

QLabel* SettingsCommandRow::commandLine() const { return field_ ? &field_->commandLabel() : nullptr; }

} // namespace tarnwick
