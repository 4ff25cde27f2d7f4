#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The XDG base folders, read from the environment in this one place. The
// base-directory rules say a path in these variables must be absolute and a
// relative one is to be ignored: it would put the user's files wherever the
// program happens to be started. An unset, empty or relative variable
// gives the default below. Nothing here touches the disk.
namespace tarnwick::XdgFolders {

// $XDG_DATA_HOME, else ~/.local/share.
QString dataHome();
// $XDG_CONFIG_HOME, else ~/.config.
QString configHome();
// $XDG_CACHE_HOME, else ~/.cache.
QString cacheHome();
// $XDG_STATE_HOME, else ~/.local/state.
QString stateHome();
// The absolute entries of $XDG_DATA_DIRS in order, else /usr/local/share
// and /usr/share.
QStringList dataDirs();
// $XDG_RUNTIME_DIR; nothing when it is unset or relative.
std::optional<QString> runtimeDir();

} // namespace tarnwick::XdgFolders
