#pragma once

#include "core/panes/PaneSide.h"

class QKeyEvent;

namespace tarnwick {

class AppState;
class TabModel;

// The keys every file view of a pane gives its selection: Space
// (SelectionCommands::spaceAction: sizes a selection of folders, else the view
// action), Return and Enter (the side made active, then the selection opened
// as by the Open command: a file with its application, a folder entered;
// F2 renames). Delete, Shift+Delete and Backspace are no view's:
// they are the keys of the command table's Move to Trash, Delete
// Immediately and Enclosing Folder, taken by the window before any view.
//
// Contract:
// - Nothing is taken while a text object (an inline editor) has the focus
//   or the tab edits a comment, for a repeat of a held key, or with a
//   modifier held.
// - Return is taken only with something selected, Space only
//   when spaceAction acts (a selection without the parent row alone); an
//   untaken key leaves the active side as it was.
// Main thread.
namespace SelectionKeys {

// True when the key was taken.
bool handle(AppState& app, TabModel& tab, PaneSide side, const QKeyEvent& event);
// Whether the keys of a file view belong to an editor now.
bool typingElsewhere(const TabModel& tab);

} // namespace SelectionKeys

} // namespace tarnwick
