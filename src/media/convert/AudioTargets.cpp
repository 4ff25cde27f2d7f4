/*
 * Decides which formats to offer and preselect from file extensions and a codec code. readSources
 * condenses the source list into a few facts in one walk; offeredTargets and the choice of a
 * default both work from that result, so the preselected format follows the same rules as the list
 * on offer.
 */
#include "media/convert/AudioTargets.h"

#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"

#include <QSet>

#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

QString lowerExtension(const QUrl& file) { return pathExtension(lastPathComponent(file)).toLower(); }

// Expects a lower-case extension, which lowerExtension supplies. An "m4a" falls through to none
// because such a file may hold different codecs.
std::optional<AudioFormat> formatOfExtension(const QString& ext)
{
    if (ext == u"wav"_s)
        return AudioFormat::wav;
    if (ext == u"aif"_s || ext == u"aiff"_s || ext == u"aifc"_s)
        return AudioFormat::aiff;
    if (ext == u"flac"_s)
        return AudioFormat::flac;
    if (ext == u"mp3"_s)
        return AudioFormat::mp3;
    if (ext == u"ogg"_s || ext == u"oga"_s)
        return AudioFormat::ogg;
    if (ext == u"opus"_s)
        return AudioFormat::opus;
    if (ext == u"caf"_s)
        return AudioFormat::caf;
    if (ext == u"aac"_s)
        return AudioFormat::aac;
    return std::nullopt;
}

// AAC, MP3, Ogg and Opus, and an "m4a", which names no one format.
bool isLossySource(const std::optional<AudioFormat>& format, const QString& ext)
{
    if (!format)
        return ext == u"m4a"_s;
    return *format == AudioFormat::aac || *format == AudioFormat::mp3 || *format == AudioFormat::ogg
        || *format == AudioFormat::opus;
}

// What the targets and the default depend on, each source's name read once.
struct Sources {
    QSet<AudioFormat> formats;
    // A source without a format counts as one more member ("none").
    bool someWithout = false;
    // Starts true and is lost at the first source that is not lossy, so an empty list counts as
    // lossy.
    bool allLossy = true;
};

Sources readSources(const QList<QUrl>& sources)
{
    Sources read;
    for (const QUrl& source : sources) {
        const QString ext = lowerExtension(source);
        const std::optional<AudioFormat> format = formatOfExtension(ext);
        if (format)
            read.formats.insert(*format);
        else
            read.someWithout = true;
        read.allLossy = read.allLossy && isLossySource(format, ext);
    }
    return read;
}

QList<AudioFormat> offeredTargets(const Sources& sources, bool mp3Available)
{
    // Two WAV files leave WAV out. A WAV with an MP3, or with an m4a that sets someWithout, leaves
    // nothing out here, since either format would still change one of the sources.
    const std::optional<AudioFormat> allAre = sources.formats.size() == 1 && !sources.someWithout
        ? std::optional(*sources.formats.begin())
        : std::nullopt;
    QList<AudioFormat> offered;
    for (const AudioFormat::Value format : AudioFormat::allCases) {
        if (format == AudioFormat::mp3 && !mp3Available)
            continue;
        if (allAre && *allAre == format)
            continue;
        offered.append(format);
    }
    return offered;
}

} // namespace

std::optional<AudioFormat> audioFormat(const QUrl& file)
{
    return formatOfExtension(lowerExtension(file));
}

std::optional<VideoFormat> videoFormat(const QString& ext, const std::optional<QByteArray>& codec)
{
    const QString lower = ext.toLower();
    // GIF and M4V are settled by the extension alone, so they get an answer even without a codec
    // code.
    if (lower == u"gif"_s)
        return VideoFormat::gif;
    if (lower == u"m4v"_s)
        return VideoFormat::m4v;
    if (!codec)
        return std::nullopt;
    if (lower == u"mp4"_s) {
        // The codes are compared exactly; an MP4 with some other code, such as "hev1", has no
        // matching target.
        if (*codec == "avc1")
            return VideoFormat::mp4H264;
        if (*codec == "hvc1")
            return VideoFormat::mp4HEVC;
        return std::nullopt;
    }
    if (lower == u"mov"_s || lower == u"qt"_s) {
        // The four ProRes 422 variants share one target, and the two 4444 variants below share
        // another.
        if (*codec == "apch" || *codec == "apcn" || *codec == "apcs" || *codec == "apco")
            return VideoFormat::movProRes422;
        if (*codec == "ap4h" || *codec == "ap4x")
            return VideoFormat::movProRes4444;
        if (*codec == "avc1")
            return VideoFormat::movH264;
        if (*codec == "hvc1")
            return VideoFormat::movHEVC;
    }
    return std::nullopt;
}

QList<AudioFormat> audioTargets(const QList<QUrl>& sources, bool mp3Available)
{
    return offeredTargets(readSources(sources), mp3Available);
}

AudioFormat defaultAudioTarget(const QList<QUrl>& sources, bool mp3Available)
{
    // WAV, AIFF and FLAC lead here because they add no further loss to sound that was already
    // compressed with loss.
    static constexpr std::array<AudioFormat::Value, 4> forLossy{AudioFormat::wav, AudioFormat::aiff,
                                                                AudioFormat::flac, AudioFormat::aac};
    static constexpr std::array<AudioFormat::Value, 4> forOthers{AudioFormat::mp3, AudioFormat::aac,
                                                                 AudioFormat::ogg, AudioFormat::wav};
    const Sources read = readSources(sources);
    const auto& preference = read.allLossy ? forLossy : forOthers;
    const QList<AudioFormat> offered = offeredTargets(read, mp3Available);
    // WAV sources without an MP3 encoder lose both MP3 and WAV from the offer, so the walk stops
    // at AAC; MP3 sources stop at WAV.
    for (const AudioFormat::Value format : preference) {
        if (offered.contains(format))
            return format;
    }
    return offered.isEmpty() ? AudioFormat(AudioFormat::wav) : offered.first();
}

} // namespace tarnwick::MediaConvert
