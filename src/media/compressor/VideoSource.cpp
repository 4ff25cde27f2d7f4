/*
 * Supplies the reduction with its error texts for unreadable videos and with the source's bit
 * rates. Both functions work from values handed in and open no file.
 */
#include "media/compressor/VideoSource.h"

#include "core/files/FolderPaths.h"
#include "media/convert/MediaSource.h"
#include "platform/files/FileResources.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

CompressError unreadableVideoError(const QUrl& video, bool audioOnly)
{
    const QString name = lastPathComponent(video);
    const QString ext = pathExtension(name).toLower();
    // Tested before the extension, so a sound-only file in a foreign container is pointed to
    // Convert instead of being told to re-save as MP4.
    if (audioOnly)
        return CompressError::failed(name, u"it has sound but no video track, and Reduce Size makes videos smaller. "
                                           "To shrink the sound, use Convert and save it as AAC or MP3."_s);
    if (MediaConvert::foreignVideoExtensions().contains(ext))
        return CompressError::failed(name, u"Tarnwick has no reader for "_s + ext.toUpper()
                                               + u" files, so it can’t be reduced here. Save it as MP4 in HandBrake "
                                                 "or VLC first, then reduce the MP4."_s);
    if (ext == u"avi"_s)
        return CompressError::failed(name, u"Tarnwick reads only some AVI files, and not this one — its video codec "
                                           "isn’t supported. Save it as MP4 in HandBrake or VLC first, then reduce "
                                           "the MP4."_s);
    return CompressError::failed(name, u"Tarnwick can’t open this video — the file is damaged, still being copied, "
                                       "or its codec isn’t supported. If it plays in VLC, save it from there as MP4 "
                                       "and reduce the MP4."_s);
}

SourceBitrates sourceBitrates(const MediaProbe::Stream& video, const MediaProbe::Stream* audio, qint64 bytes,
                              double seconds)
{
    // A negative stated rate is treated as unknown.
    const qint64 sound = audio ? std::max<qint64>(audio->bitRate, 0) : 0;
    // A rate the stream states is taken as it is; the sound is not subtracted from it.
    if (video.bitRate > 0)
        return {video.bitRate, sound};
    if (seconds > 0) {
        // 10,000,000 bytes over 40 seconds average 2,000,000 bit/s; with sound at 128,000 the
        // video gets 1,872,000. A sound rate above the average gives 0, which SourceBitrates reads
        // as not measured.
        const qint64 total = qint64(double(bytes) * 8 / seconds);
        return {std::max<qint64>(total - sound, 0), sound};
    }
    return {0, sound};
}

} // namespace tarnwick::Compressor
