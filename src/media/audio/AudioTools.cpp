/*
 * Looks both programs up again on each call and leaves the deadlines at their defaults.
 */
#include "media/audio/AudioTools.h"

#include "media/convert/MediaTools.h"

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

AudioTools AudioTools::found()
{
    return {toolURL(u"ffmpeg"_s), toolURL(u"lame"_s), {}};
}

} // namespace tarnwick::MediaConvert
