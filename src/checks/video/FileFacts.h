#pragma once

#include "checks/preflight/PreflightMeasurements.h"

#include <QString>
#include <QUrl>

namespace tarnwick {
class MediaFile;
}

// The first phases of a video measurement: what a file is before its
// tracks are looked at. Its kind, name, extension and container come from
// its name alone, its size from the disk; its duration, track counts,
// encoder and creation date from the opened file. Blocking; any thread.
namespace tarnwick::VideoPreflight {

// The container a lower-case extension names ("mov" "QuickTime MOV", "mkv"
// "Matroska", "aif" "AIFF" …); any other extension in capitals ("TS",
// "OPUS"), empty for none.
QString containerName(const QString& ext);

// The record a measurement of `file` starts from: `audio` for an audio
// extension, else `video`; the file's name as it is, its extension in
// lower case, its container, and its size following links (0 when it
// cannot be read); every other field at its start.
Preflight::Measurements startingMeasurements(const QUrl& file);

// The duration, the number of video, sound, timecode and other tracks,
// the encoder and the creation date of the opened file.
void readFileFacts(const MediaFile& media, Preflight::FileInfo& file);

} // namespace tarnwick::VideoPreflight
