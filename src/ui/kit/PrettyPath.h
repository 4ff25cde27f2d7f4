#pragma once

#include <QString>

namespace tarnwick {

// A folder path as the tools' destination lines show it: the home folder
// at its start written "~" (only as a whole component, so /home/user2 stays
// itself beside /home/user), every "/" spaced as " / ", blanks trimmed from
// both ends: "~ / Desktop / Out", "/ Volumes / Disk / Out", "/" for the
// root. `home` is the home folder's path. Pure.
QString prettyPath(const QString& path, const QString& home);

} // namespace tarnwick
