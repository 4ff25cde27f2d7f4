#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace tarnwick {

// The keys of a desktop entry's main group ("[Desktop Entry]") with their
// values, both trimmed, from the file at `path`; a localised key keeps its
// brackets ("Name[de]"). A key given twice keeps its first value. None when
// the file cannot be read: only a regular file of a desktop entry's size is
// (WholeFile.h), so a pipe or a device at the name never holds the caller.
// Any thread.
std::optional<QHash<QString, QString>> desktopEntryKeys(const QString& path);

} // namespace tarnwick
