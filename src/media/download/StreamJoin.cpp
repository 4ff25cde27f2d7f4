/*
 * Copies the packets of one sound and one picture stream from several inputs into a single
 * container. join opens a Reader per input, adds a Route for each stream it takes, writes the
 * header, then keeps writing the waiting packet that is due first until the inputs run out, and
 * ends with the trailer. Routes must be complete before the first advance(), which uses them to
 * drop packets of other streams. Once the output is being opened, errors go through fail(), which
 * deletes the file; before that there is nothing to delete.
 */
#include "media/download/StreamJoin.h"

#include "media/download/DownloadSentences.h"
#include "media/download/MediaTracks.h"
#include "media/download/VideoDownload.h"
#include "media/video/MediaInput.h"
#include "platform/text/Localization.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

// A whole file's packets are read: each read gets this long again.
constexpr std::chrono::seconds kReadingTime{30};

struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, FreePacket>;

// Owns the output context, so a return or a throw anywhere in join releases it. `opened` tells
// whether the file behind it still has to be closed first.
struct Output {
    AVFormatContext* context = nullptr;
    bool opened = false;

    ~Output()
    {
        if (!context)
            return;
        if (opened)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

// One stream taken from an input, with where it goes.
struct Route {
    // The stream's index in the input, matched against each packet's stream_index; -1 matches no
    // packet.
    int from = -1;
    AVStream* to = nullptr;
    AVRational base{};
    double scale = 1;  // the picture's times stretched by this
    // The last decoding time written, after stretching but still in the input's time base. The
    // lowest value lets any first packet through.
    int64_t lastDts = std::numeric_limits<int64_t>::min();
};

// One input with its next packet waiting to be written.
struct Reader {
    explicit Reader(MediaInput opened) : input(std::move(opened)) {}

    MediaInput input;
    std::vector<Route> routes;
    Packet waiting{av_packet_alloc()};
    bool ended = false;
    int failure = 0;  // a read that failed before the end of the file

    Route* routeOf(int index)
    {
        for (Route& route : routes)
            if (route.from == index)
                return &route;
        return nullptr;
    }

    // Reads up to the next packet of a taken stream; false at the end.
    bool advance()
    {
        while (!ended) {
            av_packet_unref(waiting.get());
            input.allowReading();
            // A read error and the end of the file both end the loop; only the former is kept in
            // `failure`, so callers must look there when advance() returns false. Otherwise a
            // half-read input would pass for a complete one.
            if (const int code = av_read_frame(input.format(), waiting.get()); code < 0) {
                ended = true;
                if (code != AVERROR_EOF)
                    failure = code;
                break;
            }
            if (routeOf(waiting->stream_index))
                return true;
        }
        return false;
    }

    // When the waiting packet is due, in seconds (unknown: at once).
    double due()
    {
        // Call this only after advance() returned true: the waiting packet then belongs to a
        // route, so the pointer is not null.
        const Route& route = *routeOf(waiting->stream_index);
        const int64_t time = waiting->dts != AV_NOPTS_VALUE ? waiting->dts : waiting->pts;
        if (time == AV_NOPTS_VALUE)
            return -std::numeric_limits<double>::infinity();
        // Seconds make streams with different time bases comparable, and the stretch is included
        // because the packet will be written at the stretched time. With base 1/100 and scale 1.1,
        // dts 190 is due at 2.09 s, after a sound packet at 2.0 s.
        return double(time) * av_q2d(route.base) * route.scale;
    }
};

double streamSeconds(const MediaInput& input, const AVStream& stream)
{
    // The stream's own length is preferred: 450000 ticks of 1/90000 are 5 s. An unset or zero one
    // falls back on the length of the whole input.
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return double(stream.duration) * av_q2d(stream.time_base);
    return input.duration();
}

[[noreturn]] void fail(int code, const QByteArray& output)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, reason, sizeof reason);
    ::unlink(output.constData());
    throw DownloadError(localized(u"Couldn't join picture and sound: %1."_s).arg(QString::fromUtf8(reason)));
}

int64_t scaled(int64_t time, double scale)
{
    // The "no time" marker is a number too and must not be multiplied. A scale of 1 skips the trip
    // through double, which would round very large times.
    if (time == AV_NOPTS_VALUE || scale == 1)
        return time;
    return std::llrint(double(time) * scale);
}

} // namespace

std::optional<double> durationMismatch(double pictureSeconds, double soundSeconds)
{
    // Unknown lengths end here, and the limits above zero keep both the division below and the one
    // in join from dividing by zero.
    if (!std::isfinite(pictureSeconds) || !std::isfinite(soundSeconds) || soundSeconds <= 0.5 || pictureSeconds <= 0)
        return std::nullopt;
    const double difference = std::abs(pictureSeconds - soundSeconds);
    // Both limits must be passed. Picture 100 s and sound 110 s differ by 10 s, about 9 %, so 110
    // is returned; 100 s and 102 s differ by 2 s but only about 2 %, so nothing is.
    if (difference > 1.0 && difference / soundSeconds > 0.05)
        return soundSeconds;
    return std::nullopt;
}

bool join(const QList<QByteArray>& streams, const QByteArray& output, const std::function<bool()>& stopped)
{
    std::vector<std::unique_ptr<Reader>> readers;
    for (const QByteArray& path : streams) {
        std::optional<MediaInput> input = MediaInput::open(path, kReadingTime);
        // An input that cannot be read holds nothing here; the rest may.
        readers.push_back(input ? std::make_unique<Reader>(std::move(*input)) : nullptr);
    }

    Output out;
    bool hasPicture = false;
    for (const auto& reader : readers)
        if (reader && firstTrack(*reader->input.format(), AVMEDIA_TYPE_VIDEO))
            hasPicture = true;
    // "file:" so that no part of the path is taken for another protocol;
    // the index is moved to the front by reopening this address.
    const QByteArray address = "file:" + output;
    if (avformat_alloc_output_context2(&out.context, nullptr, hasPicture ? "mp4" : "ipod", address.constData()) < 0)
        throw DownloadError(Sentences::cannotReadStreams());

    std::optional<double> soundLength;
    bool addedAny = false;
    // Sound goes first so that its length is known when the picture's scale is worked out. The
    // break below ends the search at the first input that has the type.
    for (const AVMediaType type : {AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO}) {
        for (const auto& reader : readers) {
            AVStream* source = reader ? firstTrack(*reader->input.format(), type) : nullptr;
            if (!source)
                continue;
            AVStream* target = avformat_new_stream(out.context, nullptr);
            if (!target || avcodec_parameters_copy(target->codecpar, source->codecpar) < 0)
                throw DownloadError(Sentences::cannotReadStreams());
            // The input's code stays only when this container knows it for the codec.
            const uint32_t tag = source->codecpar->codec_tag;
            // A tag of 0 lets the muxer choose its own; a tag foreign to the container could make
            // it refuse the header.
            if (!tag || av_codec_get_id(out.context->oformat->codec_tag, tag) != source->codecpar->codec_id)
                target->codecpar->codec_tag = 0;
            target->time_base = source->time_base;
            Route route{source->index, target, source->time_base};
            const double seconds = streamSeconds(reader->input, *source);
            if (type == AVMEDIA_TYPE_AUDIO) {
                soundLength = seconds;
            } else {
                size_t size = 0;
                // The matrix holds the picture's rotation, which would otherwise be lost. It is
                // copied because the source's memory belongs to the input.
                if (const uint8_t* matrix = av_stream_get_side_data(source, AV_PKT_DATA_DISPLAYMATRIX, &size)) {
                    if (uint8_t* copy = av_stream_new_side_data(target, AV_PKT_DATA_DISPLAYMATRIX, size))
                        std::memcpy(copy, matrix, size);
                }
                // For a 100 s picture and 110 s of sound the scale is 1.1, so a packet at 50 s
                // moves to 55 s.
                if (soundLength)
                    if (const std::optional<double> length = durationMismatch(seconds, *soundLength))
                        route.scale = *length / seconds;
            }
            reader->routes.push_back(route);
            addedAny = true;
            break;
        }
    }
    if (!addedAny)
        throw DownloadError(Sentences::cannotReadStreams());
    // The output file has not been created yet, so stopping here leaves nothing to remove.
    if (stopped())
        return false;

    if (const int code = avio_open(&out.context->pb, address.constData(), AVIO_FLAG_WRITE); code < 0)
        fail(code, output);
    out.opened = true;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(out.context, &options);
    // The muxer leaves options it did not use in the dictionary, so it is freed whether or not the
    // header was written.
    av_dict_free(&options);
    if (header < 0)
        fail(header, output);

    std::vector<Reader*> active;
    for (const auto& reader : readers) {
        if (!reader || reader->routes.empty())
            continue;
        // Fills every reader's waiting packet, as the loop below compares them. An input that ends
        // at once without an error is simply left out.
        if (reader->advance())
            active.push_back(reader.get());
        else if (reader->failure)
            fail(reader->failure, output);
    }
    // The earliest packet of all inputs first, so the output is interleaved
    // and nothing piles up in memory.
    while (!active.empty()) {
        if (stopped()) {
            ::unlink(output.constData());
            return false;
        }
        auto next = active.begin();
        // On a tie the earlier reader stays chosen, because the comparison is strict.
        for (auto reader = active.begin(); reader != active.end(); ++reader)
            if ((*reader)->due() < (*next)->due())
                next = reader;
        Reader& reader = **next;
        AVPacket* packet = reader.waiting.get();
        Route& route = *reader.routeOf(packet->stream_index);
        packet->pts = scaled(packet->pts, route.scale);
        packet->dts = scaled(packet->dts, route.scale);
        packet->duration = scaled(packet->duration, route.scale);
        if (packet->dts != AV_NOPTS_VALUE) {
            // Rounding the stretched times must not make two packets equal.
            if (packet->dts <= route.lastDts)
                packet->dts = route.lastDts + 1;
            // Presentation may not come before decoding, so pts follows a raised dts. At scale
            // 0.5, first packets with dts 4 and 5 both round to 2; the second is raised to 3, and
            // a pts of 2 with it.
            if (packet->pts != AV_NOPTS_VALUE && packet->pts < packet->dts)
                packet->pts = packet->dts;
            route.lastDts = packet->dts;
        }
        // The target's time base is read here, after the header, because writing the header may
        // change the one asked for.
        av_packet_rescale_ts(packet, route.base, route.to->time_base);
        packet->stream_index = route.to->index;
        // The byte position referred to the input file and means nothing in the output.
        packet->pos = -1;
        // The muxer takes over the packet's data and leaves the packet blank, so advance() can
        // fill it again.
        if (const int code = av_interleaved_write_frame(out.context, packet); code < 0)
            fail(code, output);
        if (reader.advance())
            continue;
        if (reader.failure)
            fail(reader.failure, output);
        active.erase(next);
    }
    // The trailer writes the index and moves it to the front, so the file must still be open.
    if (const int code = av_write_trailer(out.context); code < 0)
        fail(code, output);
    // Buffered data may reach the disk only now, so a failed close counts as a failed join.
    // `opened` is cleared first to keep the destructor from closing again.
    if (const int code = avio_closep(&out.context->pb); code < 0) {
        out.opened = false;
        fail(code, output);
    }
    out.opened = false;
    return true;
}

} // namespace tarnwick::VideoDownload
