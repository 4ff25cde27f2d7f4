/*
 * Turns what yt-dlp left in the work folder into one file in the user's folder. finish picks its
 * candidates from finishedFiles, joins them when there is no ffmpeg, and hands the result to
 * deliver; makeMP3 converts a sound file separately. Both ways end in delivered, which records the
 * new entry or removes it after a late stop. An empty result means stopped, while failures are
 * thrown.
 */
#include "media/download/DownloadFinish.h"

#include "core/fileops/FileCopier.h"
#include "core/files/FreeNames.h"
#include "media/audio/AudioConvert.h"
#include "media/convert/ConvertError.h"
#include "media/download/DownloadSentences.h"
#include "media/download/InstallHints.h"
#include "media/download/MediaTracks.h"
#include "media/download/Playability.h"
#include "media/download/StreamJoin.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

// Without a slash lastIndexOf gives -1, so the slice starts at 0 and keeps the whole path.
QString nameOf(const QByteArray& path) { return pathText(path.sliced(path.lastIndexOf('/') + 1)); }

std::optional<Delivered> delivered(const QUrl& file, std::optional<QString> note,
                                   const std::function<bool()>& stopped)
{
    const QByteArray path = nativePath(file);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        throw DownloadError(localized(u"yt-dlp finished, but no file appeared."_s));
    // The file already lies in the user's folder here, so a stop has to remove it, not just
    // return.
    if (stopped()) {
        ::unlink(path.constData());
        return std::nullopt;
    }
    return Delivered{file, std::move(note), status.st_dev, status.st_ino};
}

} // namespace

bool isFinishedFile(const QByteArray& path)
{
    if (!isRegularFile(path))
        return false;
    // Lower-cased first, so the patterns below need only small letters.
    const QString name = nameOf(path).toLower();
    if (name.endsWith(u".part"_s) || name.endsWith(u".ytdl"_s))
        return false;
    // "clip.mp4.part-frag12" is caught here and "clip.temp.mp4" by the next pattern; neither ends
    // in ".part", so the test above lets them through.
    static const IcuRegex fragment(uR"(\.part-frag\d+(\.part)?$)"_s);
    static const IcuRegex temporary(uR"(\.temp\.[a-z0-9]+$)"_s);
    return !fragment.matches(name) && !temporary.matches(name);
}

QList<QByteArray> finishedFiles(const QByteArray& workFolder)
{
    QList<QByteArray> files;
    walkTree(workFolder, [&](const TreeEntry& entry) {
        const QByteArrayView relative = entry.relative;
        const qsizetype slash = relative.lastIndexOf('/');
        if (relative.sliced(slash + 1).startsWith('.'))
            return TreeStep::skipFolder;
        if (entry.isRegularFile && isFinishedFile(entry.path))
            files << entry.path;
        return TreeStep::goOn;
    });
    // The order of a folder walk is not fixed; sorting makes "the first file with a picture" in
    // finish the same for the same files.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<Delivered> deliver(const QByteArray& file, const QUrl& folder, const QString& name,
                                 const std::function<bool()>& stopped)
{
    const QUrl wanted = fileURL(nativePath(folder) + '/' + nativePath(name));
    // A name free when looked at may be taken before the move, which then
    // refuses it rather than replace it: look again a few times.
    for (int attempt = 0;; ++attempt) {
        const QUrl target = FileOps::numberedURL(wanted, true);
        try {
            FileCopier::move(fileURL(file), target, {}, stopped);
            return delivered(target, std::nullopt, stopped);
        } catch (const FileCopier::Cancelled&) {
            return std::nullopt;
        } catch (const PosixError& error) {
            // Attempts run from 0 to 4, so a name taken five times in a row is reported; other
            // errors go out at once.
            if (error.code() != EEXIST || attempt == 4)
                throw;
        }
    }
}

std::optional<Delivered> finish(const QByteArray& workFolder, Quality quality, const QUrl& folder, bool hasFFmpeg,
                                const std::function<bool()>& stopped)
{
    const QList<QByteArray> files = finishedFiles(workFolder);
    if (files.isEmpty())
        throw DownloadError(localized(u"yt-dlp finished, but no file appeared."_s));
    const bool sound = quality == Quality::audio;
    std::optional<Delivered> result;
    if (hasFFmpeg) {
        // yt-dlp merged picture and sound itself: the largest file is the video.
        const auto size = [](const QByteArray& path) {
            struct stat status {};
            // A file that cannot be looked at counts as empty and so loses to any other.
            return ::lstat(path.constData(), &status) == 0 ? status.st_size : 0;
        };
        QByteArray largest = files.first();
        // Strictly larger, so of equal files the first by path stays.
        for (const QByteArray& file : files)
            if (size(file) > size(largest))
                largest = file;
        result = deliver(largest, folder, nameOf(largest), stopped);
    } else {
        std::optional<QByteArray> picture;
        std::optional<QByteArray> soundFile;
        for (const QByteArray& file : files) {
            if (stopped())
                return std::nullopt;
            const TrackPresence tracks = trackPresence(file);
            // A file with both picture and sound is never taken as the sound file, not even when a
            // picture was found before it.
            if (tracks.picture && !picture)
                picture = file;
            else if (tracks.sound && !tracks.picture && !soundFile)
                soundFile = file;
        }
        std::optional<QByteArray> chosen = sound ? soundFile : picture;
        if (!sound && !picture)
            throw DownloadError(localized(u"This site gave sound only — its video needs ffmpeg. In Terminal: "_s)
                                + ffmpegInstallCommand());
        // Reached without a choice only for a sound quality, as a video without a picture has
        // thrown above.
        if (!chosen)
            throw DownloadError(Sentences::cannotReadFile());
        QList<QByteArray> inputs{*chosen};
        if (!sound && soundFile)
            inputs << *soundFile;
        // Written into the work folder after the files were listed, so it is not among its own
        // inputs.
        const QByteArray joined = workFolder + (sound ? "/joined.m4a" : "/joined.mp4");
        if (!join(inputs, joined, stopped))
            return std::nullopt;
        // Only the last extension is replaced: "clip.f137.webm" becomes "clip.f137.mp4".
        const QString name = QFileInfo(nameOf(*chosen)).completeBaseName() + (sound ? u".m4a"_s : u".mp4"_s);
        result = deliver(joined, folder, name, stopped);
    }
    // Checked after the move, on the file in its final place; a problem adds a note and does not
    // undo the delivery.
    if (result)
        result->note = playbackProblem(nativePath(result->file), !sound);
    return result;
}

QUrl mp3Destination(const QUrl& sound, const QUrl& folder)
{
    const QString name = QFileInfo(sound.fileName()).completeBaseName() + u".mp3"_s;
    // The name is free only at this moment; nothing reserves it.
    return FileOps::numberedURL(fileURL(nativePath(folder) + '/' + nativePath(name)), true);
}

std::optional<Delivered> makeMP3(const QUrl& sound, const QUrl& folder, const std::function<bool()>& stopped)
{
    MediaConvert::AudioOptions options;
    options.bitrate = 320'000;
    options.depth = MediaConvert::AudioDepth::source;
    try {
        const QUrl made = MediaConvert::convertAudio(sound, mp3Destination(sound, folder), MediaConvert::AudioFormat::mp3,
                                                     options, {}, stopped);
        // Uses the address the conversion returned, not the one asked for, so the recorded entry
        // is the file really made.
        return delivered(made, std::nullopt, stopped);
    } catch (const MediaConvert::ConvertError& error) {
        // A cancelled conversion is reported as none, as in deliver, so callers see a stop the
        // same way from both.
        if (error.reason() == MediaConvert::ConvertError::Reason::cancelled)
            return std::nullopt;
        throw;
    }
}

} // namespace tarnwick::VideoDownload
