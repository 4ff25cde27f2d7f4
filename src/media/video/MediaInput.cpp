/*
 * Opens a regular file by its descriptor, lets libavformat learn the streams within a time limit,
 * and answers questions about a stream from the fields libavformat filled in. The deadline lives
 * on the heap because libavformat keeps a raw pointer to it, so its address stays the same when an
 * input is moved. Opening starts the clock and allowReading restarts it for the same context.
 */
#include "media/video/MediaInput.h"

#include "platform/files/NativeFile.h"

#include <QFile>

#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace tarnwick {

namespace {

// What libavformat reads to learn the streams: its own defaults, stated so
// a change of library cannot widen them.
constexpr int64_t kProbeBytes = 5'000'000;
constexpr int64_t kAnalyzeMicroseconds = 5'000'000;

// An unset rate such as 0/0 becomes 0 before any division; 30000/1001 gives about 29.97.
double rateValue(AVRational rate) { return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0; }

} // namespace

struct MediaInput::Deadline {
    std::chrono::steady_clock::time_point end;
    std::chrono::seconds readingTime;

    // libavformat asks this while it waits on input, and a 1 makes it give up with an error. The
    // steady clock keeps changes of the system time from moving the limit.
    static int passed(void* opaque)
    {
        return std::chrono::steady_clock::now() >= static_cast<const Deadline*>(opaque)->end ? 1 : 0;
    }
};

void MediaInput::CloseInput::operator()(AVFormatContext* context) const { avformat_close_input(&context); }

MediaInput::MediaInput(std::unique_ptr<Deadline> deadline, std::unique_ptr<AVFormatContext, CloseInput> format)
    : deadline_(std::move(deadline)), format_(std::move(format))
{
}

MediaInput::MediaInput(MediaInput&&) noexcept = default;
MediaInput& MediaInput::operator=(MediaInput&&) noexcept = default;
MediaInput::~MediaInput() = default;

std::optional<MediaInput> MediaInput::open(const QByteArray& path, std::chrono::seconds readingTime)
{
    // Opened here first, without waiting, so a pipe or device is refused
    // before libavformat's own open could block on it; libavformat then
    // opens the very file this descriptor holds.
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    // For descriptor 7 this is "file:/proc/self/fd/7". `file` must stay open until libavformat has
    // opened that path.
    const QByteArray address = "file:/proc/self/fd/" + QByteArray::number(file.handle());

    auto deadline = std::make_unique<Deadline>(Deadline{std::chrono::steady_clock::now() + readingTime, readingTime});
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return std::nullopt;
    // Set before the open, so the opening and the probing count against the reading time too.
    context->interrupt_callback = AVIOInterruptCB{&Deadline::passed, deadline.get()};
    context->probesize = kProbeBytes;
    context->max_analyze_duration = kAnalyzeMicroseconds;
    // On failure the context is freed by the open itself.
    if (avformat_open_input(&context, address.constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    // From here the input owns the context, so the returns below close it.
    MediaInput input(std::move(deadline), std::unique_ptr<AVFormatContext, CloseInput>(context));
    if (avformat_find_stream_info(context, nullptr) < 0 || context->nb_streams == 0)
        return std::nullopt;
    return input;
}

void MediaInput::allowReading() { deadline_->end = std::chrono::steady_clock::now() + deadline_->readingTime; }

double MediaInput::clockwiseDegrees(const AVStream& stream)
{
    const auto* matrix =
        reinterpret_cast<const int32_t*>(av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix)
        return 0;
    // libavutil gives the angle counterclockwise, hence the minus: its -90 is 90 here. A matrix
    // that cannot be inverted gives NaN, taken as no turn.
    const double degrees = -av_display_rotation_get(matrix);
    return std::isnan(degrees) ? 0 : degrees;
}

std::optional<QSize> MediaInput::shownSize(const AVStream& stream)
{
    const AVCodecParameters* parameters = stream.codecpar;
    if (parameters->width <= 0 || parameters->height <= 0)
        return std::nullopt;
    const QSize stored(parameters->width, parameters->height);
    // An odd number of quarter turns swaps the sides: 90, -90 and 270 do, 180 does not.
    const bool quarterTurned = std::lround(std::abs(clockwiseDegrees(stream)) / 90) % 2 == 1;
    return quarterTurned ? stored.transposed() : stored;
}

double MediaInput::frameRate(const AVStream& stream)
{
    const double average = rateValue(stream.avg_frame_rate);
    return average > 0 ? average : rateValue(stream.r_frame_rate);
}

std::optional<QByteArray> MediaInput::fourCharacterCode(const AVStream& stream)
{
    const uint32_t tag = stream.codecpar->codec_tag;
    QByteArray text;
    for (int shift = 0; shift < 32; shift += 8) {
        // The first letter is in the lowest byte: 0x31637661 reads "avc1". A tag of 0 fails on its
        // first byte.
        const char letter = char((tag >> shift) & 0xFF);
        if (letter < 0x20 || letter > 0x7E)
            return std::nullopt;
        text.append(letter);
    }
    // Blanks pass the check above, so a tag of four blanks only becomes none here.
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

double MediaInput::duration(const AVStream* stream) const
{
    const AVFormatContext& context = *format_;
    // The file's duration counts microseconds, the stream's its own time base: 180000 at 1/90000
    // is 2 seconds.
    if (context.duration != AV_NOPTS_VALUE && context.duration > 0)
        return double(context.duration) / AV_TIME_BASE;
    if (stream && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return double(stream->duration) * av_q2d(stream->time_base);
    return 0;
}

} // namespace tarnwick
