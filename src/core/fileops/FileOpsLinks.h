#pragma once

#include <QList>
#include <QUrl>

// Small services of the file context menus: aliases, a terminal at a folder
// and the paths of items as text. None records a journal entry; callers
// refresh the listings where something was made.
namespace tarnwick::FileOps {

// Makes an alias of each item in `folder`: a symbolic link to the item's
// absolute path named after it with " alias", freed by the copy rule
// (duplicateURL), so a second alias of an item gets the next free name.
// An item that is gone is passed over, and so is a link that cannot be
// made; nothing is said. Main thread.
void makeAliases(const QList<QUrl>& urls, const QUrl& folder);

// Opens the desktop's terminal (TerminalProgram::find) with `folder` as its
// working folder. The folder is never part of a command
// line, so any name is safe. A failure to start goes unnoticed.
void openInTerminal(const QUrl& folder);

// Puts the items' paths on the clipboard as plain text, one a line with no
// line feed after the last. An empty list only sounds the beep and leaves
// the clipboard alone. Main thread.
void copyPaths(const QList<QUrl>& urls);

} // namespace tarnwick::FileOps
