/*
 * Picks the media a run works on, measures it and saves its notes as a Markdown file. The saved
 * file's stamp links one write to the next: writeNotes returns it, and the caller hands it back as
 * `replacing` so that an untouched file can be written over.
 */
#include "capture/callnotes/CallNotesFiles.h"

#include "core/files/FolderPaths.h"
#include "core/recordings/MediaVideoCheck.h"
#include "media/audio/AudioExtensions.h"
#include "media/convert/MediaOutput.h"
#include "media/video/MediaFile.h"
#include "platform/files/NativePath.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

#include <QSaveFile>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::CallNotes {
namespace {

// The entry at `file` as it stands; none when it is not a regular file.
std::optional<Written> stamp(const QUrl& file)
{
    struct stat entry {};
    // lstat does not follow links, so a symbolic link in the file's place counts as no regular
    // file.
    if (::lstat(nativePath(file).constData(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return std::nullopt;
    return Written{file, entry.st_dev, entry.st_ino, qint64(entry.st_size),
                   qint64(entry.st_mtim.tv_sec) * 1'000'000'000 + entry.st_mtim.tv_nsec};
}

} // namespace

std::optional<QUrl> pickMedia(const QList<QUrl>& sources)
{
    // Walks from the back, so the first match is the last usable source.
    for (auto at = sources.rbegin(); at != sources.rend(); ++at) {
        const QString extension = pathExtension(lastPathComponent(*at)).toLower();
        if (MediaConvert::audioExtensions().contains(extension) || MediaConvert::isVideo(*at, extension))
            return *at;
    }
    return std::nullopt;
}

double mediaDuration(const QUrl& file)
{
    const std::optional<MediaFile> media = MediaFile::open(nativePath(file));
    return media ? media->duration() : 0;
}

NotesFileFailure::NotesFileFailure(const QUrl& source)
    : Error(localized(u"The notes are ready, but couldn't be saved next to “%1”. Use Copy notes, or move the file to "
                      u"a folder that can be written to."_s)
                .arg(displayName(source)))
{
}

Written writeNotes(const QString& text, const QUrl& source, const std::optional<Written>& replacing)
{
    // A missing file has no stamp and so never equals `replacing`; it takes the second branch,
    // like an edited one.
    QUrl target;
    // Notes the user edited since they were written are theirs: the new
    // ones go beside them.
    if (replacing && stamp(replacing->file) == replacing)
        target = replacing->file;
    else if (replacing)
        target = MediaConvert::outputURL(nameWithoutExtension(replacing->file), u"md"_s,
                                         fileURL(parentPath(replacing->file)));
    else
        target = MediaConvert::outputURL(nameWithoutExtension(source) + u" notes"_s, u"md"_s,
                                         fileURL(parentPath(source)));
    QSaveFile saving(pathText(nativePath(target)));
    const QByteArray bytes = text.toUtf8();
    // Until commit the bytes sit in a temporary file, so a failed or short write leaves an
    // existing target as it was.
    if (!saving.open(QIODevice::WriteOnly) || saving.write(bytes) != bytes.size() || !saving.commit())
        throw NotesFileFailure(source);
    // Taken only after commit, which renames the temporary file into place and so gives the target
    // a new inode.
    const std::optional<Written> written = stamp(target);
    if (!written)
        throw NotesFileFailure(source);
    return *written;
}

} // namespace tarnwick::CallNotes
