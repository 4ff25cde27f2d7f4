#include "media/info/CodecNames.h"

#include <QHash>

#include <array>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::CodecNames {
namespace {

// Four bytes as text; control bytes make "?", as a code that is no text
// tells the user nothing.
QString codeText(const QByteArray& code)
{
    for (char byte : code)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            return u"?"_s;
    const QString text = QString::fromLatin1(code).trimmed();
    return text.isEmpty() ? u"?"_s : text;
}

// The code a table holds for `code`: the XDCAM ranges share one entry
// each, "xd5a" to "xd5f" (XDCAM HD422) under "xd5a" and "xdv1" to "xdv9"
// (XDCAM HD) under "xdv1".
QByteArray tableCode(const QByteArray& code)
{
    if (code.size() == 4 && code.startsWith("xd5") && code[3] >= 'a' && code[3] <= 'f')
        return "xd5a";
    if (code.size() == 4 && code.startsWith("xdv") && code[3] >= '1' && code[3] <= '9')
        return "xdv1";
    return code;
}

// A video code's shown name and its profiles' word; the word is not the
// name in lower case: ProRes RAW, Motion JPEG, MPEG-4 Part 2 and XDCAM HD
// have none (empty: their code in lower case), and Dolby Vision is HEVC.
struct VideoNames {
    QString name;
    QString key;
};

const QHash<QByteArray, VideoNames>& videoNames()
{
    static const QHash<QByteArray, VideoNames> names{
        {"avc1", {u"H.264"_s, u"h264"_s}},
        {"hvc1", {u"HEVC"_s, u"hevc"_s}},
        {"muxa", {u"HEVC"_s, u"hevc"_s}},
        {"dvh1", {u"Dolby Vision HEVC"_s, u"hevc"_s}},
        {"ap4h", {u"ProRes 4444"_s, u"prores4444"_s}},
        {"ap4x", {u"ProRes 4444 XQ"_s, u"prores4444xq"_s}},
        {"apch", {u"ProRes 422 HQ"_s, u"prores422hq"_s}},
        {"apcn", {u"ProRes 422"_s, u"prores422"_s}},
        {"apco", {u"ProRes 422 Proxy"_s, u"prores422proxy"_s}},
        {"apcs", {u"ProRes 422 LT"_s, u"prores422lt"_s}},
        {"aprh", {u"ProRes RAW"_s, {}}},
        {"aprn", {u"ProRes RAW"_s, {}}},
        {"av01", {u"AV1"_s, u"av1"_s}},
        {"vp09", {u"VP9"_s, u"vp9"_s}},
        {"mp2v", {u"MPEG-2"_s, u"mpeg2"_s}},
        {"mp4v", {u"MPEG-4 Part 2"_s, {}}},
        {"jpeg", {u"Motion JPEG"_s, {}}},
        {"dmb1", {u"Motion JPEG"_s, {}}},
        {"AVdh", {u"DNxHR"_s, u"dnxhr"_s}},
        {"AVdn", {u"DNxHD"_s, u"dnxhd"_s}},
        {"xd5a", {u"XDCAM HD422"_s, u"xdcamhd422"_s}},
        {"xdv1", {u"XDCAM HD"_s, {}}},
    };
    return names;
}

} // namespace

QString video(const QByteArray& fourCC)
{
    const auto found = videoNames().constFind(tableCode(fourCC));
    return found == videoNames().constEnd() ? codeText(fourCC) : found->name;
}

QString key(const QByteArray& fourCC)
{
    const auto found = videoNames().constFind(tableCode(fourCC));
    return found == videoNames().constEnd() || found->key.isEmpty() ? codeText(fourCC).toLower() : found->key;
}

std::optional<QString> chroma(const QByteArray& fourCC)
{
    static const QHash<QByteArray, QString> chromas{
        {"AVdn", u"4:2:2"_s}, {"ap4h", u"4:4:4"_s}, {"ap4x", u"4:4:4"_s}, {"apch", u"4:2:2"_s},
        {"apcn", u"4:2:2"_s}, {"apco", u"4:2:2"_s}, {"apcs", u"4:2:2"_s}, {"av01", u"4:2:0"_s},
        {"mp4v", u"4:2:0"_s}, {"vp09", u"4:2:0"_s}, {"xd5a", u"4:2:2"_s},
    };
    if (const auto found = chromas.constFind(tableCode(fourCC)); found != chromas.constEnd())
        return *found;
    return std::nullopt;
}

std::optional<uint32_t> layoutTag(const AVChannelLayout& layout)
{
    // Channels in no stated order, or in an order of their own, have no tag.
    if (layout.order != AV_CHANNEL_ORDER_NATIVE)
        return std::nullopt;
    switch (layout.u.mask) {
    case AV_CH_LAYOUT_MONO: return 0x640001;
    case AV_CH_LAYOUT_STEREO: return 0x650002;
    case AV_CH_LAYOUT_5POINT1:
    case AV_CH_LAYOUT_5POINT1_BACK: return 0x790006;
    case AV_CH_LAYOUT_7POINT1: return 0x800008;
    default: return std::nullopt;
    }
}

std::optional<QString> channelWords(uint32_t layoutTag, int channels)
{
    switch (layoutTag) {
    case 0x640001: return u"mono"_s;
    case 0x650002:
    case 0x660002: return u"stereo"_s;
    case 0x790006:
    case 0x7A0006:
    case 0x7B0006:
    case 0x7C0006: return u"5.1"_s;
    case 0x7E0008:
    case 0x7F0008:
    case 0x800008: return u"7.1"_s;
    default: break;
    }
    // Discrete channels in order: the count is the stream's, whatever the
    // tag's lower half says.
    if (layoutTag >> 16 == 0x93)
        return QString::number(channels) + u" discrete"_s;
    return std::nullopt;
}

QString audio(const QByteArray& formatID)
{
    static const QHash<QByteArray, QString> names{
        {"aac ", u"AAC"_s}, {"aace", u"AAC"_s},          {"aach", u"AAC"_s},          {"aacl", u"AAC"_s},
        {"aacp", u"AAC"_s}, {".mp3", u"MP3"_s},          {"ac-3", u"Dolby Digital"_s}, {"ec-3", u"Dolby Digital"_s},
        {"alac", u"ALAC"_s}, {"flac", u"FLAC"_s},        {"lpcm", u"PCM"_s},          {"opus", u"Opus"_s},
    };
    if (const auto found = names.constFind(formatID); found != names.constEnd())
        return *found;
    return codeText(formatID);
}

std::optional<QByteArray> videoFourCC(const QByteArray& libavName)
{
    static const QHash<QByteArray, QByteArray> codes{
        {"h264", "avc1"}, {"hevc", "hvc1"}, {"av1", "av01"},   {"vp9", "vp09"},
        {"mpeg2video", "mp2v"}, {"mpeg4", "mp4v"}, {"mjpeg", "jpeg"},
    };
    if (const auto found = codes.constFind(libavName); found != codes.constEnd())
        return *found;
    return std::nullopt;
}

std::optional<QByteArray> videoFourCC(const std::optional<QByteArray>& containerTag, const QByteArray& libavName,
                                      int profile)
{
    if (containerTag) {
        // The same codecs with their parameter sets in the stream.
        if (*containerTag == "hev1")
            return QByteArray("hvc1");
        if (*containerTag == "avc3")
            return QByteArray("avc1");
        return containerTag;
    }
    if (libavName == "prores") {
        static const std::array<const char*, 6> codes{"apco", "apcs", "apcn", "apch", "ap4h", "ap4x"};
        if (profile >= FF_PROFILE_PRORES_PROXY && profile <= FF_PROFILE_PRORES_XQ)
            return QByteArray(codes[size_t(profile)]);
        return std::nullopt;
    }
    if (libavName == "dnxhd")
        return QByteArray(profile >= FF_PROFILE_DNXHR_LB && profile <= FF_PROFILE_DNXHR_444 ? "AVdh" : "AVdn");
    return videoFourCC(libavName);
}

QByteArray audioFormatID(const QByteArray& libavName)
{
    static const QHash<QByteArray, QByteArray> codes{
        {"aac", "aac "}, {"mp3", ".mp3"}, {"mp3float", ".mp3"}, {"ac3", "ac-3"},
        {"eac3", "ec-3"}, {"alac", "alac"}, {"flac", "flac"}, {"opus", "opus"},
    };
    if (const auto found = codes.constFind(libavName); found != codes.constEnd())
        return *found;
    if (libavName.startsWith("pcm_"))
        return "lpcm";
    return libavName;
}

} // namespace tarnwick::CodecNames
