#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace tarnwick {

// The key combinations that help texts quote and menus bind, in one table so
// a text never names a key the menu does not answer to. Written with the
// Linux key names: Ctrl where the program's designs say ⌘, Alt for ⌥ and
// Shift for ⇧. No default uses Meta (the desktop keeps Super for itself), and
// no two commands share a combination: Qt runs neither of two that do.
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
    closeTab,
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
    // The application menu's.
    settings,
    quit,
    // The Edit menu's.
    cut,
    copy,
    paste,
    moveItemsHere,
    copyPath,
    shareCopyLink,
    selectAll,
    invertSelection,
    advancedSelection,
    // The Tags menu's.
    tagRed,
    tagBlue,
    tagOrange,
    tagGray,
    clearTags,
    // The Pockets menu's.
    putInPocket1,
    putInPocket2,
    putInPocket3,
    unloadPocket1,
    unloadPocket2,
    unloadPocket3,
    // The Go menu's (back, forward and the enclosing folder are above).
    home,
    connectToServer,
    nextPane,
    nextTab,
    previousTab,
    // The View menu's (the sidebar and the view modes are above).
    dualPane,
    inspector,
    themes,
    fontManager,
    strongerShading,
    subtlerShading,
    commandLine,
    shortcutBar,
    systemMonitor,
    showHidden,
    largerPreviews,
    smallerPreviews,
    calculateFolderSizes,
    refresh,
    // The Tools menu's (Connect to Server and Font Manager are above).
    ask,
    askByVoice,
    visualSearch,
    convert,
    findFiles,
    findDuplicates,
    sizeMap,
    operationJournal,
    comparePanes,
    compareByContent,
    visualDiff,
    preflight,
    brandGuardian,
    reduceFileSize,
    upscale,
    editImage,
    allTools,
    downloadVideo,
    callNotes,
    playSequence,
    recordRegion,
    recordFullScreen,
    recordWindow,
    stopRecording,
    // The photo editor's, while it is the tool in front.
    photoBeforeAfter,
    photoUndo,
    photoRedo,
    photoSave,
};

QKeySequence keySequence(Shortcut shortcut);
// Every combination the command answers to, keySequence first: a second
// one where keyboards deliver the same keys otherwise (Shift+. as ">").
QList<QKeySequence> keySequences(Shortcut shortcut);
// The combination as the user reads it ("Ctrl+1").
QString keyHint(Shortcut shortcut);
// A control's help with its key: "Back (Alt+Left)", the title localized.
QString withKeyHint(const char* title, Shortcut shortcut);

} // namespace tarnwick
