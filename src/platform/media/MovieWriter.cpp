/*
 * Encodes pictures and sound into an MP4 or MOV file through FFmpeg, and can then copy a finished
 * MP4 so that its index comes first. Inputs are added before startWriting, which creates the file
 * and its header; startSession sets the movie's zero time, and append refuses samples until both
 * have happened. A sample is scaled or resampled for its track's encoder, and the packets of the
 * tracks meet in one muxer. Sound waits in a fifo for whole encoder frames, and finish drains what
 * is still held. The file's identity, noted at its creation, is compared before its path is
 * removed, renamed or replaced.
 */
#include "platform/media/MovieWriter.h"

#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/media/DescriptorOutput.h"
#include "platform/media/HostClock.h"
#include "platform/text/Localization.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// Times of the pictures in the movie: 1/60000 s, fine enough for any frame
// rate a screen gives.
constexpr AVRational kVideoTimeBase{1, 60000};

QString codingReason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Device and inode together tell a file apart whatever its path; an inode number alone can repeat
// on another file system.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

// Uses lstat, so a symbolic link put at the path is seen as itself and does not pass for the file
// it points to.
std::optional<Identity> identityAt(const QByteArray& path)
{
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0)
        return std::nullopt;
    return Identity{entry.st_dev, entry.st_ino};
}

// Asks the open descriptor, so the answer holds even if the name has been moved or reused.
std::optional<Identity> identityOf(int descriptor)
{
    struct stat entry {};
    if (::fstat(descriptor, &entry) != 0)
        return std::nullopt;
    return Identity{entry.st_dev, entry.st_ino};
}

// Removes the entry at `path` only while it still is the file `made`.
void removeIfSame(const QByteArray& path, const std::optional<Identity>& made)
{
    // Without a known identity nothing is removed, and an entry that can't be read never matches.
    if (made && identityAt(path) == made)
        (void)::unlink(path.constData());
}

using EncoderPointer = std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)>;

void freeEncoder(AVCodecContext* encoder) { avcodec_free_context(&encoder); }

struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using PacketPointer = std::unique_ptr<AVPacket, FreePacket>;

// Gives an open encoder, or an empty pointer when the settings are refused. canApply and
// addVideoInput both go through here, so the trial and the real input are set up alike.
EncoderPointer openVideoEncoder(const MovieWriter::VideoSettings& settings)
{
    EncoderPointer none(nullptr, freeEncoder);
    const bool hevc = settings.codec == MovieWriter::Codec::hevc;
    // Chosen by name because the options set below belong to these two encoders.
    const AVCodec* codec = avcodec_find_encoder_by_name(hevc ? "libx265" : "libx264");
    if (!codec || settings.width <= 0 || settings.height <= 0)
        return none;
    EncoderPointer encoder(avcodec_alloc_context3(codec), freeEncoder);
    if (!encoder)
        return none;
    encoder->width = settings.width;
    encoder->height = settings.height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = kVideoTimeBase;
    encoder->bit_rate = settings.averageBitRate;
    encoder->gop_size = settings.keyFrameInterval;
    encoder->sample_aspect_ratio = AVRational{1, 1};
    if (settings.expectedFrameRate)
        encoder->framerate = AVRational{*settings.expectedFrameRate, 1};
    // Both containers carry the parameter sets once, in the track's header.
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "veryfast", 0);
    if (hevc)
        av_dict_set(&options, "x265-params", "log-level=error", 0);
    if (settings.highProfile && !hevc)
        av_dict_set(&options, "profile", "high", 0);
    // avcodec_open2 takes the options it used out of the dictionary and leaves the others, which
    // is what the count below relies on.
    const int opened = avcodec_open2(encoder.get(), codec, &options);
    // An option the encoder does not know is a refusal too.
    const bool leftOver = av_dict_count(options) > 0;
    av_dict_free(&options);
    if (opened < 0 || leftOver)
        return none;
    return encoder;
}

EncoderPointer openAudioEncoder(const MovieWriter::AudioSettings& settings)
{
    EncoderPointer none(nullptr, freeEncoder);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec || settings.sampleRate <= 0 || settings.channels <= 0 || settings.channels > 8)
        return none;
    EncoderPointer encoder(avcodec_alloc_context3(codec), freeEncoder);
    if (!encoder)
        return none;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = settings.sampleRate;
    av_channel_layout_default(&encoder->ch_layout, settings.channels);
    encoder->bit_rate = settings.bitRate;
    // Times count samples: at 48000 a second, one second of sound is 48000 ticks. codeHeldSound
    // depends on this when it adds the sample count to the time.
    encoder->time_base = AVRational{1, settings.sampleRate};
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0)
        return none;
    return encoder;
}

} // namespace

// One input: its encoder and stream, and what turns samples into what the
// encoder takes.
struct MovieWriter::Track {
    MediaSample::Kind kind = MediaSample::Kind::video;
    EncoderPointer encoder{nullptr, freeEncoder};
    // Owned by the muxer and null until startWriting makes it.
    AVStream* stream = nullptr;
    bool hevc = false;
    // Pictures.
    SwsContext* scaler = nullptr;
    // One frame reused for each picture; after an append it still holds the last pixels, which
    // finish sends once more.
    AVFrame* picture = nullptr;
    // In kVideoTimeBase; a picture that is not later than this is refused.
    std::optional<int64_t> lastPts;
    qint64 pictures = 0;
    // One frame at the nominal rate, in the encoder's time base: the
    // length of a picture the encoder gives none (the last one would
    // otherwise end where it begins and be cut from the movie).
    int64_t frameTicks = 0;
    // The pictures' packets are written one late, since only the last one
    // (in decoding order) says how long the track lasts: with pictures
    // reordered around the held last one, its decoding time lags far
    // behind a hold that came long after the picture before it. In the
    // encoder's time base: the first packet's times and where the pictures
    // shown so far end.
    PacketPointer unwritten;
    std::optional<std::pair<int64_t, int64_t>> firstTimes;
    int64_t shownEnd = 0;
    // Sound.
    SwrContext* resampler = nullptr;
    // The rate, format and layout the resampler was built for; a sample that differs from them
    // gets a new one.
    int inRate = 0;
    int inFormat = -1;
    AVChannelLayout inLayout{};
    // Resampled sound in the encoder's format, waiting until a whole encoder frame is there.
    AVAudioFifo* fifo = nullptr;
    AVFrame* chunk = nullptr;
    // The time of the next chunk to encode, in samples since the session began; none until the
    // track gets its first sound.
    std::optional<int64_t> nextPts;

    // The stream is not freed here, since it belongs to the muxer; the encoder and the held packet
    // free themselves.
    ~Track()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        swr_free(&resampler);
        av_channel_layout_uninit(&inLayout);
        if (fifo)
            av_audio_fifo_free(fifo);
        av_frame_free(&chunk);
    }
};

// The file and the muxer once writing has started.
struct MovieWriter::Coding {
    // A track's place here is the input number that append takes, so the order must not change.
    std::vector<std::unique_ptr<Track>> tracks;
    FileDescriptor file;
    // A member because DescriptorOutput::open is given its address.
    int fileNumber = -1;
    // None before the file exists, and again once it has been removed or handed over, so that
    // nothing is deleted at the path then.
    std::optional<Identity> made;
    AVIOContext* io = nullptr;
    AVFormatContext* muxer = nullptr;
    AVPacket* packet = nullptr;

    // The muxer goes before the output it writes to. avformat_free_context does not close a custom
    // output, so that is closed separately; the descriptor is a member and outlives both.
    ~Coding()
    {
        av_packet_free(&packet);
        avformat_free_context(muxer);
        DescriptorOutput::close(&io);
    }

    // Writes a packet in the encoder's time base (the muxer takes its data).
    int write(Track& track, AVPacket* coded)
    {
        // The stream's time base is read at each packet because avformat_write_header may replace
        // the one startWriting asked for.
        av_packet_rescale_ts(coded, track.encoder->time_base, track.stream->time_base);
        coded->stream_index = track.stream->index;
        // Leaves the packet blank even on failure, so the caller can fill it again.
        return av_interleaved_write_frame(muxer, coded);
    }

    // Sends one frame (none: the end) and writes what the encoder gives.
    int code(Track& track, const AVFrame* frame)
    {
        // The loop below empties the encoder after each send, so that it has room for the next
        // frame.
        int sent = avcodec_send_frame(track.encoder.get(), frame);
        if (sent < 0)
            return sent;
        for (;;) {
            const int got = avcodec_receive_packet(track.encoder.get(), packet);
            // Comes only after the end was sent. A sound track holds no packet back, so for it
            // this writes nothing.
            if (got == AVERROR_EOF)
                return writeLastPicture(track);
            if (got == AVERROR(EAGAIN))
                return 0;
            if (got < 0)
                return got;
            if (packet->duration <= 0)
                packet->duration = track.frameTicks;
            if (track.kind == MediaSample::Kind::audio) {
                if (const int wrote = write(track, packet); wrote < 0)
                    return wrote;
                continue;
            }
            if (!track.unwritten)
                track.unwritten.reset(av_packet_alloc());
            if (!track.unwritten)
                return AVERROR(ENOMEM);
            if (!track.firstTimes)
                track.firstTimes = std::pair{packet->pts, packet->dts};
            // Packets come in decoding order, so the shown end may not simply be overwritten:
            // pictures of 2000 ticks at 0, 6000 and 2000 give 2000, 8000 and still 8000.
            track.shownEnd = std::max(track.shownEnd, packet->pts + packet->duration);
            // Empty at the first picture; later it holds the one before, which can go out now that
            // another has followed.
            if (track.unwritten->data)
                if (const int wrote = write(track, track.unwritten.get()); wrote < 0)
                    return wrote;
            av_packet_move_ref(track.unwritten.get(), packet);
        }
    }

    // The pictures' last packet, ending where the shown pictures end, so
    // that the track is as long on its decoding time line as on its
    // showing one. Nothing is decoded after it: it may be decoded as late
    // as it is shown, and lasts on from there when it is shown earlier.
    int writeLastPicture(Track& track)
    {
        AVPacket* last = track.unwritten.get();
        if (!last || !last->data || !track.firstTimes)
            return 0;
        const auto [firstPts, firstDts] = *track.firstTimes;
        // Example: the first packet has pts 0 and dts -4000, and the pictures end at 100000, so
        // decoding ends at 96000. A last packet with pts 4000, dts 2000 and duration 2000 would
        // end at 4000; it gets dts 4000, the smaller of 94000 and its pts, and duration 92000.
        // Keeping dts at or below pts is what the muxer requires.
        const int64_t decodedEnd = firstDts + (track.shownEnd - firstPts);
        if (last->dts + last->duration < decodedEnd) {
            last->dts = std::min(decodedEnd - last->duration, last->pts);
            last->duration = decodedEnd - last->dts;
        }
        return write(track, last);
    }

    // Codes whole encoder frames of the held sound; with `all`, the rest too.
    int codeHeldSound(Track& track, bool all)
    {
        // An encoder without a fixed frame size reports 0 and is fed 1024 samples at a time.
        const int whole = track.encoder->frame_size > 0 ? track.encoder->frame_size : 1024;
        // With 2500 samples held and frames of 1024, two are coded and 452 stay. Only finish asks
        // for the rest, since a short frame may come only at the end of the sound.
        while (av_audio_fifo_size(track.fifo) >= whole || (all && av_audio_fifo_size(track.fifo) > 0)) {
            const int count = std::min(whole, av_audio_fifo_size(track.fifo));
            // The encoder may still refer to the chunk's buffer from the last round; this gives a
            // fresh one instead of changing samples under it.
            if (const int writable = av_frame_make_writable(track.chunk); writable < 0)
                return writable;
            track.chunk->nb_samples = count;
            if (av_audio_fifo_read(track.fifo, reinterpret_cast<void**>(track.chunk->data), count) < count)
                return AVERROR(EIO);
            // nextPts must be set by now: append sets it before it calls, and finish checks it.
            track.chunk->pts = *track.nextPts;
            *track.nextPts += count;
            if (const int coded = code(track, track.chunk); coded < 0)
                return coded;
        }
        return 0;
    }
};

MovieWriter::MovieWriter(QByteArray path, Container container)
    : path_(std::move(path)), container_(container), coding_(std::make_unique<Coding>())
{
}

MovieWriter::~MovieWriter() { removeUnfinished(); }

// Does nothing to a completed movie. Otherwise the coding state goes first, which closes the muxer
// and the descriptor, and then the file; the identity is copied out beforehand because it lives in
// that state.
void MovieWriter::removeUnfinished()
{
    if (status_ == Status::completed || !coding_)
        return;
    const std::optional<Identity> made = coding_->made;
    coding_.reset();
    removeIfSame(path_, made);
}

// Always throws, so callers rely on no line after it being run. The first reason is the one kept
// in failureReason_, while the error carries the present one.
void MovieWriter::failWith(const QString& reason)
{
    status_ = Status::failed;
    if (failureReason_.isEmpty())
        failureReason_ = reason;
    throw Error(localized(u"The video file couldn't be written: %1"_s).arg(reason));
}

// Opens a real encoder and drops it again, so a trial costs as much as opening the input's
// encoder.
bool MovieWriter::canApply(const VideoSettings& settings) const { return bool(openVideoEncoder(settings)); }

bool MovieWriter::addVideoInput(const VideoSettings& settings)
{
    // The header written by startWriting fixes the streams, so no input can join after it.
    if (status_ != Status::unknown)
        return false;
    EncoderPointer encoder = openVideoEncoder(settings);
    if (!encoder)
        return false;
    auto track = std::make_unique<Track>();
    track->kind = MediaSample::Kind::video;
    track->encoder = std::move(encoder);
    track->hevc = settings.codec == Codec::hevc;
    // Without a given rate, the key frame interval is taken to span two seconds: 60 gives 30
    // pictures a second and 60000 / 30 = 2000 ticks. The lower bound of 1 keeps the division below
    // valid.
    const int nominalRate = settings.expectedFrameRate.value_or(std::max(1, settings.keyFrameInterval / 2));
    track->frameTicks = kVideoTimeBase.den / std::max(1, nominalRate);
    track->picture = av_frame_alloc();
    if (!track->picture)
        return false;
    track->picture->format = AV_PIX_FMT_YUV420P;
    track->picture->width = settings.width;
    track->picture->height = settings.height;
    if (av_frame_get_buffer(track->picture, 0) < 0)
        return false;
    coding_->tracks.push_back(std::move(track));
    inputs_.push_back({MediaSample::Kind::video, settings, std::nullopt});
    return true;
}

bool MovieWriter::addAudioInput(const AudioSettings& settings)
{
    if (status_ != Status::unknown)
        return false;
    EncoderPointer encoder = openAudioEncoder(settings);
    if (!encoder)
        return false;
    auto track = std::make_unique<Track>();
    track->kind = MediaSample::Kind::audio;
    // Room for four encoder frames to begin with; av_audio_fifo_write enlarges it when more
    // arrives.
    track->fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, settings.channels, encoder->frame_size * 4);
    track->chunk = av_frame_alloc();
    if (!track->fifo || !track->chunk)
        return false;
    track->chunk->format = AV_SAMPLE_FMT_FLTP;
    track->chunk->sample_rate = settings.sampleRate;
    track->chunk->nb_samples = encoder->frame_size;
    if (av_channel_layout_copy(&track->chunk->ch_layout, &encoder->ch_layout) < 0
        || av_frame_get_buffer(track->chunk, 0) < 0)
        return false;
    // Moved in last, as the lines above still read the encoder.
    track->encoder = std::move(encoder);
    coding_->tracks.push_back(std::move(track));
    inputs_.push_back({MediaSample::Kind::audio, std::nullopt, settings});
    return true;
}

void MovieWriter::startWriting()
{
    if (status_ != Status::unknown)
        failWith(localized(u"the writer was already started"_s));
    Coding& c = *coding_;
    // O_EXCL refuses an entry that already exists, a link included, so the identity noted below is
    // that of a file made here and never one that was there before.
    c.file = FileDescriptor(::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!c.file.isOpen())
        failWith(errorReason(errno));
    c.fileNumber = c.file.get();
    c.made = identityOf(c.fileNumber);
    // Undoes the creation before it throws. Clearing the identity keeps later clean-up away from a
    // path that may by then belong to another file.
    auto fail = [&](const QString& reason) {
        c.file.close();
        removeIfSame(path_, c.made);
        c.made.reset();
        failWith(reason);
    };
    const char* format = container_ == Container::mp4 ? "mp4" : "mov";
    if (const int made = avformat_alloc_output_context2(&c.muxer, nullptr, format, path_.constData()); made < 0)
        fail(codingReason(made));
    c.io = DescriptorOutput::open(&c.fileNumber);
    c.packet = av_packet_alloc();
    if (!c.io || !c.packet)
        fail(codingReason(AVERROR(ENOMEM)));
    c.muxer->pb = c.io;
    // Tells libavformat that the output is the caller's, to be closed by the caller.
    c.muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
    for (const std::unique_ptr<Track>& track : c.tracks) {
        track->stream = avformat_new_stream(c.muxer, nullptr);
        if (!track->stream)
            fail(codingReason(AVERROR(ENOMEM)));
        track->stream->time_base = track->encoder->time_base;
        // Needs the encoder already open: the parameter sets that its global header flag asks for
        // exist from then on and are copied here.
        if (const int copied = avcodec_parameters_from_context(track->stream->codecpar, track->encoder.get());
            copied < 0)
            fail(codingReason(copied));
        // The tag players on every desktop and phone take for HEVC in MP4.
        if (track->hevc)
            track->stream->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
    }
    if (const int header = avformat_write_header(c.muxer, nullptr); header < 0)
        fail(codingReason(header));
    status_ = Status::writing;
}

// The first call counts and later ones change nothing, since samples may already have been timed
// from it.
void MovieWriter::startSession(qint64 hostNanos)
{
    if (!session_)
        session_ = hostNanos;
}

// False means that this sample was left out and the writer goes on; a failure in coding or memory
// throws through failWith and ends the writing.
bool MovieWriter::append(std::size_t input, const MediaSample& sample)
{
    if (status_ != Status::writing || !session_ || input >= coding_->tracks.size() || !sample.pts || !sample.frame)
        return false;
    Coding& c = *coding_;
    Track& track = *c.tracks[input];
    if (track.kind != sample.kind)
        return false;
    const AVFrame* frame = sample.frame.get();
    const qint64 since = *sample.pts - *session_;
    if (track.kind == MediaSample::Kind::video) {
        if (since < 0 || frame->format != AV_PIX_FMT_BGRA || frame->width <= 0 || frame->height <= 0)
            return false;
        // Nanoseconds to ticks, rounded to the nearest: 33333333 ns become 2000.
        const int64_t pts = av_rescale_q(since, AVRational{1, int(HostClock::kNanosPerSecond)}, kVideoTimeBase);
        // Pictures closer than a tick can round to the same time, and the encoder needs times that
        // rise.
        if (track.lastPts && pts <= *track.lastPts)
            return false;
        // Kept while the incoming size stays the same and rebuilt when it changes; the result has
        // the track's size either way.
        track.scaler = sws_getCachedContext(track.scaler, frame->width, frame->height, AV_PIX_FMT_BGRA,
                                            track.picture->width, track.picture->height, AV_PIX_FMT_YUV420P,
                                            SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!track.scaler)
            failWith(codingReason(AVERROR(ENOMEM)));
        // The encoder may still hold earlier pictures by reference, so the new one must not be
        // drawn into their buffer.
        if (const int writable = av_frame_make_writable(track.picture); writable < 0)
            failWith(codingReason(writable));
        sws_scale(track.scaler, frame->data, frame->linesize, 0, frame->height, track.picture->data,
                  track.picture->linesize);
        track.picture->pts = pts;
        if (const int coded = c.code(track, track.picture); coded < 0)
            failWith(codingReason(coded));
        track.lastPts = pts;
        ++track.pictures;
        return true;
    }
    const auto inFormat = AVSampleFormat(frame->format);
    if ((inFormat != AV_SAMPLE_FMT_FLT && inFormat != AV_SAMPLE_FMT_FLTP) || frame->sample_rate <= 0
        || frame->ch_layout.nb_channels <= 0 || frame->nb_samples <= 0)
        return false;
    // Sound that began before the session is cut at its start.
    int skip = 0;
    if (since < 0) {
        // Sound that began 10 ms early at 48000 a second loses 480 samples; a frame of 1024 keeps
        // 544, and one of 480 or fewer is refused.
        skip = int(av_rescale(-since, frame->sample_rate, HostClock::kNanosPerSecond));
        if (skip >= frame->nb_samples)
            return false;
    }
    if (!track.resampler || track.inRate != frame->sample_rate || track.inFormat != frame->format
        || av_channel_layout_compare(&track.inLayout, &frame->ch_layout) != 0) {
        swr_free(&track.resampler);
        av_channel_layout_uninit(&track.inLayout);
        if (av_channel_layout_copy(&track.inLayout, &frame->ch_layout) < 0
            || swr_alloc_set_opts2(&track.resampler, &track.encoder->ch_layout, AV_SAMPLE_FMT_FLTP,
                                   track.encoder->sample_rate, &track.inLayout, inFormat, frame->sample_rate, 0,
                                   nullptr)
                   < 0
            || swr_init(track.resampler) < 0) {
            // Both are cleared, so the next sample tries a new resampler instead of meeting a
            // half-made one.
            swr_free(&track.resampler);
            av_channel_layout_uninit(&track.inLayout);
            return false;
        }
        track.inRate = frame->sample_rate;
        track.inFormat = frame->format;
    }
    // Only the first sound is placed by its time: half a second into the session at 48000 gives
    // 24000, and sound cut at the start gives 0. From then on the time advances by the samples
    // coded.
    if (!track.nextPts)
        track.nextPts = std::max<int64_t>(
            0, av_rescale(since, track.encoder->sample_rate, HostClock::kNanosPerSecond));
    const int channels = frame->ch_layout.nb_channels;
    const int bytes = av_get_bytes_per_sample(inFormat);
    std::vector<const uint8_t*> in;
    // Interleaved sound is one plane, so a skip steps over all channels; planar sound has a plane
    // for each. Skipping 480 stereo float samples moves 3840 bytes in the one plane, or 1920 in
    // each of two.
    if (inFormat == AV_SAMPLE_FMT_FLT)
        in.push_back(frame->extended_data[0] + std::size_t(skip) * std::size_t(bytes * channels));
    else
        for (int channel = 0; channel < channels; ++channel)
            in.push_back(frame->extended_data[channel] + std::size_t(skip) * std::size_t(bytes));
    const int inCount = frame->nb_samples - skip;
    // An upper bound that includes what the resampler holds from before, so the conversion below
    // has room for its whole output.
    const int capacity = swr_get_out_samples(track.resampler, inCount);
    uint8_t** out = nullptr;
    if (capacity <= 0
        || av_samples_alloc_array_and_samples(&out, nullptr, track.encoder->ch_layout.nb_channels, capacity,
                                              AV_SAMPLE_FMT_FLTP, 0)
               < 0)
        failWith(codingReason(AVERROR(ENOMEM)));
    // May give fewer samples than came in, or 0 while the resampler holds them back; 0 is no
    // failure, and a negative code is carried on into held.
    const int made = swr_convert(track.resampler, out, capacity, in.data(), inCount);
    const int held = made > 0 ? av_audio_fifo_write(track.fifo, reinterpret_cast<void**>(out), made) : made;
    // The planes share one block that starts at out[0], so two frees suffice; they come before the
    // checks that may throw.
    av_freep(&out[0]);
    av_freep(&out);
    if (held < 0)
        failWith(codingReason(held));
    if (const int coded = c.codeHeldSound(track, false); coded < 0)
        failWith(codingReason(coded));
    return true;
}

// Empties each track in the order sound flows, from resampler to fifo to encoder, then closes the
// file. The status becomes completed after the last step, so a failure on the way leaves a file
// that the destructor still removes.
void MovieWriter::finish()
{
    if (status_ != Status::writing)
        failWith(localized(u"the writer was not writing"_s));
    Coding& c = *coding_;
    for (const std::unique_ptr<Track>& track : c.tracks) {
        if (track->kind == MediaSample::Kind::audio && track->nextPts) {
            if (track->resampler) {
                // What the resampler still holds back.
                const int capacity = swr_get_out_samples(track->resampler, 0);
                uint8_t** out = nullptr;
                if (capacity > 0
                    && av_samples_alloc_array_and_samples(&out, nullptr, track->encoder->ch_layout.nb_channels,
                                                          capacity, AV_SAMPLE_FMT_FLTP, 0)
                           >= 0) {
                    // Null input makes the resampler give up its tail.
                    const int made = swr_convert(track->resampler, out, capacity, nullptr, 0);
                    if (made > 0)
                        (void)av_audio_fifo_write(track->fifo, reinterpret_cast<void**>(out), made);
                    av_freep(&out[0]);
                    av_freep(&out);
                }
            }
            if (const int coded = c.codeHeldSound(*track, true); coded < 0)
                failWith(codingReason(coded));
        }
        if (track->kind == MediaSample::Kind::video && sessionEnd_ && track->lastPts) {
            // The last picture shown once more where the session ends, at
            // least a frame after it: the muxer gives the final sample no
            // length, so it is this copy that lasts nothing, not a picture
            // of the recording.
            const int64_t end = av_rescale_q(*sessionEnd_ - *session_, AVRational{1, int(HostClock::kNanosPerSecond)},
                                             kVideoTimeBase);
            // With 2000 ticks a frame and a session of 5 s (300000), a last picture at 294000 is
            // repeated at 300000, but one at 299400 is repeated at 301400.
            const int64_t held = std::max(end, *track->lastPts + track->frameTicks);
            track->picture->pts = held;
            if (const int coded = c.code(*track, track->picture); coded < 0)
                failWith(codingReason(coded));
            track->lastPts = held;
        }
        // No frame means the end: the encoder gives up its delayed packets, and its end of stream
        // makes code write the held picture.
        if (const int flushed = c.code(*track, nullptr); flushed < 0)
            failWith(codingReason(flushed));
    }
    if (const int trailer = av_write_trailer(c.muxer); trailer < 0)
        failWith(codingReason(trailer));
    avio_flush(c.io);
    // Writes are buffered and their errors stay in the output, so a full disk may show only after
    // this flush.
    if (c.io->error < 0)
        failWith(codingReason(c.io->error));
    // Synced before closing, so that a disk error is reported here and not lost after the movie
    // counts as completed.
    if (::fsync(c.fileNumber) != 0 || c.file.close() != 0)
        failWith(errorReason(errno));
    status_ = Status::completed;
}

// Unlike the destructor, this removes a completed movie too, as long as the path still leads to
// it.
void MovieWriter::removeFile()
{
    if (coding_)
        removeIfSame(path_, coding_->made);
}

bool MovieWriter::keepUnfinishedAs(const QByteArray& target)
{
    if (status_ == Status::completed || !coding_ || !coding_->made || identityAt(path_) != coding_->made)
        return false;
    // RENAME_NOREPLACE makes this fail when the target exists, so no other file is overwritten.
    if (::renameat2(AT_FDCWD, path_.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0)
        return false;
    path_ = target;
    // With no identity left, neither the destructor nor removeFile deletes the file that was just
    // kept.
    coding_->made.reset();
    return true;
}

// Counts the pictures append took; the copy that finish adds at the end is not among them.
qint64 MovieWriter::picturesWritten() const
{
    qint64 count = 0;
    for (const std::unique_ptr<Track>& track : coding_->tracks)
        count += track->pictures;
    return count;
}

// Copies the packets, without coding them again, into a temporary file beside the movie and
// renames that over it. On a failure the movie stays as it was.
void MovieWriter::rewriteForNetwork()
{
    if (status_ != Status::completed || container_ != Container::mp4 || !optimisedForNetwork_)
        return;
    const std::optional<Identity> movie = coding_->made;
    const qsizetype slash = path_.lastIndexOf('/');
    // In the same directory, because a rename can't cross file systems: /v/a.mp4 gives
    // /v/.a.mp4.XXXXXX, whose last six characters mkostemp fills in. A path without a slash works
    // too, as lastIndexOf then gives -1 and the directory part is empty.
    QByteArray temporary = path_.left(slash + 1) + '.' + path_.mid(slash + 1) + ".XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.isOpen())
        throw Error(localized(u"The video couldn't be made ready for streaming: %1"_s).arg(errorReason(errno)));
    int fileNumber = file.get();
    const std::optional<Identity> made = identityOf(fileNumber);
    // mkostemp makes a file for its owner alone; this gives it the mode of an ordinary new file,
    // such as 0644 under a mask of 022. The mask can be read only by setting it, hence the second
    // call.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fileNumber, 0666 & ~mask);

    AVFormatContext* source = nullptr;
    AVFormatContext* target = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVIOContext* io = nullptr;
    auto cleanUp = [&] {
        av_packet_free(&packet);
        avformat_close_input(&source);
        avformat_free_context(target);
        // avformat_free_context does not clear the pointer as the other calls do.
        target = nullptr;
        DescriptorOutput::close(&io);
        file.close();
    };
    auto fail = [&](int code) {
        cleanUp();
        removeIfSame(temporary, made);
        throw Error(localized(u"The video couldn't be made ready for streaming: %1"_s).arg(codingReason(code)));
    };
    // The prefix keeps a colon in the path from being read as the end of a protocol name.
    const QByteArray sourceUrl = "file:" + path_;
    const QByteArray targetUrl = "file:" + temporary;
    if (!packet)
        fail(AVERROR(ENOMEM));
    if (const int opened = avformat_open_input(&source, sourceUrl.constData(), nullptr, nullptr); opened < 0)
        fail(opened);
    if (const int found = avformat_find_stream_info(source, nullptr); found < 0)
        fail(found);
    if (const int allocated = avformat_alloc_output_context2(&target, nullptr, "mp4", targetUrl.constData()); allocated < 0)
        fail(allocated);
    // Streams are made in the source's order, so one index serves both sides in copy. The
    // parameters bring the codec tag along.
    for (unsigned index = 0; index < source->nb_streams; ++index) {
        AVStream* out = avformat_new_stream(target, nullptr);
        if (!out)
            fail(AVERROR(ENOMEM));
        if (const int copied = avcodec_parameters_copy(out->codecpar, source->streams[index]->codecpar);
            copied < 0)
            fail(copied);
        out->time_base = source->streams[index]->time_base;
    }
    // Written through the descriptor made above; only the muxer's second
    // pass (moving the index to the front) reads the file back by its name.
    io = DescriptorOutput::open(&fileNumber);
    if (!io)
        fail(AVERROR(ENOMEM));
    target->pb = io;
    target->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(target, &options);
    av_dict_free(&options);
    if (header < 0)
        fail(header);
    // Each packet is copied once the next of its stream is read: the reader
    // gives reordered pictures no length, and the copy would end each track
    // at its last picture's start. So each lasts until the next one's
    // decoding time, shown no later than its track ends, and the last to
    // the end of its track.
    std::vector<PacketPointer> waiting;
    std::vector<std::optional<std::pair<int64_t, int64_t>>> firstTimes(source->nb_streams);
    for (unsigned index = 0; index < source->nb_streams; ++index) {
        waiting.emplace_back(av_packet_alloc());
        if (!waiting.back())
            fail(AVERROR(ENOMEM));
    }
    // Where a track ends, on its showing and its decoding time line.
    auto trackEnd = [&](unsigned index) -> std::optional<std::pair<int64_t, int64_t>> {
        const AVStream* stream = source->streams[index];
        if (!firstTimes[index] || stream->duration <= 0)
            return std::nullopt;
        const auto [firstPts, firstDts] = *firstTimes[index];
        // Example: first pts 4000 and dts 0, start 4000, duration 96000: shown until 100000,
        // decoded until 96000.
        const int64_t shown = (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : firstPts) + stream->duration;
        return std::pair{shown, shown - (firstPts - firstDts)};
    };
    auto copy = [&](AVPacket* each, std::optional<int64_t> nextDts) {
        const unsigned index = unsigned(each->stream_index);
        const std::optional<std::pair<int64_t, int64_t>> end = trackEnd(index);
        if (each->dts != AV_NOPTS_VALUE && nextDts) {
            // With dts 2000 and the next at 4000 the length is 2000; if the packet is shown at
            // 99000 in a track that ends at 100000, it is cut to 1000.
            each->duration = std::max<int64_t>(0, *nextDts - each->dts);
            if (end && each->pts != AV_NOPTS_VALUE)
                each->duration = std::clamp<int64_t>(end->first - each->pts, 0, each->duration);
        } else if (each->dts != AV_NOPTS_VALUE && end) {
            // The last packet reaches the end of the decoding line: dts 90000 and end 96000 give
            // 6000, unless the reader already gave it more.
            each->duration = std::max<int64_t>(each->duration, end->second - each->dts);
        }
        av_packet_rescale_ts(each, source->streams[index]->time_base, target->streams[index]->time_base);
        // The byte position was that in the source and means nothing in the copy.
        each->pos = -1;
        if (const int wrote = av_interleaved_write_frame(target, each); wrote < 0)
            fail(wrote);
    };
    for (;;) {
        const int read = av_read_frame(source, packet);
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            fail(read);
        const unsigned index = unsigned(packet->stream_index);
        // A stream that turns up after the header was written has no slot and no counterpart in
        // the copy.
        if (index >= waiting.size()) {
            av_packet_unref(packet);
            continue;
        }
        if (!firstTimes[index] && packet->pts != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE)
            firstTimes[index] = std::pair{packet->pts, packet->dts};
        AVPacket* before = waiting[index].get();
        if (before->data)
            copy(before, packet->dts != AV_NOPTS_VALUE ? std::optional(packet->dts) : std::nullopt);
        // copy left the slot blank, and this move leaves the reading packet blank for the next
        // round.
        av_packet_move_ref(before, packet);
    }
    // Each slot now holds its stream's last packet, or nothing if the stream had none.
    for (const PacketPointer& last : waiting)
        if (last->data)
            copy(last.get(), std::nullopt);
    if (const int trailer = av_write_trailer(target); trailer < 0)
        fail(trailer);
    avio_flush(io);
    if (io->error < 0)
        fail(io->error);
    if (::fsync(fileNumber) != 0 || file.close() != 0)
        fail(AVERROR(errno));
    cleanUp();
    // Looks at both names again just before the rename, which would otherwise replace whatever has
    // been put at the movie's path in the meantime.
    if (identityAt(temporary) != made || identityAt(path_) != movie) {
        removeIfSame(temporary, made);
        throw Error(localized(u"The video couldn't be made ready for streaming: %1"_s)
                        .arg(localized(u"the movie was moved or replaced meanwhile"_s)));
    }
    if (::rename(temporary.constData(), path_.constData()) != 0) {
        // Saved first, since removing the temporary file may change errno.
        const int reason = errno;
        removeIfSame(temporary, made);
        throw Error(localized(u"The video couldn't be made ready for streaming: %1"_s).arg(errorReason(reason)));
    }
    // The path now leads to the new file, so removeFile must compare with its identity.
    coding_->made = made;
}

} // namespace tarnwick
