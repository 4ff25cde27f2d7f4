#pragma once

#include <QAction>
#include <QList>
#include <QObject>

#include <array>

namespace tarnwick {

class AppState;

// The program's commands, each one QAction that the menus, context menus,
// the function-key bar and the key handling share: its title, its key and
// what it does to the application state.
//
// Contract:
// - Triggering an action runs its command on the application state at that
//   moment (the active pane's active tab, its selection); the command itself
//   decides what an empty selection means (a beep, or nothing).
// - The table leaves every action enabled. A control that must not offer a
//   command decides so itself (the bar's caps dim while their action stays
//   enabled); the menu bar disables the actions of its items that the
//   selection rules out, and then their keys do nothing either.
// - Keys: the File menu's combinations (KeyHints) and the function keys the
//   window binds directly (F4 Edit File, F5 Copy to Other Pane, F6 Move to
//   Other Pane) are shortcuts of their actions; F3, F7 and F8 are taken by
//   the key watcher, which leaves them to text fields.
// - Main thread only; the state outlives the table.
class CommandTable : public QObject {
    Q_OBJECT
public:
    enum class Command {
        quickLook,
        editFile,
        copyToOtherPane,
        moveToOtherPane,
        newFolder,
        moveToTrash,
        newTab,
        closeTab,
        lockTab,
        lockTabAllowingChanges,
        returnToLockedFolder,
        open,
        openWith,
        openInNewTab,
        showInEnclosingFolder,
        revealInFileManager,
        openInTerminal,
        editComment,
        rename,
        undoRename,
        duplicate,
        compressToZip,
        sendViaUschovna,
        extractHere,
        extractAllIntoOneFolder,
        extractTo,
        openArchiveAsFolder,
        toggleHidden,
        deleteImmediately,
        shred,
    };
    static constexpr std::array<Command, 30> allCommands{
        Command::quickLook,          Command::editFile,
        Command::copyToOtherPane,    Command::moveToOtherPane,
        Command::newFolder,          Command::moveToTrash,
        Command::newTab,             Command::closeTab,
        Command::lockTab,            Command::lockTabAllowingChanges,
        Command::returnToLockedFolder, Command::open,
        Command::openWith,           Command::openInNewTab,
        Command::showInEnclosingFolder, Command::revealInFileManager,
        Command::openInTerminal,     Command::editComment,
        Command::rename,             Command::undoRename,
        Command::duplicate,          Command::compressToZip,
        Command::sendViaUschovna,    Command::extractHere,
        Command::extractAllIntoOneFolder, Command::extractTo,
        Command::openArchiveAsFolder, Command::toggleHidden,
        Command::deleteImmediately,  Command::shred,
    };

    explicit CommandTable(AppState& app, QObject* parent = nullptr);

    QAction& action(Command command) const { return *actions_[size_t(command)]; }
    // Every action, in the order of allCommands.
    QList<QAction*> actions() const { return {actions_.begin(), actions_.end()}; }

private:
    void run(Command command);

    AppState& app_;
    std::array<QAction*, allCommands.size()> actions_{};
};

} // namespace tarnwick
