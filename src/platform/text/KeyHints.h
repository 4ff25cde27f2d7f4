#pragma once

#include <QKeySequence>
#include <QString>

namespace tarnwick {

// The key combinations that help texts quote and menus bind, in one table so
// a text never names a key the menu does not answer to. Written with the
// Linux key names: Ctrl where the program's designs say ⌘, Alt for ⌥, Meta
// for ⌃ and Shift for ⇧.
enum class Shortcut {
    viewList,
    viewIcons,
    viewImages,
    viewVideo,
    viewSlides,
    toggleSidebar,
    back,
    forward,
    enclosingFolder,
    newFolder,
    moveToTrash,
    filterFolder,
    // The File menu's.
    newTab,
    lockTab,
    lockTabAllowingChanges,
    returnToLockedFolder,
    open,
    quickLook,
    openInNewTab,
    showInEnclosingFolder,
    openInTerminal,
    editComment,
    rename,
    duplicate,
    extractHere,
    deleteImmediately,
    // The function keys the File menu binds without a modifier.
    editFile,        // F4
    copyToOtherPane, // F5
    moveToOtherPane, // F6
};

QKeySequence keySequence(Shortcut shortcut);
// The combination as the user reads it ("Meta+Ctrl+1").
QString keyHint(Shortcut shortcut);

} // namespace tarnwick
