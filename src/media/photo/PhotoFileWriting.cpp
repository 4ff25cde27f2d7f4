/*
 * Writes encoded bytes to a hidden file first and gives it a visible name only by a rename that
 * refuses to replace anything. A save over the photo moves the photo to the Trash between those
 * two steps; every other save, and one whose name was taken in that gap, goes through the numbered
 * publishing loop.
 */
#include "media/photo/PhotoFileWriting.h"

#include "core/files/FolderPaths.h"
#include "files/clipboard/NoteFiles.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/trash/Trash.h"

#include <cerrno>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::PhotoFileWriting {
namespace {

// Names another program takes meanwhile before we give up.
constexpr int kPublishTries = 100;

class WriteError : public Error {
public:
    WriteError(const QUrl& url, int error)
        : Error(localized(u"Couldn’t write “%1”: %2"_s).arg(displayName(url), errorReason(error)))
    {
    }
};

// The hidden file of `bytes` beside `url`; throws WriteError.
QByteArray hiddenFile(const QUrl& url, const QByteArray& bytes, bool replacing)
{
    QByteArray written;
    if (const int error = writeHiddenFile(nativePath(url), bytes, replacing, written))
        throw WriteError(url, error);
    return written;
}

// The hidden file published at the first free name of `wanted`.
QUrl publishNew(const QByteArray& hidden, const QUrl& wanted)
{
    // Finding a free name and renaming to it are two steps, so another program can take the name
    // in between; EEXIST then asks for a fresh name.
    for (int attempt = 0;; ++attempt) {
        QUrl target;
        try {
            target = Clipboard::uniqueDestination(wanted);
        } catch (const Error&) {
            ::unlink(hidden.constData());
            throw;
        }
        const int error = renameWithoutReplacing(hidden, nativePath(target));
        if (error == 0)
            return target;
        // Any other error, or the hundredth clash, ends the loop and removes the hidden file.
        if (error != EEXIST || attempt + 1 == kPublishTries) {
            ::unlink(hidden.constData());
            throw WriteError(target, error);
        }
    }
}

} // namespace

QUrl writeEdited(const QUrl& url, bool asCopy, const QByteArray& bytes, ImageFormat format)
{
    const QStringList extensions = format.extensions();
    const QString extension = pathExtension(lastPathComponent(url)).toLower();
    // The photo's extension is lowercased, so "JPG" matches a listed "jpg".
    if (!asCopy && extensions.contains(extension)) {
        const QByteArray hidden = hiddenFile(url, bytes, true);
        try {
            // The new bytes are already complete on disk here, so a failed write never costs the
            // photo its place.
            trashItemReturningURL(url);
        } catch (const Error&) {
            ::unlink(hidden.constData());
            throw;
        }
        const int error = renameWithoutReplacing(hidden, nativePath(url));
        if (error == 0)
            return url;
        // The photo is in the Trash by now; only a taken name is worth another try.
        if (error != EEXIST) {
            ::unlink(hidden.constData());
            throw WriteError(url, error);
        }
        return publishNew(hidden, url);
    }
    // With "png" first, "beach.jpg" becomes "beach edited.png" as a copy and "beach.png"
    // otherwise.
    const QString newExtension = extensions.isEmpty() ? u"png"_s : extensions.first();
    const QString stem = nameWithoutExtension(url);
    const QString name = asCopy ? stem + u" edited."_s + newExtension : stem + u'.' + newExtension;
    const QUrl wanted = childURL(fileURL(parentPath(url)), name);
    return publishNew(hiddenFile(wanted, bytes, false), wanted);
}

} // namespace tarnwick::PhotoFileWriting
