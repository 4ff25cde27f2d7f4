#pragma once

#include <QString>
#include <QStringList>

// Where the program looks for the optional outside programs it runs, and
// the PATH it starts them with. No state; any thread.
namespace tarnwick::ToolFolders {

// Where optional tools are looked for, in order: the program's own tool
// folder ($XDG_DATA_HOME/Tarnwick/bin), ~/.local/bin, /usr/local/bin and
// /usr/bin. Recomputed on each call; only absolute folders are given.
QStringList searchFolders();
// The PATH engine processes run with: the search folders, then /bin,
// /usr/sbin and /sbin, joined with ":". Never holds an empty or relative
// entry, so a child never looks in whatever folder it starts in.
QString searchPath();

} // namespace tarnwick::ToolFolders
