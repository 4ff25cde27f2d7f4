/*
 * Reads a media file's container into plain values. The probe opens the input, turns its AVStreams
 * into Stream values, then reads a few packets for signs of encryption, and last fills in a
 * missing total length. The packet pass needs the finished list, because it marks entries by
 * stream index.
 */
#include "media/convert/MediaProbe.h"

#include "media/video/MediaInput.h"

#include <algorithm>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tarnwick::MediaProbe {

namespace {

// How many packets are looked at for encryption data: the demuxer has
// them buffered from reading the streams, and a protected stream marks
// each of its packets.
constexpr int kPacketsLooked = 64;

struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

Stream::Type typeOf(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO: return Stream::Type::video;
    case AVMEDIA_TYPE_AUDIO: return Stream::Type::audio;
    case AVMEDIA_TYPE_SUBTITLE: return Stream::Type::subtitle;
    // Data, attachment and unknown streams stay in the list as `other`, so list positions keep
    // matching libavformat's stream indexes.
    default: return Stream::Type::other;
    }
}

Stream streamOf(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    Stream found;
    found.type = typeOf(parameters.codec_type);
    found.codec = avcodec_get_name(parameters.codec_id);
    found.fourCC = MediaInput::fourCharacterCode(stream);
    // Durations count ticks of the stream's own time base: 450000 ticks of 1/90000 s are 5
    // seconds. An unset or non-positive one stays 0, unknown.
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        found.duration = double(stream.duration) * av_q2d(stream.time_base);
    found.bitRate = std::max<int64_t>(0, parameters.bit_rate);
    // A picture attached to a sound file (its cover) is no video track.
    if (found.type == Stream::Type::video && (stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
        found.type = Stream::Type::other;
    // Asked after the cover check, so a cover gets neither size nor frame rate.
    if (found.type == Stream::Type::video) {
        found.size = MediaInput::shownSize(stream).value_or(QSize());
        found.fps = MediaInput::frameRate(stream);
    } else if (found.type == Stream::Type::audio) {
        found.sampleRate = std::max(0, parameters.sample_rate);
        found.channels = std::max(0, parameters.ch_layout.nb_channels);
        // Samples may be stored wider than they are, so the raw count wins: 24 raw bits in 32
        // coded ones give 24.
        found.sampleBits = std::max(0, parameters.bits_per_raw_sample > 0 ? parameters.bits_per_raw_sample
                                                                          : parameters.bits_per_coded_sample);
    }
    // This finds only what the container declares for the whole stream; data on single packets is
    // left to markEncryptedPackets.
    found.encrypted = av_stream_get_side_data(&stream, AV_PKT_DATA_ENCRYPTION_INIT_INFO, nullptr) != nullptr;
    return found;
}

// Moves the demuxer's read position forward. The end of the file or a read error just ends the
// look, and the flag is only ever set here, so a mark made by streamOf stays.
void markEncryptedPackets(AVFormatContext* context, QList<Stream>& streams)
{
    std::unique_ptr<AVPacket, FreePacket> packet(av_packet_alloc());
    for (int read = 0; packet && read < kPacketsLooked && av_read_frame(context, packet.get()) >= 0; ++read) {
        const int index = packet->stream_index;
        // The demuxer may add streams while reading, so an index can lie beyond the list built
        // before.
        if (index >= 0 && index < streams.size()
            && av_packet_get_side_data(packet.get(), AV_PKT_DATA_ENCRYPTION_INFO, nullptr))
            streams[index].encrypted = true;
        // Each successful read hands out a reference, which must be dropped before the packet is
        // filled again.
        av_packet_unref(packet.get());
    }
}

} // namespace

const Stream* Media::first(Stream::Type type) const
{
    const auto found =
        std::find_if(streams.begin(), streams.end(), [type](const Stream& stream) { return stream.type == type; });
    // The pointer goes into `streams`: it holds only while this Media lives and its list is
    // unchanged.
    return found == streams.end() ? nullptr : &*found;
}

bool Media::isExportable() const
{
    return std::none_of(streams.begin(), streams.end(), [](const Stream& stream) { return stream.encrypted; });
}

std::optional<Media> probe(const QByteArray& path)
{
    const std::optional<MediaInput> input = MediaInput::open(path);
    if (!input)
        return std::nullopt;
    AVFormatContext* context = input->format();
    Media media;
    media.duration = input->duration();
    media.bitRate = std::max<int64_t>(0, context->bit_rate);
    for (unsigned index = 0; index < context->nb_streams; ++index)
        media.streams.append(streamOf(*context->streams[index]));
    markEncryptedPackets(context, media.streams);
    // Without a length for the whole file the longest stream's counts: streams of 9.8 and 10
    // seconds give 10, and 0 remains when none knows its own.
    if (media.duration <= 0) {
        for (const Stream& stream : media.streams)
            media.duration = std::max(media.duration, stream.duration);
    }
    return media;
}

} // namespace tarnwick::MediaProbe
