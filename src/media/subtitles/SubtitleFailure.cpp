/*
 * Builds the three kinds of Failure, each pairing its reason and the bare file name with a
 * localized message that already has the name put in, so callers can branch on the reason without
 * looking into the message.
 */
#include "media/subtitles/SubtitleFailure.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {

Failure Failure::unreadable(const QString& fileName)
{
    return {Reason::unreadable, fileName, localized(u"%1: the file can't be read as text."_s).arg(fileName)};
}

Failure Failure::empty(const QString& fileName)
{
    return {Reason::empty, fileName, localized(u"%1: no subtitles with timing were found."_s).arg(fileName)};
}

Failure Failure::noSubtitles(const QString& fileName)
{
    return {Reason::noSubtitles, fileName,
            localized(u"%1 has no subtitle track (burned-in subtitles are part of the picture and can't be taken "
                      "out)."_s)
                .arg(fileName)};
}

} // namespace tarnwick::SubtitleConvert
