#pragma once

#include "platform/files/ContentTypes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <fcntl.h>

#include <mutex>
#include <optional>

// What the file system tells about one item, read the way a file list needs
// it: one status request per item, the content type from its name.
//
// Contract on Linux:
// - `read` makes one `statx` call that does not follow a symbolic link: the
//   values describe the link itself. `readTarget` follows links.
// - Every field of a successful read is present except: `fileSize` and
//   `totalFileAllocatedSize` (absent for folders), `creationDate` (absent
//   where the file system keeps no birth time), `addedToDirectoryDate`
//   (always absent: Linux does not record it) and `contentType` (absent when
//   the name matches no type; folders have the folder type).
// - Hidden: a name that starts with "." or is listed, one name a line, in the
//   `.hidden` file of its folder (the desktop's convention). Each folder's
//   `.hidden` is read once per FileResources object.
// - Packages are folders with one of the bundle extensions shown as one file
//   (app, bundle, framework, plugin, rtfd, sparsebundle, photoslibrary, ...).
// - Applications are `.desktop` files, executable files ending in
//   ".AppImage" and folders ending in ".app".
// - Alias files do not exist here: `isAliasFile` is always false.
// - Dates are in UTC. Paths are path text (NativePath.h), so names that
//   are not UTF-8 are read too; `name` is their display text.
// - One object serves one listing and may be shared by its worker threads;
//   a worker with its own object never waits for another.
namespace tarnwick {

class FileResources {
public:
    struct Values {
        std::optional<QString> name;
        std::optional<bool> isDirectory;
        std::optional<bool> isPackage;
        std::optional<bool> isSymbolicLink;
        std::optional<bool> isHidden;
        std::optional<bool> isApplication;
        std::optional<qint64> fileSize;
        std::optional<qint64> totalFileAllocatedSize;
        std::optional<QDateTime> contentModificationDate;
        std::optional<QDateTime> creationDate;
        std::optional<QDateTime> addedToDirectoryDate;
        std::optional<ContentType> contentType;
        std::optional<bool> isAliasFile;
    };

    // What a symbolic link leads to.
    struct Target {
        bool isDirectory = false;
        bool isPackage = false;
    };

    // The values of the item at `path` (absolute, no trailing "/"); none when
    // it cannot be read at all (gone, no permission on its folder).
    std::optional<Values> read(const QString& path);

    // How readEntry reaches an entry and what it looks up besides its status.
    struct EntryReading {
        // A descriptor of the entry's folder, for a walk by descriptor: the
        // entry is read by its name there, not by its whole path. AT_FDCWD:
        // by its whole path.
        int folder = AT_FDCWD;
        // Whether the content type is looked up by the name; when not, the
        // values have none (folders keep the folder type).
        bool contentType = true;
    };

    // The same for the entry `name` (path text, one component) of the folder
    // `folder` (path text), whose whole path's bytes the caller already has
    // as `path`: a listing reads every entry this way without taking a path
    // apart again.
    std::optional<Values> readEntry(const QByteArray& path, const QString& folder,
                                    const QString& name);
    std::optional<Values> readEntry(const QByteArray& path, const QString& folder,
                                    const QString& name, const EntryReading& reading);

    // Whether the item, with every symbolic link in its path resolved, is a
    // folder or a package; none when that cannot be read (a dangling link).
    static std::optional<Target> readTarget(const QString& path);

private:
    bool isListedHidden(const QString& folder, const QString& name);

    std::mutex mutex_;
    QHash<QString, QSet<QString>> hiddenNames_;
    // The folder asked about last and its hidden names: a listing asks with
    // one folder text for all its entries, known again by its data without
    // being hashed. Holding the text keeps its data from being reused.
    std::optional<QString> lastFolder_;
    QSet<QString> lastHiddenNames_;
    ContentTypes contentTypes_;
};

// The part of a file name after its last dot; empty when there is no dot, the
// only dot leads the name (".profile") or ends it.
QString pathExtension(QStringView fileName);

// Whether a folder of that name is a package, shown and measured as one file.
bool isPackageName(QStringView name);

} // namespace tarnwick
