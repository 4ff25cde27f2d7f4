#pragma once

#include <QUrl>

// Where members of browsed archives are extracted to be opened, previewed
// or copied out: folders inside the program's own cache folder
// ($XDG_CACHE_HOME/Tarnwick/Archives), emptied when the program quits.
namespace tarnwick::Archive {

// The folder for the archive's members: the Archives folder joined with the
// archive's name without its last extension. Creates nothing.
QUrl temporaryFolder(const QUrl& archive);

// Makes the Archives folder for this user alone (0700) when missing, and
// checks that it is ours: a real folder, owned by this user, that no one
// else may enter. Throws ArchiveError::toolFailed otherwise, so nothing is
// extracted where someone else could plant or read it.
void prepareTemporaryFolders();

// Empties the Archives folder, ignoring every failure. A link standing in
// its place is removed, never followed.
void removeTemporaryFolders();

} // namespace tarnwick::Archive
