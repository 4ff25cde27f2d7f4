#pragma once

#include <QString>

// Where files fetched from saved servers wait to be opened or dragged out:
// the folder "Servers" inside the program's own cache folder
// ($XDG_CACHE_HOME/Tarnwick/Servers), a private place rather than a fixed
// name in the shared temporary folder, emptied when the program quits.

namespace tarnwick::ServerBrowser {

// The Servers folder's path (nothing is made).
QString temporaryFoldersRoot();

// Deletes the Servers folder with everything in it, ignoring every failure
// (a folder that is not there included). A link standing in its place is
// removed, never followed.
void removeTemporaryFolders();

} // namespace tarnwick::ServerBrowser
