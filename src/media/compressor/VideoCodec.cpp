/*
 * Holds the facts that depend on the video codec: stored name, label and bit budget. The choices
 * here treat whatever is not h264 as HEVC, so a third codec needs each of them changed.
 */
#include "media/compressor/VideoCodec.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

const QList<VideoCodec>& allVideoCodecs()
{
    static const QList<VideoCodec> codecs{VideoCodec::h264, VideoCodec::hevc};
    return codecs;
}

QString rawValue(VideoCodec codec)
{
    return codec == VideoCodec::h264 ? u"h264"_s : u"hevc"_s;
}

std::optional<VideoCodec> videoCodec(const QString& raw)
{
    // Compares with rawValue itself, so reading and writing the stored names cannot drift apart;
    // case matters.
    for (const VideoCodec codec : allVideoCodecs())
        if (rawValue(codec) == raw)
            return codec;
    return std::nullopt;
}

QString title(VideoCodec codec)
{
    return codec == VideoCodec::h264 ? localized(u"H.264 (plays everywhere)"_s)
                                     : localized(u"HEVC (smaller, 2016+ devices)"_s);
}

double goodBitsPerPixel(VideoCodec codec)
{
    return codec == VideoCodec::h264 ? 0.08 : 0.05;
}

double fairBitsPerPixel(VideoCodec codec)
{
    // Multiplied rather than written out, so the two levels keep their
    // fixed ratio to the last bit.
    return goodBitsPerPixel(codec) * 0.4;
}

} // namespace tarnwick::Compressor
