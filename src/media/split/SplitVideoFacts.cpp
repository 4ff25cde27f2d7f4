/*
 * Turns a video file into short texts, a length and a small picture for display. Each function
 * that takes a URL opens or reads the file again and keeps nothing between calls, so no order of
 * calls is needed. An unreadable file or an odd number becomes a plain zero text or value here
 * instead of an error.
 */
#include "media/split/SplitVideoFacts.h"

#include "media/video/MediaInput.h"
#include "media/video/VideoFrames.h"
#include "platform/files/NativePath.h"

#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::SplitVideo {

namespace {

constexpr double kFrameTolerance = 0.1;
constexpr int kFrameEdge = 360;

QString durationText(double seconds)
{
    // What is not a finite length shows as nothing long.
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(std::min(seconds, 1e12)) : 0;
    // 125 s gives 2 and a remainder of 5, padded to "2:05".
    return QString::number(whole / 60) + u':' + QString::number(whole % 60).rightJustified(2, u'0');
}

QString rateText(double fps)
{
    // 30/1 prints as "30 fps", 30000/1001 as "29.97 fps".
    if (std::round(fps) == fps)
        return QString::number(fps, 'f', 0) + u" fps"_s;
    return QString::number(fps, 'f', 2) + u" fps"_s;
}

} // namespace

QString videoDetails(const QUrl& video)
{
    const std::optional<MediaInput> media = MediaInput::open(nativePath(video));
    if (!media)
        return durationText(0);
    QStringList parts{durationText(media->duration())};
    AVFormatContext* format = media->format();
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // A negative index means no video track was found, so the length stands alone.
    if (index < 0)
        return parts.join(u" · "_s);
    const AVStream& stream = *format->streams[index];
    const QSize shown = MediaInput::shownSize(stream).value_or(QSize(0, 0));
    parts.append(QString::number(std::abs(shown.width())) + u" × "_s + QString::number(std::abs(shown.height())));
    const AVRational rate = stream.avg_frame_rate;
    // An unknown rate has a zero part; the test also keeps a zero divisor out of av_q2d.
    if (rate.den > 0 && rate.num > 0)
        parts.append(rateText(av_q2d(rate)));
    return parts.join(u" · "_s);
}

double videoDuration(const QUrl& video)
{
    const std::optional<MediaInput> media = MediaInput::open(nativePath(video));
    const double seconds = media ? media->duration() : 0;
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

QImage frameImage(const QUrl& video, double seconds)
{
    return VideoFrames::frameAt(nativePath(video), seconds, kFrameTolerance, kFrameEdge, VideoFrames::Pick::shown);
}

QString timecode(double seconds)
{
    // Clamped before the cast, because a double beyond the range of qint64 has no defined
    // conversion.
    const double t = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e12) : 0;
    const qint64 whole = qint64(t);
    // A time such as 1.2 s is a hair under it in binary: the hair is no
    // hundredth less.
    const qint64 hundredths = std::min<qint64>(qint64((t - std::floor(t)) * 100 + 1e-6), 99);
    return QString::number(whole / 60) + u':' + QString::number(whole % 60).rightJustified(2, u'0') + u'.'
           + QString::number(hundredths).rightJustified(2, u'0');
}

} // namespace tarnwick::SplitVideo
