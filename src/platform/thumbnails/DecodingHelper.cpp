/*
 * Runs a helper program to its end and turns every kind of failure into an empty answer. One
 * deadline, started before the launch, serves both the stop check polled during the run and the
 * final check after it.
 */
#include "platform/thumbnails/DecodingHelper.h"

#include "platform/process/HelperProgram.h"
#include "platform/process/ProcessRunner.h"

#include <QDeadlineTimer>

namespace tarnwick::DecodingHelper {

std::optional<QByteArray> run(const QStringList& arguments, const std::function<bool()>& shouldStop)
{
    return run(QStringLiteral("tarnwick-thumbnailer"), arguments, shouldStop);
}

std::optional<QByteArray> run(const QString& program, const QStringList& arguments,
                              const std::function<bool()>& shouldStop)
{
    const QDeadlineTimer deadline(kTimeLimit);
    ProcessRunner::Options options;
    // The deadline and the caller's check are held by copy; an empty shouldStop is skipped,
    // leaving just the time limit.
    options.shouldStop = [deadline, shouldStop] { return deadline.hasExpired() || (shouldStop && shouldStop()); };
    ProcessRunner::ResourceLimits limits;
    limits.processorSeconds = kTimeLimit.count();
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space at start, so in a
    // sanitizer build, whose helper has it too, the helper runs without.
    limits.addressSpace = quint64(2) << 30;
#endif
    options.limits = limits;
    try {
        ProcessRunner::Result result = ProcessRunner::run(helperProgram(program), arguments, options);
        // Asked again after the run, since a helper can end with status 0 when the time is already
        // up or the answer no longer wanted.
        if (result.status != 0 || deadline.hasExpired() || (shouldStop && shouldStop()))
            return std::nullopt;
        return std::move(result.stdout);
    } catch (const ProcessRunner::LaunchError&) {
        // Only a failed launch is caught here; other exceptions reach the caller.
        return std::nullopt;
    }
}

} // namespace tarnwick::DecodingHelper
