/*
 * Decodes one stream of a media input with libavformat and libavcodec. openDecoder sets up a
 * decoder from the stream's parameters, and FrameReader::next then alternates between taking
 * frames out of a decoder and feeding it packets. The reader borrows input, stream and decoder,
 * which must outlive it, but owns one packet and one frame that it reuses.
 */
#include "media/video/FrameReader.h"

#include "media/video/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code == AVERROR_EXIT || av_strerror(code, text, sizeof text) < 0)
        return u"reading stopped"_s;
    return QString::fromUtf8(text);
}

} // namespace

void FreeCodec::operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
void FreeFrame::operator()(AVFrame* frame) const { av_frame_free(&frame); }
void FreePacket::operator()(AVPacket* packet) const { av_packet_free(&packet); }
void FreeScaler::operator()(SwsContext* scaler) const { sws_freeContext(scaler); }

std::unique_ptr<AVCodecContext, FreeCodec> openDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return nullptr;
    std::unique_ptr<AVCodecContext, FreeCodec> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0)
        return nullptr;
    // Has to be set before avcodec_open2, which sets up the threads.
    decoder->thread_count = 0;  // as many as the machine has
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

FrameReader::FrameReader(MediaInput& media, AVStream& stream, AVCodecContext& decoder)
    : media_(media), stream_(stream), decoder_(decoder), packet_(av_packet_alloc()), frame_(av_frame_alloc())
{
}

FrameReader::~FrameReader() = default;

AVFrame* FrameReader::next()
{
    av_frame_unref(frame_.get());
    while (true) {
        const int received = avcodec_receive_frame(&decoder_, frame_.get());
        if (received == 0)
            return frame_.get();
        // EAGAIN asks for another packet; once draining there is none to give, so any code but 0
        // ends the pass.
        if (received != AVERROR(EAGAIN) || draining_)
            return nullptr;
        media_.allowReading();
        const int read = av_read_frame(media_.format(), packet_.get());
        if (read < 0) {
            if (read != AVERROR_EOF)
                failure = errorText(read);
            // A null packet starts draining: frames the decoder still holds come out in the next
            // rounds, after a read error too.
            avcodec_send_packet(&decoder_, nullptr);
            draining_ = true;
            continue;
        }
        if (packet_->stream_index == stream_.index)
            avcodec_send_packet(&decoder_, packet_.get());
        // Packets of other streams are released here as well, since av_read_frame does not free
        // what the packet held.
        av_packet_unref(packet_.get());
    }
}

} // namespace tarnwick
