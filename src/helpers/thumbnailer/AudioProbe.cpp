/*
 * Lets FFmpeg examine a file through custom read and seek callbacks and turns the best audio track
 * into a small JSON object. The callbacks share one CappedFile, whose byte count bounds the
 * reading however often FFmpeg seeks. The file, the I/O context and the format context are created
 * in that order and must be released in reverse, which the order of the locals in audioFacts
 * ensures.
 */
#include "helpers/thumbnailer/AudioProbe.h"

#include "platform/files/NativeFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace tarnwick::thumbnailer {
namespace {

// What FFmpeg reads to tell the format and to find the tracks' parameters.
constexpr int64_t kProbeBytes = 4 << 20;
constexpr int64_t kAnalyzeMicroseconds = 5'000'000;
constexpr int kBufferBytes = 64 << 10;

// The open file as FFmpeg reads it, ending as if at the file's end once
// kMostBytesRead were read: the mp3 reader looks for a first frame through
// the whole file, and its parser keeps what it skipped.
struct CappedFile {
    int descriptor;
    qint64 read = 0;
};

int readCapped(void* opaque, uint8_t* buffer, int size)
{
    auto& file = *static_cast<CappedFile*>(opaque);
    // Bytes read again after a seek count again. With 17216 bytes of room left, a request for
    // 65536 gets at most 17216, and the next one is told the file has ended.
    const qint64 room = kMostBytesRead - file.read;
    if (room <= 0)
        return AVERROR_EOF;
    ssize_t got;
    do
        got = ::read(file.descriptor, buffer, size_t(std::min<qint64>(size, room)));
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return AVERROR(errno);
    // FFmpeg expects an end-of-file code here, not a count of zero.
    if (got == 0)
        return AVERROR_EOF;
    file.read += got;
    return int(got);
}

int64_t seekFile(void* opaque, int64_t offset, int whence)
{
    const int descriptor = static_cast<CappedFile*>(opaque)->descriptor;
    // FFmpeg asks for the size through the seek callback; this must answer without moving the
    // position.
    if (whence == AVSEEK_SIZE) {
        struct stat status {};
        return ::fstat(descriptor, &status) == 0 ? int64_t(status.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own flag, which lseek does not know, so it is masked off.
    const off_t at = ::lseek(descriptor, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

struct FreeIo {
    void operator()(AVIOContext* io) const
    {
        // FFmpeg may have replaced the buffer it was given, so the one the context holds now is
        // freed, not the first pointer.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct CloseInput {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

} // namespace

std::optional<QJsonObject> audioFacts(const QByteArray& path)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return std::nullopt;
    CappedFile capped{file.handle()};
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (!buffer)
        return std::nullopt;
    const std::unique_ptr<AVIOContext, FreeIo> io(
        avio_alloc_context(buffer, kBufferBytes, 0, &capped, readCapped, nullptr, seekFile));
    // The deleter does not run for a null context, so the buffer is still ours to free.
    if (!io) {
        av_free(buffer);
        return std::nullopt;
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return std::nullopt;
    context->pb = io.get();
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    context->probesize = kProbeBytes;
    context->format_probesize = int(kProbeBytes);
    context->max_analyze_duration = kAnalyzeMicroseconds;
    // The name is there for its extension, which the format probe weighs.
    if (avformat_open_input(&context, path.constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    // Owned only from here on, because avformat_open_input frees the context itself when it fails.
    const std::unique_ptr<AVFormatContext, CloseInput> input(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return std::nullopt;
    const int index = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        return std::nullopt;
    const AVStream* stream = context->streams[index];
    const AVCodecParameters* parameters = stream->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder || parameters->sample_rate <= 0 || parameters->ch_layout.nb_channels <= 0)
        return std::nullopt;
    QJsonObject facts{{"sampleRate", parameters->sample_rate},
                      {"channels", parameters->ch_layout.nb_channels},
                      {"codec", QString::fromLatin1(decoder->name)}};
    // The container's duration is in microseconds, so 12500000 gives 12.5 seconds. Failing that,
    // the track's own ticks are used: 441000 at a time base of 1/44100 give 10 seconds.
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        facts.insert("duration", double(context->duration) / AV_TIME_BASE);
    else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        facts.insert("duration", double(stream->duration) * av_q2d(stream->time_base));
    return facts;
}

} // namespace tarnwick::thumbnailer
