/*
 * Runs one ffmpeg export from a waiting session to a completed, failed or cancelled one.
 * exportToEnd() claims the session and makes the work folder, run() drives the program and judges
 * its result, and publish() moves the file to its place. Status, progress and the cancel request
 * are atomics, while the error, the output's address and the held file share lock_, so other
 * threads may ask or cancel during the run. Each ending goes through end(), except a cancel that
 * comes before the start.
 */
#include "media/convert/FfmpegExportSession.h"

#include "core/files/FolderPaths.h"
#include "media/convert/ConvertError.h"
#include "media/convert/FfmpegProgress.h"
#include "media/convert/FfmpegWatch.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "media/convert/PublishedFile.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

// A source that cannot be probed counts as 0 seconds: the run then reports no fraction and its
// total deadline is the base time alone.
double probedDuration(const QUrl& source)
{
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(source));
    return media ? media->duration : 0;
}

} // namespace

FfmpegExportSession::FfmpegExportSession(Setup setup) : setup_(std::move(setup)), output_(setup_.output) {}

QStringList FfmpegExportSession::arguments(const Setup& setup, const QByteArray& written)
{
    // Order matters to ffmpeg: options apply to the file named after them, so the setup's input
    // arguments stand before the first -i and the encoding ones before the output.
    return QStringList{u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s,
                       u"-progress"_s, u"pipe:1"_s,       u"-nostats"_s}
        + setup.input + QStringList{u"-i"_s, u"file:"_s + localPath(setup.source)}
        + (setup.secondSource ? QStringList{u"-i"_s, u"file:"_s + localPath(*setup.secondSource)} : QStringList{})
        + setup.encoding.value_or(encoderArguments(setup.profile) + containerArguments(setup.fileType))
        + QStringList{u"file:"_s + pathText(written)};
}

std::optional<QString> FfmpegExportSession::error() const
{
    const std::lock_guard hold(lock_);
    return error_;
}

std::optional<QUrl> FfmpegExportSession::outputURL() const
{
    const std::lock_guard hold(lock_);
    return output_;
}

void FfmpegExportSession::cancelExport()
{
    // The flag stops a run under way, whose status stays exporting until run() ends it. The
    // exchange covers a session not yet started, which becomes cancelled at once so that
    // exportToEnd() returns without work. In an ended session the exchange changes nothing.
    cancelRequested_ = true;
    Status waiting = Status::waiting;
    status_.compare_exchange_strong(waiting, Status::cancelled);
}

void FfmpegExportSession::end(Status status, std::optional<QString> error)
{
    {
        // The error is stored before the status, so a thread that sees failed finds the reason
        // already there.
        const std::lock_guard hold(lock_);
        error_ = std::move(error);
    }
    status_ = status;
}

void FfmpegExportSession::exportToEnd()
{
    Status waiting = Status::waiting;
    // Only a waiting session gets through, so a second call, or one after a cancel, does nothing.
    if (!status_.compare_exchange_strong(waiting, Status::exporting))
        return;
    if (!setup_.program) {
        end(Status::failed, ConvertError::noTool(u"ffmpeg"_s).message());
        return;
    }
    const QString folder = parentPath(setup_.output);
    // Made beside the output so that the finished file is on the same file system, which a rename
    // needs.
    const QByteArray work = makeTemporaryFolder(nativePath(childPath(folder, u".tarnwick-export-XXXXXX"_s)));
    if (work.isEmpty()) {
        end(Status::failed, localized(u"Couldn't write into “%1”: %2"_s).arg(displayName(fileURL(folder)),
                                                                            errorReason(errno)));
        return;
    }
    run(work);
    // Reached from every return in run(). A published file has left the folder by then; anything
    // else in it goes.
    removeTree(work);
}

void FfmpegExportSession::run(const QByteArray& work)
{
    const double duration = probedDuration(setup_.source);
    // Keeps the output's own name inside the work folder, so clip.mp4 is written as clip.mp4
    // there.
    const QByteArray written = work + '/' + nativePath(lastPathComponent(setup_.output));

    // Written by the output callback and read by the stop question, both on
    // the running thread.
    FfmpegWatch watch(setup_.deadlines, duration);
    // Starts below zero so that a first report of 0 counts as movement. Repeated or smaller times
    // are ignored and do not put off the stall deadline.
    qint64 reached = -1;
    FfmpegProgress feed;

    ProcessRunner::Options options;
    options.onStdout = [&](const QByteArray& chunk) {
        feed.feed(chunk, [&](qint64 microseconds) {
            if (microseconds <= reached)
                return;
            reached = microseconds;
            watch.moved();
            // For example, 30,000,000 microseconds of a 120-second source give 30 / 120 = 0.25.
            // The clamp holds times that run past the probed duration at 1.
            if (duration > 0)
                progress_ = std::clamp(double(microseconds) / 1e6 / duration, 0.0, 1.0);
        });
    };
    options.shouldStop = [&] {
        if (cancelRequested_)
            return true;
        return watch.check() != FfmpegWatch::Passed::none;
    };
    options.limits = ffmpegLimits();
    options.stopGroup = true;

    ProcessRunner::Result result;
    try {
        result = ProcessRunner::run(localPath(*setup_.program), arguments(setup_, written), options);
    } catch (const ProcessRunner::LaunchError& failure) {
        end(Status::failed, failure.message());
        return;
    }
    // Tested before the deadline and the exit status, because a stopped program would otherwise
    // look like a failed one. A cancel that arrives just as ffmpeg succeeds also wins, and the
    // file is never published.
    if (cancelRequested_) {
        end(Status::cancelled);
        return;
    }
    if (watch.passed() != FfmpegWatch::Passed::none) {
        end(Status::failed, watch.sentence());
        return;
    }
    const QString stderrText = result.errorText();
    const std::optional<QString> reason = stderrText.isEmpty() ? std::nullopt : std::optional(stderrText);
    // Exit status 0 alone is not enough: the file must be there too.
    if (result.status != 0 || !isRegularFile(written)) {
        failedInFfmpeg_ = true;
        end(Status::failed, reason);
        return;
    }
    if (setup_.refusal) {
        if (std::optional<QString> refused = setup_.refusal(written)) {
            end(Status::failed, std::move(refused));
            return;
        }
    }
    // On false, publish() has already ended the session as failed. Progress is set before the
    // status, so whoever sees completed also reads 1.
    if (publish(written)) {
        progress_ = 1;
        end(Status::completed);
    }
}

bool FfmpegExportSession::publish(const QByteArray& written)
{
    try {
        PublishedFile published = publishWithoutReplacing(written, setup_.output, setup_.nextFreeName);
        // Locked only once the file is in place, so readers of the error or address do not wait
        // for the publishing.
        const std::lock_guard hold(lock_);
        output_ = published.url;
        published_ = std::move(published.file);
        return true;
    } catch (const Error& failure) {
        end(Status::failed, failure.message());
        return false;
    }
}

void FfmpegExportSession::discardOutput()
{
    PublishedFile published;
    {
        // The file and its address are taken together under the lock, and the discarding happens
        // after it is released.
        const std::lock_guard hold(lock_);
        published.file = std::move(published_);
        published.url = output_;
    }
    discardPublished(std::move(published));
}

qint64 FfmpegExportSession::estimatedOutputLength() const
{
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(setup_.source));
    if (!media || media->duration <= 0)
        return 0;
    // An hevc export of 60 seconds gives 4,256,000 × 60 / 8 = 31,920,000 bytes.
    const qint64 bits = bitsPerSecond(setup_.profile).value_or(media->bitRate);
    return qint64(double(bits) * media->duration / 8);
}

} // namespace tarnwick::MediaConvert
