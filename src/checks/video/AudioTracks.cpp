/*
 * Turns the sound streams of an opened file into track records: first the facts the stream header
 * states, then a loudness from a decoding pass. measureAudioTracks walks the streams in order and
 * hands the pass each one's position, the track count and the progress callback. The pass is given
 * the sample rate and channel count that audioTrack has just read, so the facts must come before
 * the loudness.
 */
#include "checks/video/AudioTracks.h"

#include "checks/video/LoudnessPass.h"
#include "media/info/CodecNames.h"
#include "media/video/MediaFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

std::optional<QString> tag(const AVStream& stream, const char* key)
{
    // With no flags the key must match in full, but upper and lower case are alike.
    if (const AVDictionaryEntry* entry = av_dict_get(stream.metadata, key, nullptr, 0))
        return QString::fromUtf8(entry->value);
    return std::nullopt;
}

} // namespace

Preflight::AudioTrackInfo audioTrack(const AVStream& stream, qint64 index)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    Preflight::AudioTrackInfo info;
    info.index = index;
    const QByteArray formatID = CodecNames::audioFormatID(avcodec_get_name(parameters.codec_id));
    info.codec = CodecNames::audio(formatID);
    info.channels = parameters.ch_layout.nb_channels;
    // A layout without a tag leaves the words unset; the channel count above still stands.
    if (const std::optional<uint32_t> layout = CodecNames::layoutTag(parameters.ch_layout))
        info.layout = CodecNames::channelWords(*layout, parameters.ch_layout.nb_channels);
    info.sampleRate = parameters.sample_rate > 0 ? parameters.sample_rate : 0;
    // A depth is given for PCM alone. The raw sample size goes first because it can be smaller
    // than the storage: 20-bit sound kept in 24-bit samples gives 20, and without that field the
    // codec's own 24 is used.
    if (formatID == "lpcm") {
        const int bits = parameters.bits_per_raw_sample > 0 ? parameters.bits_per_raw_sample
                                                            : av_get_bits_per_sample(parameters.codec_id);
        if (bits > 0)
            info.bitDepth = bits;
    }
    info.bitrate = MediaFile::bitRate(stream);
    info.duration = MediaFile::trackDuration(stream).value_or(0);
    if (std::optional<QString> language = tag(stream, "language"); language && *language != u"und"_s)
        info.language = std::move(language);
    info.name = tag(stream, "title");
    return info;
}

QList<Preflight::AudioTrackInfo> measureAudioTracks(MediaFile& media, bool afterPicture,
                                                    const std::function<void(double)>& progress,
                                                    const std::function<bool()>& isCancelled, double progressScale)
{
    const QList<const AVStream*> streams = media.streams(MediaFile::Role::audio);
    QList<Preflight::AudioTrackInfo> tracks;
    for (qsizetype index = 0; index < streams.size(); ++index) {
        const AVStream& stream = *streams[index];
        Preflight::AudioTrackInfo info = audioTrack(stream, index);
        if (!isCancelled()) {
            const LoudnessShare share{double(index), double(streams.size()), afterPicture, progressScale};
            info.loudness = measureLoudness(media, stream, info.sampleRate, int(info.channels), isCancelled,
                                            progress, share);
            // A pass that yields nothing leaves the track listed with its facts but not as
            // analysed.
            info.analysed = info.loudness.has_value();
        }
        tracks.append(std::move(info));
    }
    return tracks;
}

} // namespace tarnwick::VideoPreflight
