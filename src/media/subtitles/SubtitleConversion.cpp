/*
 * Converts one subtitle file in a straight line: read the bytes, decode them to text, parse the
 * cues, render them in the new format and write the result. Each step before the write throws if
 * it yields nothing usable, so a bad source leaves the folder untouched.
 */
#include "media/subtitles/SubtitleConversion.h"

#include "core/files/FolderPaths.h"
#include "media/subtitles/SubtitleFailure.h"
#include "media/subtitles/SubtitleOutput.h"
#include "media/subtitles/SubtitleReaders.h"
#include "media/subtitles/SubtitleText.h"
#include "media/subtitles/SubtitleWriters.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

namespace tarnwick::SubtitleConvert {
namespace {

// Far beyond any subtitle file; a larger one is not read into memory.
constexpr qint64 kLargestFile = 256 * 1024 * 1024;

} // namespace

QUrl convert(const QUrl& source, Format format, const QUrl& folder)
{
    const QString name = lastPathComponent(source);
    const WholeFile file = readWholeFile(nativePath(source), kLargestFile);
    if (file.error != 0)
        throw Failure::unreadable(name);
    const std::optional<QString> text = decodeText(file.content);
    if (!text)
        throw Failure::unreadable(name);
    // The extension is lower-cased first, so "TALK.SRT" is read the same way as "talk.srt".
    const QList<Cue> read = cues(*text, pathExtension(name).toLower());
    if (read.isEmpty())
        throw Failure::empty(name);
    const QString baseName = nameWithoutExtension(source);
    // The base name serves twice, as the title given to the renderer and as the wanted file name.
    return writeSubtitleFile(render(read, format, baseName), baseName, format.fileExtension(), folder);
}

} // namespace tarnwick::SubtitleConvert
