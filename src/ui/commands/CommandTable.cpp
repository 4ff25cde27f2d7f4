#include "ui/commands/CommandTable.h"

#include "core/panes/PaneModel.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"

namespace tarnwick {
namespace {

QString title(CommandTable::Command command)
{
    using Command = CommandTable::Command;
    switch (command) {
    case Command::quickLook: return localized(QStringLiteral("Quick Look"));
    case Command::editFile: return localized(QStringLiteral("Edit File"));
    case Command::copyToOtherPane: return localized(QStringLiteral("Copy to Other Pane"));
    case Command::moveToOtherPane: return localized(QStringLiteral("Move to Other Pane"));
    case Command::newFolder: return localized(QStringLiteral("New Folder…"));
    case Command::moveToTrash: return localized(QStringLiteral("Move to Trash"));
    }
    Q_UNREACHABLE();
}

std::optional<Shortcut> key(CommandTable::Command command)
{
    using Command = CommandTable::Command;
    switch (command) {
    case Command::editFile: return Shortcut::editFile;
    case Command::copyToOtherPane: return Shortcut::copyToOtherPane;
    case Command::moveToOtherPane: return Shortcut::moveToOtherPane;
    case Command::quickLook:
    case Command::newFolder:
    case Command::moveToTrash: return std::nullopt;
    }
    Q_UNREACHABLE();
}

} // namespace

CommandTable::CommandTable(AppState& app, QObject* parent) : QObject(parent), app_(app)
{
    for (const Command command : allCommands) {
        auto* action = new QAction(title(command), this);
        if (const std::optional<Shortcut> shortcut = key(command))
            action->setShortcut(keySequence(*shortcut));
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        actions_[size_t(command)] = action;
    }
}

void CommandTable::run(Command command)
{
    switch (command) {
    case Command::quickLook: app_.quickLook(*app_.pane(app_.activeSide()).activeTab()); return;
    case Command::editFile: app_.editSelection(); return;
    case Command::copyToOtherPane: app_.transferSelectionToOtherPane(false); return;
    case Command::moveToOtherPane: app_.transferSelectionToOtherPane(true); return;
    case Command::newFolder: app_.setSheet(SheetKind::newFolder); return;
    case Command::moveToTrash: app_.trashSelection(); return;
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
