#include "media/video/MediaFile.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tarnwick {
namespace {

// How many samples of a timecode track are looked at for a frame number:
// the first one holds it in every file seen, a few more cover empty ones.
constexpr int kTimecodeSamples = 16;

struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// The first tag of `tags` whose key is one of `keys` (any letter case), in
// the tags' own order.
template <size_t N>
const AVDictionaryEntry* firstTag(const AVDictionary* tags, const std::array<const char*, N>& keys)
{
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(tags, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        for (const char* key : keys)
            if (qstricmp(entry->key, key) == 0)
                return entry;
    }
    return nullptr;
}

} // namespace

std::optional<MediaFile> MediaFile::open(const QByteArray& path)
{
    std::optional<MediaInput> input = MediaInput::open(path);
    if (!input)
        return std::nullopt;
    return MediaFile(std::move(*input));
}

double MediaFile::duration() const { return input_.duration(first(Role::video)); }

QList<const AVStream*> MediaFile::streams() const
{
    const AVFormatContext& context = *input_.format();
    QList<const AVStream*> all;
    for (unsigned index = 0; index < context.nb_streams; ++index)
        all.append(context.streams[index]);
    return all;
}

MediaFile::Role MediaFile::role(const AVStream& stream)
{
    switch (stream.codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO: return stream.disposition & AV_DISPOSITION_ATTACHED_PIC ? Role::other : Role::video;
    case AVMEDIA_TYPE_AUDIO: return Role::audio;
    case AVMEDIA_TYPE_DATA:
        return stream.codecpar->codec_tag == MKTAG('t', 'm', 'c', 'd') ? Role::timecode : Role::other;
    default: return Role::other;
    }
}

const AVStream* MediaFile::first(Role wanted) const
{
    const QList<const AVStream*> all = streams();
    const auto found = std::ranges::find_if(all, [wanted](const AVStream* stream) { return role(*stream) == wanted; });
    return found == all.end() ? nullptr : *found;
}

QList<const AVStream*> MediaFile::streams(Role wanted) const
{
    QList<const AVStream*> found;
    for (const AVStream* stream : streams())
        if (role(*stream) == wanted)
            found.append(stream);
    return found;
}

std::optional<QString> MediaFile::encoder() const
{
    static constexpr std::array<const char*, 3> keys{"encoder", "software", "com.apple.quicktime.software"};
    if (const AVDictionaryEntry* tag = firstTag(input_.format()->metadata, keys))
        return QString::fromUtf8(tag->value);
    return std::nullopt;
}

std::optional<QString> MediaFile::creationDate() const
{
    static constexpr std::array<const char*, 2> texts{"com.apple.quicktime.creationdate", "date"};
    static constexpr std::array<const char*, 1> values{"creation_time"};
    const AVDictionary* tags = input_.format()->metadata;
    if (const AVDictionaryEntry* tag = firstTag(tags, texts))
        return QString::fromUtf8(tag->value);
    const AVDictionaryEntry* tag = firstTag(tags, values);
    if (!tag)
        return std::nullopt;
    // libavformat writes a stored date value to the microsecond.
    const QString written = QString::fromUtf8(tag->value);
    const QDateTime date = QDateTime::fromString(written, Qt::ISODateWithMs);
    return date.isValid() ? date.toUTC().toString(Qt::ISODate) : written;
}

double MediaFile::bitRate(const AVStream& stream)
{
    if (stream.codecpar->bit_rate > 0)
        return double(stream.codecpar->bit_rate);
    if (const AVDictionaryEntry* tag = av_dict_get(stream.metadata, "BPS", nullptr, 0)) {
        bool read = false;
        const double value = QByteArray(tag->value).toDouble(&read);
        if (read && value > 0)
            return value;
    }
    return 0;
}

std::optional<double> MediaFile::trackDuration(const AVStream& stream)
{
    if (stream.duration == AV_NOPTS_VALUE || stream.duration < 0 || stream.time_base.den <= 0
        || stream.time_base.num <= 0)
        return std::nullopt;
    return double(stream.duration) * av_q2d(stream.time_base);
}

std::optional<TimecodeTrack::Format> MediaFile::timecodeFormat(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    if (!parameters.extradata || parameters.extradata_size <= 0)
        return std::nullopt;
    return TimecodeTrack::format(
        QByteArrayView(reinterpret_cast<const char*>(parameters.extradata), parameters.extradata_size));
}

std::optional<uint32_t> MediaFile::firstTimecodeFrame(const AVStream& stream)
{
    std::optional<uint32_t> frame;
    int looked = 0;
    readPackets(stream, [&](const AVPacket& packet) {
        frame = TimecodeTrack::frameNumber(
            QByteArrayView(reinterpret_cast<const char*>(packet.data), packet.data ? packet.size : 0));
        return !frame && ++looked < kTimecodeSamples;
    });
    return frame;
}

namespace {

// Whether the container's index places a sample of the stream beyond the
// file's end: the file was cut off after the index was written.
bool indexedPastTheEnd(AVFormatContext& context, AVStream& stream)
{
    const int64_t size = context.pb ? avio_size(context.pb) : -1;
    if (size <= 0)
        return false;
    const int entries = avformat_index_get_entries_count(&stream);
    for (int index = 0; index < entries; ++index) {
        const AVIndexEntry* entry = avformat_index_get_entry(&stream, index);
        if (entry && entry->pos >= 0 && entry->pos + entry->size > size)
            return true;
    }
    return false;
}

} // namespace

bool MediaFile::readPackets(const AVStream& stream, const std::function<bool(const AVPacket& packet)>& visit)
{
    AVFormatContext* context = input_.format();
    std::vector<AVDiscard> discards;
    for (unsigned index = 0; index < context->nb_streams; ++index) {
        discards.push_back(context->streams[index]->discard);
        if (int(index) != stream.index)
            context->streams[index]->discard = AVDISCARD_ALL;
    }
    // From the start also after an earlier pass; the seek drops the
    // packets of other streams the demuxer had read ahead.
    input_.allowReading();
    av_seek_frame(context, stream.index, stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time,
                  AVSEEK_FLAG_BACKWARD);
    std::unique_ptr<AVPacket, FreePacket> packet(av_packet_alloc());
    bool whole = packet != nullptr;
    // A file cut off inside the stream ends with a packet the demuxer
    // could read only in part.
    bool cutShort = false;
    while (packet) {
        input_.allowReading();
        const int read = av_read_frame(context, packet.get());
        if (read < 0) {
            whole = read == AVERROR_EOF && !cutShort
                    && !indexedPastTheEnd(*context, *context->streams[stream.index]);
            break;
        }
        if (packet->stream_index == stream.index)
            cutShort = packet->flags & AV_PKT_FLAG_CORRUPT;
        // A packet of another stream read ahead before the seek (one that
        // could not seek) is passed over.
        const bool goOn = packet->stream_index != stream.index || visit(*packet);
        av_packet_unref(packet.get());
        if (!goOn)
            break;
    }
    for (unsigned index = 0; index < context->nb_streams; ++index)
        context->streams[index]->discard = discards[index];
    return whole;
}

} // namespace tarnwick
