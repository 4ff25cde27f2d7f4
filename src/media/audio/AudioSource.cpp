/*
 * Probes a source and returns its first sound track with a duration, turning an unreadable file
 * into an error that names it and says why.
 */
#include "media/audio/AudioSource.h"

#include "core/files/FolderPaths.h"
#include "media/convert/ConvertError.h"
#include "media/convert/MediaSource.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

const QSet<QString>& foreignAudioExtensions()
{
    static const QSet<QString> extensions{u"wma"_s, u"ape"_s, u"dsf"_s, u"dff"_s, u"mka"_s, u"ra"_s};
    return extensions;
}

AudioSource openAudio(const QUrl& source)
{
    const QString name = lastPathComponent(source);
    MediaProbe::Media media;
    try {
        media = readableMedia(source);
    } catch (const ConvertError& failure) {
        // Failures for other reasons pass through unchanged.
        if (failure.reason() != ConvertError::Reason::unreadable)
            throw;
        // The extension is looked at after the probe has failed, so a wma file that can be read is
        // opened like any other.
        const QString ext = pathExtension(name).toLower();
        if (foreignAudioExtensions().contains(ext))
            throw ConvertError::foreignContainer(name, ext.toUpper());
        throw ConvertError::failed(
            name, localized(u"Tarnwick can’t read it as sound — the file is damaged or still downloading."_s));
    }
    const MediaProbe::Stream* sound = media.first(MediaProbe::Stream::Type::audio);
    if (!sound)
        throw ConvertError::failed(name, localized(u"it has no sound to convert."_s));
    // A track without a duration of its own takes the file's, which may be 0 too, so callers must
    // handle 0.
    return {*sound, sound->duration > 0 ? sound->duration : media.duration};
}

} // namespace tarnwick::MediaConvert
