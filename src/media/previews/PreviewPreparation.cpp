#include "media/previews/VideoPreviewTranscode.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/FfmpegWatch.h"
#include "media/convert/MediaTools.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreviewTranscode {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kProgressEvery = std::chrono::milliseconds(250);

enum class Attempt { copy, encode };

bool copiesSound(const std::optional<QString>& codec)
{
    return codec == u"aac"_s || codec == u"mp3"_s || codec == u"alac"_s;
}

QList<Attempt> attemptsFor(const ProbeInfo& info)
{
    const bool copyable = (info.videoCodec == u"h264"_s || info.videoCodec == u"hevc"_s)
                          && (!info.audioCodec || copiesSound(info.audioCodec));
    if (copyable)
        return {Attempt::copy, Attempt::encode};
    return {Attempt::encode};
}

QStringList argumentsFor(Attempt attempt, const ProbeInfo& info, const QString& source, const QString& part,
                         const QString& report)
{
    QStringList arguments{u"-hide_banner"_s, u"-nostdin"_s, u"-y"_s,  u"-i"_s, u"file:"_s + source,
                          u"-map"_s,         u"0:v:0"_s,    u"-map"_s, u"0:a:0?"_s, u"-sn"_s, u"-dn"_s};
    if (attempt == Attempt::copy) {
        arguments << u"-c"_s << u"copy"_s;
        if (info.videoCodec == u"hevc"_s)
            arguments << u"-tag:v"_s << u"hvc1"_s;
        if (!info.audioCodec)
            arguments << u"-an"_s;
    } else {
        // Above 1200 lines the picture needs the larger rate to stay sharp.
        const bool tall = info.height && *info.height >= 1201;
        arguments << u"-c:v"_s << u"libx264"_s << u"-preset"_s << u"veryfast"_s << u"-b:v"_s
                  << (tall ? u"25M"_s : u"10M"_s) << u"-vf"_s << u"scale='min(3840,iw)':-2"_s << u"-pix_fmt"_s
                  << u"yuv420p"_s;
        if (!info.audioCodec)
            arguments << u"-an"_s;
        else if (copiesSound(info.audioCodec))
            arguments << u"-c:a"_s << u"copy"_s;
        else
            arguments << u"-c:a"_s << u"aac"_s << u"-b:a"_s << u"256k"_s;
    }
    arguments << u"-movflags"_s << u"+faststart"_s << u"-f"_s << u"mp4"_s << u"-progress"_s << u"file:"_s + report
              << u"-nostats"_s << u"-loglevel"_s << u"error"_s << u"file:"_s + part;
    return arguments;
}

void removeQuietly(const QString& path)
{
    ::unlink(nativePath(path).constData());
}

// The last non-empty line of a run's error text.
std::optional<QString> lastLine(const ProcessRunner::Result& result)
{
    const QStringList lines = result.errorText().split(u'\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (!line->trimmed().isEmpty())
            return line->trimmed();
    return std::nullopt;
}

ProcessRunner::Options optionsFor(const std::function<bool()>& shouldStop)
{
    ProcessRunner::Options options;
    options.output = ProcessRunner::Output::discard();
    options.limits = MediaConvert::ffmpegLimits();
    options.stopGroup = true;
    options.shouldStop = shouldStop;
    return options;
}

} // namespace

QUrl prepare(const QUrl& source, const QUrl& ffmpeg, const QString& folder,
             const std::function<void(double)>& progress, const CancelFlag& cancel)
{
    const QUrl cached = cacheURL(source, folder);
    const QString cachedPath = localPath(cached);
    if (QFileInfo(cachedPath).isFile()) {
        ::utimensat(AT_FDCWD, nativePath(cachedPath).constData(), nullptr, 0);
        return cached;
    }
    if (!QDir().mkpath(folder))
        throw PosixError(EACCES, localized(u"Tarnwick can’t make the folder %1 for video previews."_s).arg(folder));

    const QString program = localPath(ffmpeg);
    const QString sourcePath = localPath(source);
    MediaConvert::FfmpegWatch probeWatch({}, 0);
    QString probeText;
    try {
        const ProcessRunner::Result probe = ProcessRunner::run(
            program, {u"-hide_banner"_s, u"-nostdin"_s, u"-i"_s, u"file:"_s + sourcePath},
            optionsFor([&] { return cancel.isCancelled() || probeWatch.check() != MediaConvert::FfmpegWatch::Passed::none; }));
        probeText = probe.errorText();
    } catch (const ProcessRunner::LaunchError&) {
        // An ffmpeg that cannot start reads no video either.
    }
    if (cancel.isCancelled())
        throw PrepareError::cancelled();
    const ProbeInfo info = probeInfo(probeText);
    if (!info.videoCodec)
        throw PrepareError::failed(localized(u"ffmpeg found no video in this file."_s));

    const QString name = cached.fileName();
    const QString part = folder + u"/."_s + name + u".part"_s;
    const QString report = folder + u"/."_s + name + u".progress"_s;
    const auto removeWork = [&] {
        removeQuietly(part);
        removeQuietly(report);
    };

    QString failure = localized(u"ffmpeg failed"_s);
    for (const Attempt attempt : attemptsFor(info)) {
        removeQuietly(report);
        MediaConvert::FfmpegWatch watch({}, info.duration.value_or(0));
        std::optional<Clock::time_point> lastReading;
        std::optional<double> reached;
        const auto shouldStop = [&] {
            const Clock::time_point now = Clock::now();
            if (info.duration && *info.duration > 0 && (!lastReading || now - *lastReading > kProgressEvery)) {
                lastReading = now;
                const std::optional<QString> tail = readTail(report);
                const std::optional<double> time = tail ? outTime(*tail) : std::nullopt;
                if (time) {
                    if (time != reached)
                        watch.moved();
                    reached = time;
                    if (progress)
                        progress(std::min(1.0, *time / *info.duration));
                }
            }
            return cancel.isCancelled() || watch.check() != MediaConvert::FfmpegWatch::Passed::none;
        };
        ProcessRunner::Result result;
        try {
            result = ProcessRunner::run(program, argumentsFor(attempt, info, sourcePath, part, report),
                                        optionsFor(shouldStop));
        } catch (const ProcessRunner::LaunchError&) {
            removeWork();
            throw;
        }
        if (cancel.isCancelled()) {
            removeWork();
            throw PrepareError::cancelled();
        }
        if (watch.passed() != MediaConvert::FfmpegWatch::Passed::none) {
            failure = watch.sentence();
            continue;
        }
        if (result.status != 0) {
            if (const std::optional<QString> line = lastLine(result))
                failure = *line;
            continue;
        }
        if (::rename(nativePath(part).constData(), nativePath(cachedPath).constData()) != 0) {
            const int code = errno;
            removeWork();
            throw PosixError(code, localized(u"Tarnwick can’t put the video preview in place: %1"_s)
                                       .arg(errorReason(code)));
        }
        // The report goes first, so the six kept are all previews.
        removeWork();
        prune(folder, kKeptPreviews);
        if (progress)
            progress(1);
        return cached;
    }
    removeWork();
    throw PrepareError::failed(failure);
}

} // namespace tarnwick::VideoPreviewTranscode
