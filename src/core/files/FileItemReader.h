#pragma once

#include "core/files/FileItem.h"
#include "platform/files/FileResources.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <fcntl.h>

#include <atomic>
#include <optional>

namespace tarnwick {

// Reads the items of a listing on one thread. Each worker of a listing has
// its own reader, with its own file resources and kind texts, so no worker
// waits for another on a lock; what they share is whether the volume refused
// extended attributes: after the first ENOTSUP, no worker asks again, and
// every later item has no tags and no comment, as the volume keeps none.
class FileItemReader {
public:
    // How much of each item the reader makes.
    enum class Detail {
        // Every field, as FileItem(url) has it.
        whole,
        // What a list of search hits shows and filters by: the URL, name,
        // the folder, package, link, hidden and application flags, size,
        // dates and extension, each as `whole` has it. The extended
        // attributes (tags, comment), the content type with the kind text
        // and the picture, movie and document flags, and the sort key and
        // folded name are not read: they keep FileItem's defaults.
        shown,
    };

    // `attributesRefused` is shared by the workers of one listing.
    explicit FileItemReader(std::atomic<bool>& attributesRefused, Detail detail = Detail::whole);

    // The item at `url`; see FileItem(const QUrl&).
    FileItem read(const QUrl& url);

    // The entry named `name` (its bytes, one component, neither "." nor "..")
    // of the folder `folder` (clean path text), whose bytes are
    // `folderBytes`: equal to the item read from the entry's URL, built
    // without taking that URL apart again. `descriptor`: the folder's, open,
    // for a walk by descriptor to have the entry read by its name there;
    // AT_FDCWD reads it by its whole path.
    FileItem readEntry(const QString& folder, const QByteArray& folderBytes, QByteArrayView name,
                       int descriptor = AT_FDCWD);

    // A member of an archive, as FileItem(entry, url, size, isSymlink, types)
    // makes it, with this reader's own type lookups and kind texts: the
    // workers that make a big archive folder's items then wait on no lock
    // that the others hold.
    FileItem member(const Archive::Entry& entry, const QUrl& url, std::optional<qint64> size, bool isSymlink);

private:
    // The item at `path` (text, no trailing "/"), whose bytes are `bytes` and
    // whose name as shown is `lastComponent`, from the values read there
    // (none: nothing could be read).
    FileItem build(const QUrl& url, const QString& path, const QByteArray& bytes,
                   const QString& lastComponent,
                   const std::optional<FileResources::Values>& readValues);
    std::optional<QSet<QString>> attributeNames(const QByteArray& bytes);
    // The kind text of the values read (none: nothing could be read).
    QString kindText(const FileResources::Values* values, bool isDirectory);
    // The lower-case extension of the name, shared by every item this reader
    // gives it: a folder of many files holds only a few extensions.
    QString extension(const QString& lastComponent);

    FileResources resources_;
    ContentTypes memberTypes_;
    // In front of FileItem's shared cache, also holding the types that have none.
    QHash<QString, std::optional<QString>> kindTexts_;
    QSet<QString> extensions_;
    QString folderKind_;                // the fallbacks, localised once
    QString documentKind_;
    std::atomic<bool>& attributesRefused_;
    Detail detail_;
};

} // namespace tarnwick
