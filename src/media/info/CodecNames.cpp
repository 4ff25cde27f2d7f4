#include "media/info/CodecNames.h"

#include <QHash>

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

} // namespace

QString video(const QByteArray& fourCC)
{
    static const QHash<QByteArray, QString> names{
        {"avc1", u"H.264"_s},           {"hvc1", u"HEVC"_s},           {"muxa", u"HEVC"_s},
        {"dvh1", u"Dolby Vision HEVC"_s}, {"ap4h", u"ProRes 4444"_s},  {"ap4x", u"ProRes 4444 XQ"_s},
        {"apch", u"ProRes 422 HQ"_s},   {"apcn", u"ProRes 422"_s},     {"apco", u"ProRes 422 Proxy"_s},
        {"apcs", u"ProRes 422 LT"_s},   {"aprh", u"ProRes RAW"_s},     {"aprn", u"ProRes RAW"_s},
        {"av01", u"AV1"_s},             {"vp09", u"VP9"_s},            {"mp2v", u"MPEG-2"_s},
        {"mp4v", u"MPEG-4 Part 2"_s},   {"jpeg", u"Motion JPEG"_s},    {"dmb1", u"Motion JPEG"_s},
        {"AVdh", u"DNxHR"_s},           {"AVdn", u"DNxHD"_s},
    };
    if (const auto found = names.constFind(fourCC); found != names.constEnd())
        return *found;
    if (fourCC.size() == 4 && fourCC.startsWith("xd5") && fourCC[3] >= 'a' && fourCC[3] <= 'f')
        return u"XDCAM HD422"_s;
    if (fourCC.size() == 4 && fourCC.startsWith("xdv") && fourCC[3] >= '1' && fourCC[3] <= '9')
        return u"XDCAM HD"_s;
    return codeText(fourCC);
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
