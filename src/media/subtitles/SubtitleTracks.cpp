/*
 * Collects the samples of a movie's text subtitle tracks through libavformat, with their times in
 * seconds. The streams are first parted into those with a known layout, which become tracks, and
 * the rest, which are discarded; then one pass over the file copies packets into the track their
 * stream maps to. Samples stay undecoded, and the track's Layout tells how to read their bytes.
 * The bytes held are capped over all tracks together.
 */
#include "media/subtitles/SubtitleTracks.h"

#include "media/convert/ConvertError.h"
#include "media/video/MediaInput.h"
#include "platform/text/Localization.h"

#include <optional>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleTracks {
namespace {

// Long enough to read every packet of the longest movie off a slow disk.
constexpr std::chrono::seconds kReadingTime = std::chrono::minutes(20);

// None means the stream can't be read as text, which is how picture-based subtitles are left out
// along with sound and video.
std::optional<Layout> layoutOf(const AVCodecParameters& codec)
{
    // A libavformat that knows no WebVTT in MP4 (5.1 among them) calls
    // such a track data of an unknown codec: its tag tells it.
    if (codec.codec_tag == MKTAG('w', 'v', 't', 't'))
        return codec.codec_type == AVMEDIA_TYPE_SUBTITLE || codec.codec_type == AVMEDIA_TYPE_DATA
                   ? std::optional(Layout::webVTTBoxes)
                   : std::nullopt;
    if (codec.codec_type != AVMEDIA_TYPE_SUBTITLE)
        return std::nullopt;
    switch (codec.codec_id) {
    case AV_CODEC_ID_WEBVTT: return Layout::plainText;
    case AV_CODEC_ID_MOV_TEXT: return Layout::timedText;
    case AV_CODEC_ID_SUBRIP:
    case AV_CODEC_ID_SRT:
    case AV_CODEC_ID_TEXT: return Layout::plainText;
    case AV_CODEC_ID_ASS:
    case AV_CODEC_ID_SSA: return Layout::assEvent;
    default: return std::nullopt;
    }
}

// A missing or blank tag gives "und", so a track's language is never empty.
QString languageOf(const AVStream& stream)
{
    const AVDictionaryEntry* tag = av_dict_get(stream.metadata, "language", nullptr, 0);
    const QString language = tag ? QString::fromUtf8(tag->value).trimmed() : QString();
    return language.isEmpty() ? u"und"_s : language;
}

// Owns the packet through every way out of read, the throws included; freeing it also releases
// data it still refers to.
struct Packet {
    AVPacket* packet = av_packet_alloc();
    ~Packet() { av_packet_free(&packet); }
};

} // namespace

// A movie that can't be opened gives the same empty list as one without text tracks, so callers
// can't tell the two apart.
QList<Track> read(const QByteArray& path, const QString& name, const std::function<bool()>& isCancelled)
{
    const std::optional<MediaInput> input = MediaInput::open(path, kReadingTime);
    if (!input)
        return {};
    AVFormatContext* format = input->format();
    QList<Track> tracks;
    // The track of each stream read, -1 for the others, whose packets the
    // demuxer is told to pass over unread.
    QList<qsizetype> trackOfStream(qsizetype(format->nb_streams), -1);
    for (unsigned index = 0; index < format->nb_streams; ++index) {
        AVStream& stream = *format->streams[index];
        const std::optional<Layout> layout = layoutOf(*stream.codecpar);
        if (!layout) {
            stream.discard = AVDISCARD_ALL;
            continue;
        }
        // Taken before the append, so the size is the index the new track is about to get.
        trackOfStream[index] = tracks.size();
        tracks.append(Track{*layout, languageOf(stream), {}});
    }
    if (tracks.isEmpty())
        return {};

    const Packet packet;
    if (!packet.packet)
        throw std::bad_alloc();
    qsizetype held = 0;
    // A negative result ends the loop for a read error as well as for the end of the file; the
    // samples read so far are kept.
    while (av_read_frame(format, packet.packet) >= 0) {
        const AVPacket& read = *packet.packet;
        const qsizetype track = read.stream_index >= 0 && read.stream_index < trackOfStream.size()
                                    ? trackOfStream[read.stream_index]
                                    : -1;
        // A packet without data or without a start time gives no sample.
        if (track >= 0 && read.size > 0 && read.pts != AV_NOPTS_VALUE) {
            const double timeBase = av_q2d(format->streams[read.stream_index]->time_base);
            held += read.size;
            // Tested before the copy, so the sample that would pass the limit is never stored.
            if (held > kMostSampleBytes) {
                av_packet_unref(packet.packet);
                throw MediaConvert::ConvertError::failed(
                    name, localized(u"its subtitle tracks hold more text than can be read (64 MB)."_s));
            }
            // The bytes are copied because the unref below lets go of the packet's own. Times are
            // in stream units: a pts of 90000 with a time base of 1/1000 is 90 seconds. A duration
            // of 0 marks one that wasn't given.
            tracks[track].samples.append(Sample{QByteArray(reinterpret_cast<const char*>(read.data), read.size),
                                                double(read.pts) * timeBase,
                                                read.duration > 0 ? double(read.duration) * timeBase : 0});
        }
        av_packet_unref(packet.packet);
        // Asked after every packet, the passed-over ones too, so a long stretch without subtitles
        // can still be cancelled.
        if (isCancelled && isCancelled())
            throw MediaConvert::ConvertError::cancelled();
    }
    return tracks;
}

} // namespace tarnwick::SubtitleTracks
