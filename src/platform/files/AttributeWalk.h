#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace tarnwick {

// Looks at one extended attribute of every regular file in a folder tree: the
// stand-in for a metadata index query over a search scope. It walks with
// walkTree (FileSystem.h), leaves whole subtrees out (dot-folders, other file
// systems) and reads the attribute with one call per file, as fast as the
// system's own attribute tools.
//
// Contract on Linux:
// - `root` is a native path. Folders whose names begin with "." are not
//   entered; symbolic links are never followed; folders on another file
//   system than the root's are not entered. Folders that cannot be read are
//   passed over.
// - `found` gets the native path and the value of each regular file that
//   holds the attribute `name` (the caller's vocabulary, ExtendedAttributes.h).
// - `stopped` is asked between entries; once it answers true the walk ends.
// - Blocking; runs on the caller's thread and keeps no state.
void walkFileAttributes(const QByteArray& root, const QString& name,
                        const std::function<void(const QByteArray& path, QByteArrayView value)>& found,
                        const std::function<bool()>& stopped);

} // namespace tarnwick
