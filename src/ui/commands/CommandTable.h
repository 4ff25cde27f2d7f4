#pragma once

#include <QAction>
#include <QList>
#include <QObject>

#include <array>
#include <optional>

namespace tarnwick {

class AppState;
class QuitCoordinator;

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
//   selection or the state rules out, and then their keys do nothing either.
// - Keys are those of KeyHints, all its combinations for a command. The
//   function keys the window binds directly (F4 Edit File, F5 Copy to Other
//   Pane, F6 Move to Other Pane) are shortcuts of their actions; F3, F7 and
//   F8 are taken by the key watcher, which leaves them to text fields.
// - A toggle (isToggle) is a checkable action whose check mark is the
//   state's value (isOn) from creation on and after every change of it;
//   choosing it sets the opposite of the state's value, whatever the check
//   showed. The row-shading styles are a choice of one: choosing the one
//   already set keeps its check and saves nothing.
// - Main thread only; the state and the quit coordinator outlive the table.
class CommandTable : public QObject {
    Q_OBJECT
public:
    enum class Command {
        // The File menu's.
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
        // The application menu's.
        about,
        settings,
        checkForUpdates,
        quit,
        // The Edit menu's.
        undoLastCommand,
        cut,
        copy,
        paste,
        moveItemsHere,
        copyPath,
        shareCopyLink,
        selectAll,
        invertSelection,
        customFields,
        filterFolder,
        advancedSelection,
        // The Tags menu's.
        tagRed,
        tagBlue,
        tagOrange,
        tagGray,
        clearTags,
        browseRed,
        browseBlue,
        browseOrange,
        browseGray,
        // The Pockets menu's.
        putInPocket1,
        putInPocket2,
        putInPocket3,
        unloadPocket1,
        unloadPocket2,
        unloadPocket3,
        newNote,
        // The Go menu's.
        back,
        forward,
        enclosingFolder,
        home,
        computerRoot,
        goToFolder,
        connectToServer,
        matchOtherPane,
        swapPanes,
        nextPane,
        twoPanes,
        threePanes,
        fourPanes,
        nextTab,
        previousTab,
        // The View menu's.
        dualPane,
        sidebar,
        inspector,
        themes,
        fontManager,
        shadingNone,
        shadingZebra,
        shadingGradient,
        shadingBySize,
        shadingByDate,
        strongerShading,
        subtlerShading,
        functionKeyBar,
        commandLine,
        shortcutBar,
        systemMonitor,
        shareShelf,
        meetingsButton,
        showHiddenFiles,
        showPackageContents,
        foldersFirst,
        viewList,
        viewIcons,
        viewImages,
        viewVideo,
        viewPreviewPane,
        viewSlides,
        largerPreviews,
        smallerPreviews,
        calculateFolderSizes,
        refresh,
    };
    static constexpr size_t kCommandCount = size_t(Command::refresh) + 1;
    // Every command, in declaration order.
    static constexpr std::array<Command, kCommandCount> allCommands = [] {
        std::array<Command, kCommandCount> all{};
        for (size_t index = 0; index < kCommandCount; ++index)
            all[index] = Command(index);
        return all;
    }();

    CommandTable(AppState& app, QuitCoordinator& quit, QObject* parent = nullptr);

    QAction& action(Command command) const { return *actions_[size_t(command)]; }
    // Every action, in the order of allCommands.
    QList<QAction*> actions() const { return {actions_.begin(), actions_.end()}; }

    static bool isToggle(Command command);
    // The state's value a toggle shows; none for every other command.
    std::optional<bool> isOn(Command command) const;

    // The pocket (from 0) of a put or unload command.
    static std::optional<int> pocketOf(Command command);

private:
    void run(Command command);
    // Sets every toggle's check mark from the state.
    void showToggles();

    AppState& app_;
    QuitCoordinator& quit_;
    std::array<QAction*, kCommandCount> actions_{};
};

} // namespace tarnwick
