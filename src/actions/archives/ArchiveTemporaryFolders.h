#pragma once

#include <QUrl>

// Where members of browsed archives are extracted to be opened, previewed
// or copied out: folders inside the program's own cache folder
// ($XDG_CACHE_HOME/Tarnwick/Archives), emptied when the program quits.
namespace tarnwick::Archive {

// The folder for the archive's members: the Archives folder joined with the
// archive's name without its last extension. Creates nothing.
QUrl temporaryFolder(const QUrl& archive);

// Empties the Archives folder, ignoring every failure. A link standing in
// its place is removed, never followed.
void removeTemporaryFolders();

} // namespace tarnwick::Archive
