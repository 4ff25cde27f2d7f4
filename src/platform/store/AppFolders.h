#pragma once

#include <QString>

namespace tarnwick::AppFolders {

// The per-user folders the system keeps its own files in, following the XDG
// base directories (XdgFolders). Each is created on first use; a folder that
// cannot be created is still returned so the caller's own file operation
// reports it.

// $XDG_DATA_HOME/Tarnwick: journal, themes, command history, indexes.
QString applicationData();
// Where applicationData() is, for a lookup that must not touch the disk;
// the folder is not created.
QString applicationDataPath();
// $XDG_DATA_HOME/Tarnwick/bin: the program's own tool folder, looked in
// first for the outside programs it runs; not created.
QString toolsPath();
// $XDG_CACHE_HOME/Tarnwick: anything that can be rebuilt.
QString caches();
// $XDG_STATE_HOME/Tarnwick/Logs.
QString logs();
// $XDG_CONFIG_HOME/Tarnwick: the settings document.
QString configuration();

// A file inside the application-data folder, e.g. dataFile("journal.json").
QString dataFile(const QString& name);

} // namespace tarnwick::AppFolders
