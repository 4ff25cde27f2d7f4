#pragma once

#include "media/download/VideoDownload.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <sys/types.h>

#include <functional>
#include <optional>

// What a download does once yt-dlp has ended well: finds the files it left
// in the work folder, joins separate picture and sound, moves the result
// into the user's folder under a free name and checks that it plays; and
// the MP3 made from a sound download. Blocking; not on the main thread.
// `stopped` is asked between the steps: none comes back once it said stop,
// and a file already moved for such a run is taken back.
namespace tarnwick::VideoDownload {

// A file delivered into the user's folder, with the entry the move made,
// so that a later removal takes that entry and nothing else.
struct Delivered {
    QUrl file;
    std::optional<QString> note;  // why it may not play
    dev_t device = 0;
    ino_t inode = 0;
};

// A file yt-dlp finished: a regular file (a link is none) whose lower-cased
// name does not end with ".part" or ".ytdl", nor match ".part-frag<n>" or
// ".temp.<ext>" at its end.
bool isFinishedFile(const QByteArray& path);

// The finished files anywhere below `workFolder`, hidden entries and
// folders left out, sorted by their paths.
QList<QByteArray> finishedFiles(const QByteArray& workFolder);

// Moves `file` into `folder` as `name`, or its first free numbered name
// ("name 2.mp4"), never over anything. None when stopped (nothing of it
// stays). Throws Error when the move fails.
std::optional<Delivered> deliver(const QByteArray& file, const QUrl& folder, const QString& name,
                                 const std::function<bool()>& stopped);

// The finishing of a download in `workFolder` into `folder`. With ffmpeg
// the largest finished file is the result (yt-dlp merged it); without, the
// first file with a picture joined with the first with sound only (for a
// sound quality the sound alone), named after the picture's file (".mp4",
// ".m4a" for sound). The note is playbackProblem's. Throws DownloadError
// (no file, sound only for a video, nothing readable, a failed join) or
// Error (a failed move).
std::optional<Delivered> finish(const QByteArray& workFolder, Quality quality, const QUrl& folder, bool hasFFmpeg,
                                const std::function<bool()>& stopped);

// Where the MP3 of `sound` goes in `folder`: its name with ".mp3" for the
// extension, numbered when taken.
QUrl mp3Destination(const QUrl& sound, const QUrl& folder);
// The sound file as a 320 kb/s MP3 in `folder` (MediaConvert::convertAudio,
// published without replacing anything). Throws its errors.
std::optional<Delivered> makeMP3(const QUrl& sound, const QUrl& folder, const std::function<bool()>& stopped);

} // namespace tarnwick::VideoDownload
