#pragma once

#include <QString>

namespace tarnwick {

// The user's login shell: SHELL when it names an absolute path, else the
// shell of the user's account entry when that is one, else /bin/sh, which
// every Debian system has. Read anew on each call; any thread.
QString loginShell();

} // namespace tarnwick
