/*
 * Connects to a PipeWire node and turns its buffers into cropped, copied samples. `start` builds
 * the thread loop, context, core and stream in that order and starts the thread last; from then on
 * PipeWire's callbacks work on that thread: `onParamChanged` settles the format, and `onProcess`
 * hands the newest buffer to `Loop::take`, which checks, crops and passes it on. Errors and ends
 * meet in `Loop::fail`, which picks the handler to tell. What they share sits in one `Loop`, which
 * `stop` silences, joins and takes apart in reverse order.
 */
#include "platform/media/PipeWireFrames.h"

#include "platform/Error.h"
#include "platform/media/HostClock.h"
#include "platform/text/Localization.h"

#include <QRect>

#include <pipewire/pipewire.h>
#include <spa/param/buffers.h>
#include <spa/param/video/format-utils.h>
#include <spa/utils/result.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {

// Both listeners get this as a raw `data` pointer, so it must keep its address and outlive the
// thread: `loop_` owns it on the heap and `stop` frees it after the join. The library's pointers
// stay null until `start` has made them, which lets `stop` clear up a half-built loop.
struct PipeWireFrames::Loop {
    pw_thread_loop* thread = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_stream* stream = nullptr;
    spa_hook coreListener{};
    spa_hook streamListener{};
    spa_video_info_raw format{};
    // `format` may be read only once this is true; `take` drops pictures until then.
    bool formatKnown = false;
    QRectF crop;
    Frame frame;
    Told streaming;
    Told ended;
    bool flowed = false;      // `streaming` has been told
    bool finished = false;    // `ended` has been told
    // Atomic because `stop` sets it on its caller's thread while callbacks read it on the
    // stream's.
    std::atomic<bool> stopping{false};

    // Tells how the stream ended or failed, once, unless it is being stopped.
    void fail(const QString& reason)
    {
        if (stopping)
            return;
        // Before the stream flowed, the failure answers `streaming`, which the starter still waits
        // for; later it answers `ended`. The flag is set before the call, so a STREAMING state
        // that follows cannot report success.
        if (!flowed) {
            flowed = true;
            if (streaming)
                streaming(reason);
        } else if (!finished) {
            finished = true;
            if (ended)
                ended(reason);
        }
    }

    void take(pw_buffer* buffer);
};

namespace {

QString screenUnread(const QString& reason)
{
    return localized(u"The screen couldn't be read: %1"_s).arg(reason);
}

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

void onCoreError(void* data, uint32_t id, int /*seq*/, int res, const char* message)
{
    auto* loop = static_cast<PipeWireFrames::Loop*>(data);
    // Errors about other objects of the connection are passed over; only one on the core itself
    // counts as a failure.
    if (id != PW_ID_CORE)
        return;
    const QString why = res == -EPIPE ? localized(u"the screen cast's connection closed"_s)
                                      : QString::fromUtf8(message ? message : spa_strerror(res));
    loop->fail(screenUnread(why));
}

const pw_core_events coreEvents = [] {
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.error = onCoreError;
    return events;
}();

void onStateChanged(void* data, pw_stream_state /*old*/, pw_stream_state state, const char* error)
{
    auto* loop = static_cast<PipeWireFrames::Loop*>(data);
    switch (state) {
    // A stream that was paused comes through here again; `flowed` lets only the first time count.
    case PW_STREAM_STATE_STREAMING:
        if (!loop->flowed && !loop->stopping) {
            loop->flowed = true;
            if (loop->streaming)
                loop->streaming(QString());
        }
        break;
    case PW_STREAM_STATE_ERROR:
        loop->fail(screenUnread(QString::fromUtf8(error ? error : "?")));
        break;
    // `stop` takes the listener off before it destroys the stream, so its own disconnect is not
    // told as an end.
    case PW_STREAM_STATE_UNCONNECTED: loop->fail(screenUnread(localized(u"the screen cast ended"_s))); break;
    case PW_STREAM_STATE_CONNECTING:
    case PW_STREAM_STATE_PAUSED: break;
    }
}

// Once the node's format is fixed: buffers in memory this process can map
// (no GPU buffers, which would need importing), and the header that marks
// a corrupted picture.
void onParamChanged(void* data, uint32_t id, const spa_pod* param)
{
    auto* loop = static_cast<PipeWireFrames::Loop*>(data);
    if (id != SPA_PARAM_Format || !param)
        return;
    spa_video_info_raw format{};
    uint32_t mediaType = 0;
    uint32_t mediaSubtype = 0;
    // Both accepted formats have the four bytes a pixel that `take` reckons with. Refusing empty
    // sizes here keeps `height - 1` there from going below 0.
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video
        || mediaSubtype != SPA_MEDIA_SUBTYPE_raw || spa_format_video_raw_parse(param, &format) < 0
        || (format.format != SPA_VIDEO_FORMAT_BGRx && format.format != SPA_VIDEO_FORMAT_BGRA)
        || format.size.width == 0 || format.size.height == 0) {
        // Puts the stream in its error state, which comes back through `onStateChanged` to `fail`.
        pw_stream_set_error(loop->stream, -EINVAL, "unsupported picture format");
        return;
    }
    loop->format = format;
    loop->formatKnown = true;
    uint8_t storage[1024];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, storage, sizeof storage);
    // The pods lie in `storage`, which has to last until `pw_stream_update_params` returns. One
    // block is asked for because `take` reads only the first plane; 8 buffers are preferred, 2 to
    // 16 accepted.
    const spa_pod* params[2];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(8, 2, 16), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
        SPA_PARAM_META_size, SPA_POD_Int(int(sizeof(spa_meta_header)))));
    pw_stream_update_params(loop->stream, params, 2);
}

void onProcess(void* data)
{
    auto* loop = static_cast<PipeWireFrames::Loop*>(data);
    // Only the newest picture counts; older ones waiting go back unread.
    pw_buffer* newest = nullptr;
    while (pw_buffer* buffer = pw_stream_dequeue_buffer(loop->stream)) {
        if (newest)
            pw_stream_queue_buffer(loop->stream, newest);
        newest = buffer;
    }
    if (!newest)
        return;
    // `take` keeps no pointer into the buffer, so it goes back right after, also when its picture
    // was dropped; a buffer not queued again would be lost to the stream.
    loop->take(newest);
    pw_stream_queue_buffer(loop->stream, newest);
}

const pw_stream_events streamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onStateChanged;
    events.param_changed = onParamChanged;
    events.process = onProcess;
    return events;
}();

} // namespace

void PipeWireFrames::Loop::take(pw_buffer* buffer)
{
    if (stopping || !formatKnown || !frame)
        return;
    spa_buffer* pictures = buffer->buffer;
    if (!pictures || pictures->n_datas < 1)
        return;
    // Read before the copy, so the time copying takes does not shift the picture's time.
    const qint64 arrived = HostClock::nowNanos();
    const auto* header = static_cast<const spa_meta_header*>(
        spa_buffer_find_meta_data(pictures, SPA_META_Header, sizeof(spa_meta_header)));
    if (header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED))
        return;
    const spa_data& plane = pictures->datas[0];
    if (!plane.chunk || (plane.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED))
        return;
    MediaSample sample;
    sample.kind = MediaSample::Kind::video;
    sample.pts = arrived;
    // Has to come before the length check below, which would drop an empty chunk as too short.
    if (plane.chunk->size == 0) {
        // The node tells it is still there with nothing new to show.
        frame(ScreenCaptureStream::FrameStatus::idle, sample);
        return;
    }
    const int width = int(format.size.width);
    const int height = int(format.size.height);
    const qint64 row = qint64(width) * 4;
    const qint64 stride = plane.chunk->stride > 0 ? plane.chunk->stride : row;
    const qint64 offset = plane.chunk->offset;
    // The last row counts without its padding: 1920 × 1080 at a stride of 8192 needs 8192 × 1079 +
    // 7680 = 8846848 bytes.
    const qint64 needed = stride * (height - 1) + row;
    // The whole picture must lie both in the chunk's length and in the plane's memory, or the copy
    // would read past the end.
    if (!plane.data || stride < row || offset < 0 || qint64(plane.chunk->size) < needed
        || offset + needed > qint64(plane.maxsize))
        return;
    const QRect kept = cropPixels(crop, width, height);
    // Starts at the first kept pixel but goes on with the full picture's stride, so the copy steps
    // over what is cut off at the sides.
    const auto* pixels = static_cast<const uchar*>(plane.data) + offset + kept.y() * stride + qint64(kept.x()) * 4;
    std::optional<MediaSample> picture = MediaSample::picture(pixels, kept.width(), kept.height(), stride, arrived);
    if (!picture || stopping)
        return;
    frame(ScreenCaptureStream::FrameStatus::complete, *picture);
}

// Rounds the edges, not the width and height, so crops that share a fraction meet without gap or
// overlap: at width 1921, an edge at 0.5 is pixel 961 for the part on either side. A crop starting
// at 1.0 of 100 pixels gets left 99 and right 100, one pixel.
QRect PipeWireFrames::cropPixels(const QRectF& crop, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    const auto edge = [](double fraction, int size) {
        // NaN and infinity count as 0, because `lround` has no defined result for them.
        return std::clamp(int(std::lround((std::isfinite(fraction) ? fraction : 0) * size)), 0, size);
    };
    const int left = std::min(edge(crop.left(), width), width - 1);
    const int top = std::min(edge(crop.top(), height), height - 1);
    const int right = std::max(edge(crop.right(), width), left + 1);
    const int bottom = std::max(edge(crop.bottom(), height), top + 1);
    // `right` and `bottom` lie one past the last pixel, while QRect's corner point is inside it.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

PipeWireFrames::PipeWireFrames() = default;

PipeWireFrames::~PipeWireFrames() { stop(); }

void PipeWireFrames::start(const Target& target, Frame frame, Told streaming, Told ended)
{
    // A second start changes nothing, but the descriptor was handed over all the same and has to
    // be closed here.
    if (loop_) {
        if (target.remote >= 0)
            ::close(target.remote);
        return;
    }
    initialiseOnce();
    auto loop = std::make_unique<Loop>();
    loop->crop = target.crop;
    loop->frame = std::move(frame);
    loop->streaming = std::move(streaming);
    loop->ended = std::move(ended);
    loop->thread = pw_thread_loop_new("recorder.frames", nullptr);
    if (!loop->thread) {
        if (target.remote >= 0)
            ::close(target.remote);
        throw Error(screenUnread(localized(u"PipeWire could not start"_s)));
    }
    // From here `stop` can clear up, so the failures below call it before they throw.
    loop_ = std::move(loop);
    Loop* live = loop_.get();
    pw_thread_loop_lock(live->thread);
    live->context = pw_context_new(pw_thread_loop_get_loop(live->thread), nullptr, 0);
    // `pw_context_connect_fd` takes over the descriptor and closes it on failure too; only without
    // a context is it still to be closed here.
    if (live->context)
        live->core = pw_context_connect_fd(live->context, target.remote, nullptr, 0);
    else if (target.remote >= 0)
        ::close(target.remote);
    if (!live->core) {
        // The lock has to be let go first, because `stop` joins the loop's thread.
        pw_thread_loop_unlock(live->thread);
        stop();
        throw Error(screenUnread(localized(u"the screen cast's connection was refused"_s)));
    }
    pw_core_add_listener(live->core, &live->coreListener, &coreEvents, live);
    live->stream = pw_stream_new(live->core, "Tarnwick screen recording",
                                 pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                   PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (!live->stream) {
        pw_thread_loop_unlock(live->thread);
        stop();
        throw Error(screenUnread(localized(u"the screen cast's stream could not be made"_s)));
    }
    pw_stream_add_listener(live->stream, &live->streamListener, &streamEvents, live);
    uint8_t storage[1024];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, storage, sizeof storage);
    spa_rectangle size{1920, 1080};
    spa_rectangle least{1, 1};
    spa_rectangle most{16384, 16384};
    // A rate of 0 or less is asked for as 1. It is only the preferred value: the range from 0/1
    // also admits nodes with a variable rate.
    spa_fraction rate{uint32_t(std::max(target.frameRate, 1)), 1};
    spa_fraction slowest{0, 1};
    spa_fraction fastest{1000, 1};
    const spa_pod* params[1];
    // The first value of the enum choice is the preferred one and is listed again among the
    // alternatives, hence three entries for two formats.
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(3, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &least, &most), SPA_FORMAT_VIDEO_framerate,
        SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)));
    // MAP_BUFFERS has the library map the memory, which gives `take` its `plane.data`; AUTOCONNECT
    // links the stream to the target node.
    const int connected = pw_stream_connect(
        live->stream, PW_DIRECTION_INPUT, target.node,
        pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    pw_thread_loop_unlock(live->thread);
    if (connected < 0) {
        stop();
        throw Error(screenUnread(QString::fromUtf8(spa_strerror(connected))));
    }
    // Started last, so callbacks on the thread find `stream` and both listeners in place.
    if (pw_thread_loop_start(live->thread) < 0) {
        stop();
        throw Error(screenUnread(localized(u"PipeWire could not start"_s)));
    }
}

// Must not be called from a handler, since handlers run on the thread joined here. A second call
// finds no loop and returns.
void PipeWireFrames::stop()
{
    if (!loop_)
        return;
    Loop* live = loop_.get();
    live->stopping = true;
    // Stopping the thread waits for a callback that runs; from then on
    // nothing of the stream is called.
    pw_thread_loop_stop(live->thread);
    // Each object goes before the one it was made from, and its listener before it, so that taking
    // it down calls nothing back.
    if (live->stream) {
        spa_hook_remove(&live->streamListener);
        pw_stream_destroy(live->stream);
    }
    if (live->core) {
        spa_hook_remove(&live->coreListener);
        pw_core_disconnect(live->core);
    }
    if (live->context)
        pw_context_destroy(live->context);
    pw_thread_loop_destroy(live->thread);
    loop_.reset();
}

} // namespace tarnwick
