/*
 * Writes a video's frames as numbered pictures into a new folder, with one ffmpeg run. What can be
 * refused early (an unreadable source, a missing program, a format without an encoder) is checked
 * before the folder is made. The planned frame count sets only the width of the numbers, and the
 * first file's name is built to match ffmpeg's pattern, since that file is the proof that frames
 * came out. Failures are thrown, and a cancellation removes the folder first.
 */
#include "media/convert/FrameExport.h"

#include "core/files/FolderPaths.h"
#include "media/convert/ConvertError.h"
#include "media/convert/FfmpegProgress.h"
#include "media/convert/FfmpegWatch.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

// Frames a second assumed when the stream states no rate.
constexpr double kUnknownRate = 25;

} // namespace

// Pairs the encoder's name, which exportFrames() looks up in libavcodec, with the arguments that
// choose it in ffmpeg. The extension is matched exactly, in lower case and without a dot; others
// give none.
std::optional<FrameEncoding> frameEncoding(const QString& ext)
{
    if (ext == u"png"_s)
        return FrameEncoding{"png", {u"-c:v"_s, u"png"_s}};
    if (ext == u"jpg"_s)
        // Quality 2 of ffmpeg's scale is about 0.92; 4:4:4 keeps odd sizes
        // and full colour.
        return FrameEncoding{"mjpeg", {u"-c:v"_s, u"mjpeg"_s, u"-q:v"_s, u"2"_s, u"-pix_fmt"_s, u"yuvj444p"_s}};
    if (ext == u"tif"_s)
        return FrameEncoding{"tiff", {u"-c:v"_s, u"tiff"_s, u"-compression_algo"_s, u"lzw"_s}};
    if (ext == u"exr"_s)
        return FrameEncoding{"exr", {u"-c:v"_s, u"exr"_s}};
    if (ext == u"tga"_s)
        return FrameEncoding{"targa", {u"-c:v"_s, u"targa"_s}};
    if (ext == u"jp2"_s)
        return FrameEncoding{"libopenjpeg", {u"-c:v"_s, u"libopenjpeg"_s}};
    return std::nullopt;
}

// 10 seconds at 29.97 give 299.7, rounded to 300. Rates between 0 and 1 count as 1, and the result
// is at least 1, also for a missing or infinite duration.
qint64 plannedFrameCount(double duration, double fps)
{
    const double rate = fps > 0 ? std::max(fps, 1.0) : kUnknownRate;
    const double frames = std::round(std::max(0.0, duration) * rate);
    return std::isfinite(frames) ? std::max<qint64>(1, qint64(frames)) : 1;
}

// Equal widths keep the files in order when sorted by name. 300 frames are numbered with five
// digits, an hour at 60 frames a second (216,000) with six.
int frameNumberWidth(qint64 planned)
{
    return std::max(5, int(QString::number(planned).size()));
}

// Tries "clip frames", then "clip frames 2", "clip frames 3" and so on. Making the folder is
// itself the test for a free name, so nothing can take the name between a look and the making.
// Only a taken name leads to the next try; another failure is thrown at once.
QUrl makeFramesFolder(const QString& base, const QUrl& folder)
{
    const QString first = base + localized(u" frames"_s);
    for (qint64 number = 1; number <= maximumNameTries; ++number) {
        const QUrl wanted = childURL(folder, number == 1 ? first : first + u' ' + QString::number(number));
        const int failure = makeFolder(nativePath(wanted));
        if (failure == 0)
            return wanted;
        if (failure != EEXIST)
            throw Error(errorReason(failure));
    }
    throw Error(errorReason(EEXIST));
}

QUrl exportFrames(const QUrl& source, const QUrl& folder, const VideoFormat::Frames& target, VideoSize size,
                  const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
                  const AudioTools& tools)
{
    const QString name = lastPathComponent(source);
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(source));
    const MediaProbe::Stream* video = media ? media->first(MediaProbe::Stream::Type::video) : nullptr;
    if (!video)
        throw ConvertError::unreadable(name);
    if (!tools.ffmpeg)
        throw ConvertError::noTool(u"ffmpeg"_s);
    // The stream's duration stands in when the file as a whole states none. If both are 0, no
    // fraction is reported during the run and the total deadline is the base time.
    const double duration = media->duration > 0 ? media->duration : video->duration;
    const qint64 planned = plannedFrameCount(duration, video->fps);

    // Checked before the folder is made: a target this build cannot write
    // leaves nothing.
    const std::optional<FrameEncoding> encoding = frameEncoding(target.ext);
    if (!encoding || !avcodec_find_encoder_by_name(encoding->encoder.constData()))
        throw ConvertError::noEncoder(target.ext.toUpper());
    const QUrl made = makeFramesFolder(nameWithoutExtension(source), folder);
    const QByteArray madePath = nativePath(made);
    // Removes the folder with whatever frames it holds and hands back the error to throw.
    const auto cancelled = [&madePath] {
        (void)removeTree(madePath);
        return ConvertError::cancelled();
    };
    if (isCancelled())
        throw cancelled();

    const QString base = nameWithoutExtension(source);
    // The name ffmpeg gives frame 1, such as clip_00001.png. It must agree with the pattern below
    // and with -start_number 1, or the check after the run would miss a good export.
    const QString first = base + u'_' + QStringLiteral("%1").arg(qint64(1), frameNumberWidth(planned), 10, QChar(u'0')) + u'.'
        + target.ext;
    // The number's placeholder is added after patternPath() has handled the folder and base name;
    // for 300 planned frames it is %05d.
    const QString pattern = patternPath(pathText(madePath) + u'/' + base) + u"_%0"_s + QString::number(frameNumberWidth(planned)) + u"d."_s
        + target.ext;
    QStringList arguments{u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s,
                          u"-progress"_s, u"pipe:1"_s, u"-nostats"_s, u"-i"_s,
                          u"file:"_s + localPath(source), u"-map"_s, u"0:v:0"_s, u"-an"_s,
                          u"-sn"_s, u"-dn"_s};
    const QSizeF shown(video->size);
    const QSizeF scaled = size.scaled(shown.width(), shown.height());
    // No scale filter is added when the size stays the same or the stream's size is unknown.
    if (!video->size.isEmpty() && scaled != shown)
        arguments << u"-vf"_s << u"scale=%1:%2"_s.arg(qint64(scaled.width())).arg(qint64(scaled.height()));
    arguments << encoding->arguments << u"-start_number"_s << u"1"_s << u"-f"_s << u"image2"_s
              << u"file:"_s + pattern;

    FfmpegWatch watch(tools.deadlines, duration);
    FfmpegProgress feed;
    qint64 reached = -1;
    bool stopped = false;
    ProcessRunner::Options options;
    options.onStdout = [&](const QByteArray& chunk) {
        feed.feed(chunk, [&](qint64 microseconds) {
            if (microseconds <= reached)
                return;
            reached = microseconds;
            watch.moved();
            if (progress && duration > 0)
                progress(std::clamp(double(microseconds) / 1e6 / duration, 0.0, 1.0));
        });
    };
    options.shouldStop = [&] {
        // Once true it stays true and the query is not asked again, so the code after the run can
        // tell a cancellation from a deadline.
        stopped = stopped || isCancelled();
        return stopped || watch.check() != FfmpegWatch::Passed::none;
    };
    options.limits = ffmpegLimits();
    options.stopGroup = true;
    ProcessRunner::Result result;
    try {
        result = ProcessRunner::run(localPath(*tools.ffmpeg), arguments, options);
    } catch (const ProcessRunner::LaunchError& failure) {
        throw ConvertError::failed(name, failure.message());
    }
    // Comes before the deadline and status tests, as a stopped ffmpeg may also end with an error
    // status.
    if (stopped)
        throw cancelled();
    if (watch.passed() != FfmpegWatch::Passed::none)
        throw ConvertError::failed(name, watch.sentence());
    if (result.status != 0) {
        const QString reason = result.errorText();
        throw ConvertError::failed(name, reason.isEmpty() ? localized(u"reading stopped"_s) : reason);
    }
    // ffmpeg can exit with 0 without having written a picture, so the first frame is looked for.
    if (!isRegularFile(madePath + '/' + nativePath(first)))
        throw ConvertError::failed(name, localized(u"no frames"_s));
    // Reported outright, because a source of unknown duration has had no progress so far and
    // others may stop short of 1.
    if (progress)
        progress(1);
    return made;
}

} // namespace tarnwick::MediaConvert
