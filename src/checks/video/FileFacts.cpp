/*
 * Gathers what is known of a file in two steps. startingMeasurements needs just the URL and the
 * disk entry and creates the record, so a name, kind and container exist even before the media is
 * opened. readFileFacts then adds to that record what the opened file states.
 */
#include "checks/video/FileFacts.h"

#include "media/audio/AudioExtensions.h"
#include "media/video/MediaFile.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/FileResources.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {

QString containerName(const QString& ext)
{
    static const QHash<QString, QString> names{
        {u"mov"_s, u"QuickTime MOV"_s}, {u"mp4"_s, u"MP4"_s},   {u"m4v"_s, u"M4V"_s},   {u"mxf"_s, u"MXF"_s},
        {u"avi"_s, u"AVI"_s},           {u"mkv"_s, u"Matroska"_s}, {u"webm"_s, u"WebM"_s}, {u"wav"_s, u"WAV"_s},
        {u"aif"_s, u"AIFF"_s},          {u"aiff"_s, u"AIFF"_s}, {u"mp3"_s, u"MP3"_s},   {u"m4a"_s, u"M4A"_s},
        {u"flac"_s, u"FLAC"_s},         {u"caf"_s, u"CAF"_s},
    };
    // The keys are lower case and matched exactly, so "ts" falls through to "TS" and "MOV" would
    // miss its entry.
    return names.value(ext, ext.toUpper());
}

Preflight::Measurements startingMeasurements(const QUrl& file)
{
    const QString name = file.fileName();
    const QString ext = pathExtension(name).toLower();
    // The kind is fixed at construction from the extension, whatever tracks the file turns out to
    // hold.
    Preflight::Measurements measurements(MediaConvert::audioExtensions().contains(ext) ? Preflight::Kind::audio
                                                                                       : Preflight::Kind::video);
    measurements.file.name = name;
    measurements.file.ext = ext;
    measurements.file.container = containerName(ext);
    if (const std::optional<EntryStatus> status = targetStatus(nativePath(file)))
        measurements.file.sizeBytes = status->size;
    return measurements;
}

void readFileFacts(const MediaFile& media, Preflight::FileInfo& file)
{
    file.duration = media.duration();
    // The counters are raised from their present values, so the record must be fresh: a second
    // call on it would double the counts.
    for (const AVStream* stream : media.streams()) {
        switch (MediaFile::role(*stream)) {
        case MediaFile::Role::video: ++file.videoStreams; break;
        case MediaFile::Role::audio: ++file.audioStreams; break;
        case MediaFile::Role::timecode: ++file.timecodeStreams; break;
        case MediaFile::Role::other: ++file.otherStreams; break;
        }
    }
    file.encoder = media.encoder();
    file.created = media.creationDate();
}

} // namespace tarnwick::VideoPreflight
