/*
 * Builds the one set of lower-case sound extensions in a function-local static on the first call,
 * thread-safely, and returns a reference to it from then on.
 */
#include "media/audio/AudioExtensions.h"

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

const QSet<QString>& audioExtensions()
{
    static const QSet<QString> extensions{
        u"wav"_s, u"aif"_s, u"aiff"_s, u"aifc"_s, u"mp3"_s, u"m4a"_s, u"aac"_s, u"flac"_s,
        u"caf"_s, u"ogg"_s, u"oga"_s,  u"opus"_s, u"wma"_s, u"alac"_s, u"m4b"_s, u"ac3"_s,
        u"eac3"_s, u"ec3"_s, u"amr"_s, u"au"_s,  u"snd"_s, u"mp2"_s,  u"w64"_s,
    };
    return extensions;
}

} // namespace tarnwick::MediaConvert
