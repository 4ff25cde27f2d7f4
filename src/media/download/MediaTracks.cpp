/*
 * Answers questions about the tracks of a media file for the download code. firstTrack picks a
 * stream, codecName turns its codec into a word for messages, and trackPresence opens a file by
 * path and runs firstTrack once for picture and once for sound.
 */
#include "media/download/MediaTracks.h"

#include "media/info/CodecNames.h"
#include "media/video/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {

AVStream* firstTrack(const AVFormatContext& format, AVMediaType type)
{
    // The pointer returned is borrowed: it stays usable as long as the format context does.
    for (unsigned index = 0; index < format.nb_streams; ++index) {
        AVStream* stream = format.streams[index];
        if (stream->codecpar->codec_type == type && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return stream;
    }
    return nullptr;
}

QString codecName(const AVStream& stream)
{
    std::optional<QByteArray> code = MediaInput::fourCharacterCode(stream);
    const AVCodecID id = stream.codecpar->codec_id;
    // The codec's library name stands in when the stream carries no code of its own.
    if (!code && id != AV_CODEC_ID_NONE) {
        const QByteArray name = avcodec_get_name(id);
        code = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO
            ? CodecNames::videoFourCC(name).value_or(name)
            : CodecNames::audioFormatID(name);
    }
    if (!code || code->isEmpty())
        return u"unknown"_s;
    // Padding is trimmed before the comparison and case is ignored there, so "VP09" gives "VP9",
    // while an unlisted code such as "avc1" keeps its own spelling.
    const QString name = QString::fromLatin1(*code).trimmed();
    const QString lower = name.toLower();
    if (lower == u"vp09")
        return u"VP9"_s;
    if (lower == u"vp08")
        return u"VP8"_s;
    if (lower == u"av01")
        return u"AV1"_s;
    if (lower == u"opus")
        return u"Opus"_s;
    return name;
}

TrackPresence trackPresence(const QByteArray& path)
{
    const std::optional<MediaInput> input = MediaInput::open(path);
    if (!input)
        return {};
    return {firstTrack(*input->format(), AVMEDIA_TYPE_VIDEO) != nullptr,
            firstTrack(*input->format(), AVMEDIA_TYPE_AUDIO) != nullptr};
}

} // namespace tarnwick::VideoDownload
