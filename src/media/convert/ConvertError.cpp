/*
 * Builds the errors a media conversion reports, each pairing a reason that code can test with a
 * sentence for the user. The constructor is private, so callers go through these functions and a
 * reason keeps its own wording. Fixed wording is looked up in the translations first and the names
 * are put in afterwards, so the lookup key is the same for every file.
 */
#include "media/convert/ConvertError.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

ConvertError ConvertError::unreadable(const QString& name)
{
    return {Reason::unreadable,
            localized(u"Tarnwick can’t open %1 — the file is damaged or still being written."_s).arg(name)};
}

ConvertError ConvertError::unsupported(const QString& name)
{
    return {Reason::unsupported,
            localized(u"%1 can’t be saved in this format — ffmpeg refused this combination of codec and size."_s)
                .arg(name)};
}

ConvertError ConvertError::failed(const QString& name, const QString& detail)
{
    // Joined with + and not through arg, so a "%1" inside the detail stays as it is.
    return {Reason::failed, name + u": "_s + detail};
}

ConvertError ConvertError::noEncoder(const QString& format)
{
    return {Reason::noEncoder, localized(u"Tarnwick has no %1 encoder."_s).arg(format)};
}

ConvertError ConvertError::noTool(const QString& tool)
{
    // One arg call fills both places, as it replaces every "%1".
    return {Reason::noTool, localized(u"%1 is not installed — sudo apt install %1"_s).arg(tool)};
}

ConvertError ConvertError::foreignContainer(const QString& name, const QString& extension)
{
    // Two arguments in one call, so a "%2" inside the name stays as it is.
    return {Reason::foreignContainer,
            localized(u"%1: Tarnwick has no reader for %2 files like this one, so it can’t be converted here. Open "
                      "it in VLC and save it as MP4 (video) or WAV (sound) first."_s)
                .arg(name, extension)};
}

ConvertError ConvertError::missing(const QString& name)
{
    return {Reason::missing, localized(u"%1 isn’t there any more — it was moved, renamed or deleted."_s).arg(name)};
}

ConvertError ConvertError::cancelled() { return {Reason::cancelled, localized(u"Cancelled."_s)}; }

} // namespace tarnwick::MediaConvert
