/*
 * Runs an outside program to its end and turns each way it can go wrong into a CompressError. One
 * stop callback watches both the caller's cancel and the deadline, and the flags it leaves behind
 * tell afterwards why the program was stopped.
 */
#include "media/compressor/ToolRun.h"

#include "media/compressor/CompressError.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

QString runTool(const QString& path, const QStringList& arguments, const std::optional<QUrl>& directory,
                const QString& name, const std::function<bool()>& isCancelled, std::chrono::milliseconds deadline)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point latest = Clock::now() + deadline;
    bool cancelled = false;
    bool late = false;

    ProcessRunner::Options options;
    if (directory)
        options.directory = localPath(*directory);
    options.output = ProcessRunner::Output::discard();
    options.limits = MediaConvert::ffmpegLimits();
    options.stopGroup = true;
    // Read and written on the running thread only.
    options.shouldStop = [&] {
        // Both flags stay set once raised, so the reason for the stop is still known after the
        // run, and a cancel is not asked for again once seen.
        cancelled = cancelled || (isCancelled && isCancelled());
        late = late || Clock::now() >= latest;
        return cancelled || late;
    };

    ProcessRunner::Result result;
    try {
        result = ProcessRunner::run(path, arguments, options);
    } catch (const ProcessRunner::LaunchError& failure) {
        throw CompressError::failed(name, path + u": "_s + failure.message());
    }
    // Tested before the deadline and the exit status: a stopped program may also end with a
    // failing status, and a cancel must not be reported as a failure.
    if (cancelled)
        throw CompressError::cancelled();
    if (late)
        throw CompressError::failed(
            name, localizedNumbers(u"%1 took longer than %lld seconds and was stopped."_s,
                                   {std::chrono::ceil<std::chrono::seconds>(deadline).count()})
                      .arg(path));
    if (result.status != 0) {
        const QString text = result.errorText();
        throw CompressError::failed(name, text.isEmpty() ? path + u" failed"_s : text);
    }
    return QString::fromUtf8(result.stderr);
}

} // namespace tarnwick::Compressor
