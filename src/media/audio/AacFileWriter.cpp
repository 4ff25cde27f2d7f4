/*
 * Codes interleaved float samples to AAC and writes them as an M4A file through a descriptor it
 * opened itself. The constructor creates the file and sets up the encoder and muxer; write splits
 * the samples into one plane per channel and codes each whole frame, holding back the remainder.
 * finish codes that remainder, empties the encoder, writes the trailer and closes the file, so it
 * comes last and once. Errors from libav and the system are thrown as Error.
 */
#include "media/audio/AacFileWriter.h"

#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/media/DescriptorOutput.h"
#include "platform/text/Localization.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

[[noreturn]] void fail(const QString& reason)
{
    throw Error(localized(u"The sound couldn't be written: %1"_s).arg(reason));
}

QString codingReason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

void check(int code)
{
    // Only negative codes are errors; avformat_write_header, for one, may return a positive value
    // on success.
    if (code < 0)
        fail(codingReason(code));
}

} // namespace

// The file, the encoder and the muxer, and the samples still short of a
// whole coding frame, one plane per channel.
struct AacFileWriter::Coding {
    FileDescriptor file;
    // The number of `file`, which keeps the ownership; its address goes to DescriptorOutput::open.
    int fileNumber = -1;
    AVIOContext* io = nullptr;
    AVFormatContext* muxer = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // All planes have the same length between calls, so the first one's size stands for all.
    std::vector<std::vector<float>> pending;
    // Counted in samples per channel, matching the encoder's time base of 1/rate.
    int64_t nextPts = 0;

    ~Coding()
    {
        // The libav calls accept null, so a Coding that open() left half built can be destroyed
        // too. The muxer goes before the output it points to.
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        avformat_free_context(muxer);
        DescriptorOutput::close(&io);
    }

    // Codes `count` pending frames from `from` on (a whole coding frame, or
    // fewer at the end).
    void codeFrame(size_t from, int count)
    {
        // The encoder may still hold a reference to the buffers of the last frame; they are then
        // replaced by fresh ones instead of being overwritten.
        check(av_frame_make_writable(frame));
        frame->nb_samples = count;
        for (size_t channel = 0; channel < pending.size(); ++channel)
            std::copy_n(pending[channel].begin() + ptrdiff_t(from), count,
                        reinterpret_cast<float*>(frame->data[channel]));
        // With coding frames of 1024 samples the stamps run 0, 1024, 2048; a short last frame
        // advances by its own count.
        frame->pts = nextPts;
        nextPts += count;
        check(avcodec_send_frame(encoder, frame));
        drain();
    }

    void drain()
    {
        for (;;) {
            const int got = avcodec_receive_packet(encoder, packet);
            // EAGAIN means the encoder wants more input, EOF that it has been flushed and is
            // empty. Both end the loop normally.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            check(got);
            // The muxer may have changed the stream's time base when the header was written, so
            // the stamps are converted from the encoder's.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_write_frame(muxer, packet));
        }
    }
};

AacFileWriter::AacFileWriter(const QByteArray& path, Format format) : coding_(std::make_unique<Coding>())
{
    Coding& c = *coding_;
    c.file = FileDescriptor(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!c.file.isOpen())
        fail(errorReason(errno));
    c.fileNumber = c.file.get();
    try {
        open(path, format);
    } catch (const Error&) {
        // The file made above, and only while its entry still is that file.
        struct stat entry {};
        // lstat does not follow a link, so a symbolic link now at the path is compared as itself
        // and is not taken for the file.
        struct stat made {};
        if (::lstat(path.constData(), &entry) == 0 && ::fstat(c.fileNumber, &made) == 0
            && entry.st_dev == made.st_dev && entry.st_ino == made.st_ino)
            (void)::unlink(path.constData());
        // The writer's destructor does not run when its constructor throws, but coding_ is already
        // built and is destroyed, freeing what open() had made.
        throw;
    }
}

void AacFileWriter::open(const QByteArray& path, Format format)
{
    Coding& c = *coding_;

    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec)
        fail(u"no AAC encoder"_s);
    check(avformat_alloc_output_context2(&c.muxer, nullptr, "ipod", path.constData()));
    c.io = DescriptorOutput::open(&c.fileNumber);
    if (!c.io)
        fail(codingReason(AVERROR(ENOMEM)));
    // Set before the header is written, since all output goes through this context; the path given
    // to the muxer opens nothing.
    c.muxer->pb = c.io;
    c.muxer->flags |= AVFMT_FLAG_CUSTOM_IO;

    c.encoder = avcodec_alloc_context3(codec);
    if (!c.encoder)
        fail(codingReason(AVERROR(ENOMEM)));
    c.encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.encoder->sample_rate = format.rate;
    av_channel_layout_default(&c.encoder->ch_layout, format.channels);
    c.encoder->bit_rate = format.bitRate;
    c.encoder->time_base = AVRational{1, format.rate};
    // Must be set before avcodec_open2, which then puts the codec's header into extradata;
    // avcodec_parameters_from_context copies it to the stream below.
    if (c.muxer->oformat->flags & AVFMT_GLOBALHEADER)
        c.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(c.encoder, codec, nullptr));

    c.stream = avformat_new_stream(c.muxer, nullptr);
    if (!c.stream)
        fail(codingReason(AVERROR(ENOMEM)));
    c.stream->time_base = c.encoder->time_base;
    check(avcodec_parameters_from_context(c.stream->codecpar, c.encoder));
    check(avformat_write_header(c.muxer, nullptr));

    c.frame = av_frame_alloc();
    c.packet = av_packet_alloc();
    if (!c.frame || !c.packet)
        fail(codingReason(AVERROR(ENOMEM)));
    c.frame->format = c.encoder->sample_fmt;
    c.frame->sample_rate = c.encoder->sample_rate;
    check(av_channel_layout_copy(&c.frame->ch_layout, &c.encoder->ch_layout));
    // The encoder knows its frame size only once opened. The buffer is made for a whole frame, and
    // codeFrame lowers nb_samples for a shorter one.
    c.frame->nb_samples = c.encoder->frame_size;
    check(av_frame_get_buffer(c.frame, 0));
    c.pending.resize(size_t(format.channels));
}

AacFileWriter::~AacFileWriter() = default;

void AacFileWriter::write(const float* samples, qsizetype frames)
{
    Coding& c = *coding_;
    const size_t channels = c.pending.size();
    for (size_t channel = 0; channel < channels; ++channel) {
        auto& plane = c.pending[channel];
        plane.reserve(plane.size() + size_t(frames));
        // In stereo, frame 1 of channel 1 is samples[1 * 2 + 1], the fourth value.
        for (qsizetype at = 0; at < frames; ++at)
            plane.push_back(samples[size_t(at) * channels + channel]);
    }
    // Whole coding frames go out; the rest waits for the next write. The
    // planes are shortened once per write, so a long write costs no more
    // than many short ones.
    const auto whole = size_t(c.encoder->frame_size);
    // With 500 samples held back, 2000 new ones and a frame size of 1024, two frames go out,
    // `coded` ends at 2048 and 452 samples wait.
    size_t coded = 0;
    while (c.pending.front().size() - coded >= whole) {
        c.codeFrame(coded, int(whole));
        coded += whole;
    }
    for (auto& plane : c.pending)
        plane.erase(plane.begin(), plane.begin() + ptrdiff_t(coded));
}

void AacFileWriter::finish()
{
    Coding& c = *coding_;
    // Only the last frame may be shorter than the frame size, so this must not happen before the
    // end.
    if (!c.pending.front().empty()) {
        c.codeFrame(0, int(c.pending.front().size()));
        for (auto& plane : c.pending)
            plane.clear();
    }
    // A null frame starts the flush; drain then runs until EOF and writes the packets the encoder
    // still held.
    check(avcodec_send_frame(c.encoder, nullptr));
    c.drain();
    check(av_write_trailer(c.muxer));
    // avio_flush returns nothing; a failed write shows only in the context's error field.
    avio_flush(c.io);
    if (c.io->error < 0)
        check(c.io->error);
    // Released first, so that `file` does not close the number a second time. close itself can
    // report a failed write.
    if (::close(c.file.release()) != 0)
        fail(errorReason(errno));
}

} // namespace tarnwick::MediaConvert
