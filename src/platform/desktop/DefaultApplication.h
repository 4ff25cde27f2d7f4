#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The desktop's default application for a type of content, as xdg-utils
// answers it: `xdg-mime query default <type>` names a desktop-file ID, which
// is found under "applications/" in the XDG data folders (the user's first),
// an ID with dashes also as the subfolders the dashes may stand for.
//
// Contract: blocking (runs xdg-mime), so called off the main thread. None
// when xdg-mime is missing, names nothing, or names an entry no data folder
// holds.
namespace tarnwick::DefaultApplication {

// The desktop entry file of the default application of `mimeType`.
std::optional<QUrl> forType(const QString& mimeType);

// The desktop entry file of `desktopID` ("org.gnome.gedit.desktop") in the
// XDG data folders; none when no folder holds it.
std::optional<QUrl> resolve(const QString& desktopID);

} // namespace tarnwick::DefaultApplication
