/*
 * Turns the choices of a sound conversion into encoder values and into argument lists for ffmpeg
 * and lame. bitDepth, aacSampleRate and aacBitrate work out values an encoder accepts;
 * audioEncoding writes the numbers it is given without checking them, so they must be settled
 * before it is called. MP3 takes one of two ways: lameInputEncoding makes the WAV that
 * lameArguments names as input, or mp3Encoding lets ffmpeg do it alone.
 */
#include "media/audio/AudioSettings.h"

#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

// Must stay ascending: aacSampleRate takes the last entry as the highest and the first larger one
// as the nearest above.
constexpr std::array kAacRates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// The bit rates the AAC encoder is offered, in ascending order.
constexpr std::array kAacBitrates{32000,  40000,  48000,  56000,  64000,  80000,  96000,  112000,
                                  128000, 160000, 192000, 224000, 256000, 320000, 384000, 512000};

QString kbits(int bitrate) { return QString::number(bitrate / 1000); }

} // namespace

QString depthTitle(AudioDepth depth)
{
    if (depth == AudioDepth::source)
        return localized(QStringLiteral("Same as source"));
    // The enumerator's value is the number of bits, so it goes straight into the text.
    return localizedNumbers(QStringLiteral("%lld-bit"), {qint64(depth)});
}

int bitDepth(AudioDepth depth, const MediaProbe::Stream* stream)
{
    if (depth != AudioDepth::source)
        return int(depth);
    if (!stream)
        return 16;
    const QByteArray& codec = stream->codec;
    // A 32-bit PCM source gives 24, the deepest on offer; an AAC one gives 16 whatever its
    // sampleBits says.
    const bool keepsBits = codec == "flac" || codec == "alac" || codec.startsWith("pcm_");
    return keepsBits && stream->sampleBits > 16 ? 24 : 16;
}

int aacSampleRate(double rate)
{
    if (std::find(kAacRates.begin(), kAacRates.end(), rate) != kAacRates.end())
        return int(rate);
    // 88200 and 176400 divide evenly and give 44100; 96000 gives 48000.
    if (rate > kAacRates.back())
        return std::fmod(rate, 44100) == 0 ? 44100 : 48000;
    // Going up keeps the source's whole frequency range: 37800 gives 44100.
    return *std::find_if(kAacRates.begin(), kAacRates.end(), [rate](int candidate) { return candidate > rate; });
}

int aacBitrate(int requested)
{
    // The entry before the first larger one is the largest not above the request: 200000 gives
    // 192000, 256000 stays, 600000 gives 512000, and 20000, with nothing before it, gives 32000.
    const auto above = std::upper_bound(kAacBitrates.begin(), kAacBitrates.end(), requested);
    return above == kAacBitrates.begin() ? kAacBitrates.front() : *(above - 1);
}

QStringList audioEncoding(AudioFormat format, int bits, int rate, int bitrate)
{
    const bool deep = bits > 16;
    // Maps the first sound stream of the first input, which leaves out video and cover pictures.
    const QStringList sound{u"-map"_s, u"0:a:0"_s};
    switch (format) {
    case AudioFormat::wav:
        return sound + QStringList{u"-c:a"_s, deep ? u"pcm_s24le"_s : u"pcm_s16le"_s, u"-f"_s, u"wav"_s};
    case AudioFormat::aiff:
        // AIFF stores its samples big-endian, hence the "be" codecs here.
        return sound + QStringList{u"-c:a"_s, deep ? u"pcm_s24be"_s : u"pcm_s16be"_s, u"-f"_s, u"aiff"_s};
    case AudioFormat::caf:
        return sound + QStringList{u"-c:a"_s, deep ? u"pcm_s24le"_s : u"pcm_s16le"_s, u"-f"_s, u"caf"_s};
    case AudioFormat::flac:
        // ffmpeg's FLAC encoder takes 24-bit sound inside 32-bit samples, so the raw sample bits
        // must say how many of them count.
        return sound
            + QStringList{u"-c:a"_s, u"flac"_s, u"-sample_fmt"_s, deep ? u"s32"_s : u"s16"_s,
                          u"-bits_per_raw_sample"_s, QString::number(bits), u"-f"_s, u"flac"_s};
    case AudioFormat::alac:
        // The ALAC encoder wants planar samples, the "p" formats; "ipod" is ffmpeg's name for its
        // M4A writer.
        return sound
            + QStringList{u"-c:a"_s, u"alac"_s, u"-sample_fmt"_s, deep ? u"s32p"_s : u"s16p"_s,
                          u"-bits_per_raw_sample"_s, QString::number(bits), u"-f"_s, u"ipod"_s};
    case AudioFormat::aac:
        return sound
            + QStringList{u"-c:a"_s, u"aac"_s, u"-b:a"_s, QString::number(bitrate), u"-ar"_s,
                          QString::number(rate), u"-f"_s, u"ipod"_s};
    // These three must not be passed: they leave the switch and reach Q_UNREACHABLE, which is
    // undefined behaviour in a release build.
    case AudioFormat::mp3:
    case AudioFormat::ogg:
    case AudioFormat::opus:
        break;
    }
    Q_UNREACHABLE();
}

QStringList lameInputEncoding(int channels)
{
    // Six channels are mixed down to 2, and a count of 0 asks for 1.
    return {u"-map"_s, u"0:a:0"_s, u"-c:a"_s, u"pcm_s16le"_s,
            u"-ac"_s,  QString::number(std::clamp(channels, 1, 2)), u"-f"_s, u"wav"_s};
}

QStringList mp3Encoding(int bitrate)
{
    return {u"-map"_s, u"0:a:0"_s, u"-c:a"_s, u"libmp3lame"_s,
            u"-b:a"_s, kbits(bitrate) + u'k', u"-f"_s, u"mp3"_s};
}

QStringList lameArguments(const QByteArray& input, const QByteArray& output, int bitrate)
{
    return {u"--quiet"_s, u"-h"_s, u"-b"_s, kbits(bitrate), u"--cbr"_s, pathText(input), pathText(output)};
}

} // namespace tarnwick::MediaConvert
