#pragma once

#include "media/convert/MediaConvert.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the convert settings offer for a set of sources, decided from file
// extensions and a codec code alone: no disk, any thread.
namespace tarnwick::MediaConvert {

// The audio format a file's extension names (any letter case); none for
// other extensions, "m4a" among them.
std::optional<AudioFormat> audioFormat(const QUrl& file);

// The target a movie already is, from its extension and its video track's
// four-character code ("avc1", "hvc1", "apcn", "ap4h" …); none for other
// pairs, and for an MP4 or MOV without a code.
std::optional<VideoFormat> videoFormat(const QString& ext, const std::optional<QByteArray>& codec);

// Every audio format in order, less MP3 without an MP3 encoder and less the
// one format all the sources already are.
QList<AudioFormat> audioTargets(const QList<QUrl>& sources, bool mp3Available);

// The target to preselect: for lossy sources the first offered of WAV, AIFF,
// FLAC, AAC; as soon as one source is not lossy, of MP3, AAC, Ogg, WAV; else
// the first offered, or WAV when nothing is offered.
AudioFormat defaultAudioTarget(const QList<QUrl>& sources, bool mp3Available);

} // namespace tarnwick::MediaConvert
