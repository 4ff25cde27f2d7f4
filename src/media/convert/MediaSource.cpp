/*
 * Probes a source before its conversion and turns a failure into the error that tells the user
 * most. The extension is looked at only after the probe has failed, so an mkv that can be read is
 * accepted like any other file.
 */
#include "media/convert/MediaSource.h"

#include "core/files/FolderPaths.h"
#include "media/convert/ConvertError.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

const QSet<QString>& foreignVideoExtensions()
{
    static const QSet<QString> extensions{u"mkv"_s, u"webm"_s, u"mxf"_s, u"flv"_s, u"wmv"_s,
                                          u"ogv"_s, u"rm"_s,   u"rmvb"_s, u"vob"_s};
    return extensions;
}

MediaProbe::Media readableMedia(const QUrl& source)
{
    const QString name = lastPathComponent(source);
    const QByteArray path = nativePath(source);
    // Links followed: a link whose file is gone is missing too.
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        throw ConvertError::missing(name);
    if (std::optional<MediaProbe::Media> media = MediaProbe::probe(path))
        return std::move(*media);
    // Lower case to match the set: "clip.MKV" is looked up as "mkv" and named "MKV" in the error.
    const QString ext = pathExtension(name).toLower();
    if (foreignVideoExtensions().contains(ext))
        throw ConvertError::foreignContainer(name, ext.toUpper());
    // Many AVI files do get through the probe, so this advice is kept apart from the foreign
    // containers.
    if (ext == u"avi"_s)
        throw ConvertError::failed(
            name, localized(u"Tarnwick reads only some AVI files, and not this one — its video codec isn’t "
                            "supported. Re-save it as MP4 in HandBrake or VLC first."_s));
    throw ConvertError::unreadable(name);
}

} // namespace tarnwick::MediaConvert
