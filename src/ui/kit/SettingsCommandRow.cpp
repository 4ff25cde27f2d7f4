#include "ui/kit/SettingsCommandRow.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"

#include <QVBoxLayout>

namespace tarnwick {

SettingsCommandRow::SettingsCommandRow(const QString& title, const std::optional<QString>& note,
                                       const std::optional<QString>& command, const QString& terminalTitle,
                                       QWidget* control, QWidget* parent)
    : SettingsRow(title, note, control, true, parent), terminalTitle_(terminalTitle)
{
    if (!command)
        return;
    auto* line = new ThemeText({.size = 10, .face = ThemeText::Face::monospaced,
                                .ink = [] { return Theme::textDim().resolve(); }, .wraps = true},
                               *command);
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    command_ = line;
    column().addWidget(command_);
}

} // namespace tarnwick
