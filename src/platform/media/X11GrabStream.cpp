#include "platform/media/X11GrabStream.h"

#include "platform/Error.h"
#include "platform/media/DeviceInputs.h"
#include "platform/media/HostClock.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

QString codingReason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

[[noreturn]] void refuse(const QString& reason)
{
    throw Error(localized(u"The screen couldn't be read: %1"_s).arg(reason));
}

// The frame x11grab filled, shared with its packet's buffer rather than
// copied; none when the packet holds no whole picture.
std::shared_ptr<const AVFrame> pictureOf(AVPacket* packet, int width, int height)
{
    const int stride = width * 4;
    if (width <= 0 || height <= 0 || packet->size < stride * height)
        return {};
    if (av_packet_make_refcounted(packet) < 0)
        return {};
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return {};
    frame->buf[0] = av_buffer_ref(packet->buf);
    if (!frame->buf[0]) {
        av_frame_free(&frame);
        return {};
    }
    // x11grab's 32-bit pixels are blue, green, red and a byte the server
    // leaves unset; the writer takes them as BGRA and never reads alpha.
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = width;
    frame->height = height;
    frame->data[0] = packet->data;
    frame->linesize[0] = stride;
    return MediaSample::adopt(frame);
}

} // namespace

X11GrabStream::X11GrabStream(Request request) : request_(std::move(request)) {}

X11GrabStream::~X11GrabStream() { end(); }

bool X11GrabStream::displayAnswers(const QByteArray& display)
{
    if (display.isEmpty())
        return false;
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool answers = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return answers;
}

bool X11GrabStream::windowShown(const QByteArray& display, quint32 window)
{
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (!connection || xcb_connection_has_error(connection) != 0) {
        if (connection)
            xcb_disconnect(connection);
        return false;
    }
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), &error);
    const bool shown = attributes && !error && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    std::free(error);
    xcb_disconnect(connection);
    return shown;
}

QCoro::Task<> X11GrabStream::start(Handlers handlers)
{
    if (started_)
        co_return;
    handlers_ = std::move(handlers);
    const Request request = request_;
    AVFormatContext* input = co_await onWorkPool([&request]() -> AVFormatContext* {
        if (const std::optional<QString> problem = registerDeviceInputs())
            refuse(*problem);
        const AVInputFormat* grab = av_find_input_format("x11grab");
        if (!grab)
            refuse(localized(u"this FFmpeg has no x11grab"_s));
        AVDictionary* options = nullptr;
        av_dict_set_int(&options, "framerate", std::max(request.frameRate, 1), 0);
        av_dict_set_int(&options, "draw_mouse", request.showsCursor ? 1 : 0, 0);
        if (request.window) {
            av_dict_set_int(&options, "window_id", *request.window, 0);
        } else {
            av_dict_set(&options, "video_size",
                        QStringLiteral("%1x%2").arg(request.source.width()).arg(request.source.height()).toLatin1(),
                        0);
            av_dict_set_int(&options, "grab_x", request.source.x(), 0);
            av_dict_set_int(&options, "grab_y", request.source.y(), 0);
        }
        AVFormatContext* opened = nullptr;
        const int result = avformat_open_input(&opened, request.display.constData(), grab, &options);
        av_dict_free(&options);
        if (result < 0)
            refuse(codingReason(result));
        if (opened->nb_streams < 1 || (opened->streams[0]->codecpar->format != AV_PIX_FMT_BGR0
                                       && opened->streams[0]->codecpar->format != AV_PIX_FMT_BGRA)) {
            const char* name = opened->nb_streams < 1 ? nullptr
                                                      : av_get_pix_fmt_name(
                                                            AVPixelFormat(opened->streams[0]->codecpar->format));
            avformat_close_input(&opened);
            refuse(localized(u"the display's pixels (%1) are not 32-bit colour"_s)
                       .arg(QString::fromLatin1(name ? name : "?")));
        }
        return opened;
    });
    input_ = input;
    if (request_.capturesAudio) {
        auto sound = std::make_unique<DesktopSound>();
        try {
            co_await onWorkPool([&sound, this] { sound->start(handlers_.sound); });
        } catch (...) {
            avformat_close_input(&input_);
            throw;
        }
        sound_ = std::move(sound);
    }
    started_ = true;
    stopping_ = false;
    reader_ = std::thread([this] { read(); });
}

void X11GrabStream::read()
{
    pthread_setname_np(pthread_self(), "recorder.frames");
    const int width = input_->streams[0]->codecpar->width;
    const int height = input_->streams[0]->codecpar->height;
    AVPacket* packet = av_packet_alloc();
    QString problem;
    while (!stopping_) {
        if (!packet) {
            problem = codingReason(AVERROR(ENOMEM));
            break;
        }
        const int read = av_read_frame(input_, packet);
        if (read < 0) {
            problem = read == AVERROR_EOF ? localized(u"the display closed"_s) : codingReason(read);
            break;
        }
        // x11grab stamps the moment it grabbed on the wall clock; the
        // recording runs on the host clock, read as the picture arrives.
        const qint64 arrived = HostClock::nowNanos();
        std::shared_ptr<const AVFrame> picture = pictureOf(packet, width, height);
        av_packet_unref(packet);
        if (!picture || stopping_)
            continue;
        MediaSample sample;
        sample.kind = MediaSample::Kind::video;
        sample.pts = arrived;
        sample.frame = std::move(picture);
        handlers_.frame(FrameStatus::complete, sample);
    }
    av_packet_free(&packet);
    if (!stopping_ && handlers_.stopped)
        handlers_.stopped(localized(u"The screen couldn't be read: %1"_s).arg(problem));
}

void X11GrabStream::end()
{
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
    if (sound_)
        sound_->stop();
    sound_.reset();
    avformat_close_input(&input_);
}

QCoro::Task<> X11GrabStream::stop()
{
    if (!started_)
        co_return;
    started_ = false;
    // A read waits up to one frame interval: off the main thread.
    co_await onWorkPool([this] { end(); });
}

} // namespace tarnwick
